/*
 * Turns a folder into a terminal that can be read. The search goes from each window to its process
 * id and from there to the path of the process's image, and the first image that is the folder's
 * own executable ends it. That file's version picks the layout, a Terminal is built on it, and
 * StillRunning, which can be called again later on the same object, settles whether it is ready.
 */
#include "reader/terminal_discovery.h"

#include "reader/known_builds.h"
#include "reader/layout_table.h"
#include "reader/terminal.h"
#include "reader/terminal_memory.h"
#include "reader/terminal_records.h"

#include <vector>

namespace velkor {

platform::WindowHandle FindQuikWindow(platform::System& system) {
  return system.FindTopLevelWindow("InfoClass");
}

std::uint32_t GetWindowProcessId(platform::System& system, platform::WindowHandle window) {
  return system.GetWindowProcessId(window);
}

std::shared_ptr<const platform::ProcessMemory> OpenQuikProcess(platform::System& system,
                                                               std::uint32_t pid) {
  return system.OpenProcessForReading(pid);
}

bool GetFileVersion(platform::System& system, const std::string& path, platform::FileVersion& out) {
  const auto version = system.GetFileVersion(path);
  if (!version) return false;
  out = *version;
  return true;
}

std::string ReadTerminalVersion(const platform::ProcessMemory* process, LayoutRef layout) {
  const LayoutRow* row = layout.row();
  if (row == nullptr) return {};
  const TerminalMemory memory(process);
  // The layout gives the address of a pointer, not of the text, so two reads are needed and either
  // can fail.
  const auto text_at = memory.U32((*row)[kVersionTextAt]);
  if (!text_at) return {};
  return memory.Bytes(*text_at, records::kVersionTextBytes).value_or(std::string{});
}

std::string TerminalExecutable(const std::string& folder) {
  return folder + "\\info.exe";
}

FoundTerminal FindTerminal(platform::System& system, const std::string& folder,
                           std::uint64_t generation, const BuildLayouts& layouts) {
  FoundTerminal found;
  const std::vector<platform::WindowHandle> windows = system.FindTopLevelWindows("InfoClass");
  if (windows.empty()) return found;
  // Windows exist from here on, so a loop that ends without a match reports this outcome.
  found.outcome = TerminalSearch::kElsewhere;
  const std::string executable = TerminalExecutable(folder);
  for (const platform::WindowHandle window : windows) {
    const std::uint32_t pid = GetWindowProcessId(system, window);
    if (pid == 0) continue;
    const auto image = system.ProcessImagePath(pid);
    // A process whose image path cannot be read is passed over like a foreign one, and the search
    // goes on.
    if (!image || !system.SameFile(*image, executable)) continue;
    GetFileVersion(system, executable, found.version);
    const BuildLayouts::Choice choice = layouts.For(found.version);
    auto process = OpenQuikProcess(system, pid);
    found.terminal =
        choice.added ? std::make_shared<Terminal>(window, pid, std::move(process), *choice.layout,
                                                  generation, found.version)
                     : std::make_shared<Terminal>(window, pid, std::move(process),
                                                  choice.built_in_row, generation, found.version);
    // The terminal stays set on a mismatch too, so a caller must go by the outcome, not by the
    // pointer.
    found.outcome =
        StillRunning(*found.terminal) ? TerminalSearch::kReady : TerminalSearch::kVersionMismatch;
    return found;
  }
  return found;
}

bool StillRunning(const Terminal& terminal) {
  if (terminal.Ended()) return false;
  const Reading reading(terminal);
  // A failed read gives an empty text, which never equals the expected one because that has three
  // dots, so unreadable memory counts as not running.
  return TrimControls(reading.VersionText()) == ExpectedVersionText(terminal.Version());
}

std::string ExpectedVersionText(const platform::FileVersion& version) {
  return std::to_string(version.major) + "." + std::to_string(version.minor) + "." +
         std::to_string(version.release) + "." + std::to_string(version.build);
}

}  // namespace velkor
