#include "reader/terminal_discovery.h"

#include "reader/layout_table.h"
#include "reader/terminal_memory.h"
#include "reader/terminal_records.h"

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

std::string ReadTerminalVersion(const platform::ProcessMemory* process, int layout) {
  const LayoutRow* row = KnownLayoutRow(layout);
  if (row == nullptr) return {};
  const TerminalMemory memory(process);
  const auto text_at = memory.U32((*row)[kVersionTextAt]);
  if (!text_at) return {};
  return memory.Bytes(*text_at, records::kVersionTextBytes).value_or(std::string{});
}

std::string TrimControls(std::string_view text) {
  const auto blank = [](char c) { return static_cast<unsigned char>(c) <= 32; };
  while (!text.empty() && blank(text.front()))
    text.remove_prefix(1);
  while (!text.empty() && blank(text.back()))
    text.remove_suffix(1);
  return std::string(text);
}

std::string ExpectedVersionText(const platform::FileVersion& version) {
  return std::to_string(version.major) + "." + std::to_string(version.minor) + "." +
         std::to_string(version.release) + "." + std::to_string(version.build);
}

}  // namespace velkor
