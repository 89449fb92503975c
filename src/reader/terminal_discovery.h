#pragma once
// Finding the running terminal, opening its memory for reading, and checking that its build is
// one whose layout this program knows: the file version of its executable picks the layout, and
// the version text the running process keeps at that layout must agree with it.

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

#include "platform/process_memory.h"
#include "platform/system.h"
#include "platform/window.h"

namespace velkor {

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
std::string ReadTerminalVersion(const platform::ProcessMemory* process, int layout);

// `text` without the bytes 0 to 32 (NUL, control characters, blanks) at either end.
std::string TrimControls(std::string_view text);

// The version as the terminal writes it: "5.18.0.248".
std::string ExpectedVersionText(const platform::FileVersion& version);

}  // namespace velkor
