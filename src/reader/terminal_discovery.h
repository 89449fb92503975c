#pragma once
// Finding the running terminal, opening its memory for reading, and checking that its build is
// one whose layout this program knows: the file version of its executable picks the layout, and
// the version text the running process keeps at that layout must agree with it.

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

#include "core/trim.h"
#include "platform/process_memory.h"
#include "platform/system.h"
#include "platform/window.h"
#include "reader/known_builds.h"
#include "reader/layout_table.h"

namespace velkor {

class Terminal;

// The terminal's executable in `folder`, as the settings name the folder: "\info.exe" is
// appended to it as it stands.
std::string TerminalExecutable(const std::string& folder);

enum class TerminalSearch {
  kNotRunning,       // no window of class "InfoClass" at all
  kElsewhere,        // terminals run, but none from the configured folder
  kVersionMismatch,  // the folder's terminal runs, but its build is unknown or its memory differs
  kReady,            // the folder's terminal runs and its memory can be read at its layout
};

struct FoundTerminal {
  TerminalSearch outcome = TerminalSearch::kNotRunning;
  // Set when the folder's terminal was found (ready or mismatched).
  std::shared_ptr<Terminal> terminal;
  platform::FileVersion version;  // of the folder's executable
};

// Looks for the terminal whose process runs the executable of `folder`, among every top-level
// window of class "InfoClass"; another terminal's window is never taken. Opens its process,
// picks the layout by the executable's version from `layouts` (the added builds first, then the
// built-in ones) and checks the version text in its memory. A terminal read by an added build's
// layout is ready only as far as its version text goes: the caller checks the rest of the layout
// before it reads anything with it.
FoundTerminal FindTerminal(platform::System& system, const std::string& folder,
                           std::uint64_t generation, const BuildLayouts& layouts = BuildLayouts{});

// The terminal found earlier still runs and still shows the version text of its build.
bool StillRunning(const Terminal& terminal);

// The terminal's main window, a top-level window of class "InfoClass"; 0 when none.
platform::WindowHandle FindQuikWindow(platform::System& system);

std::uint32_t GetWindowProcessId(platform::System& system, platform::WindowHandle window);

// The process opened for reading its memory; null when it cannot be opened, and every read
// through a null process fails.
std::shared_ptr<const platform::ProcessMemory> OpenQuikProcess(platform::System& system,
                                                               std::uint32_t pid);

// The four numbers of the file's version resource; false, with `out` untouched, when the file
// has none that can be read.
bool GetFileVersion(platform::System& system, const std::string& path, platform::FileVersion& out);

// The 12 bytes of the terminal's version text, NULs included, as the terminal stores them;
// empty when the layout is unknown or a read fails.
std::string ReadTerminalVersion(const platform::ProcessMemory* process, LayoutRef layout);

// The version as the terminal writes it: "5.18.0.248".
std::string ExpectedVersionText(const platform::FileVersion& version);

}  // namespace velkor
