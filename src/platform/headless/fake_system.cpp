#include "platform/headless/fake_system.h"

#include "core/cp1251.h"

namespace platform {

WindowHandle FakeSystem::FindTopLevelWindow(const std::string& class_name) {
  const auto it = windows_by_class.find(class_name);
  return it == windows_by_class.end() ? 0 : it->second;
}

std::uint32_t FakeSystem::GetWindowProcessId(WindowHandle window) {
  const auto it = window_process.find(window);
  return it == window_process.end() ? 0 : it->second;
}

std::shared_ptr<const ProcessMemory> FakeSystem::OpenProcessForReading(std::uint32_t process_id) {
  const auto it = processes.find(process_id);
  return it == processes.end() ? nullptr : it->second;
}

std::optional<FileVersion> FakeSystem::GetFileVersion(const std::string& path) {
  const auto it = file_versions.find(path);
  if (it == file_versions.end()) return std::nullopt;
  return it->second;
}

bool FakeSystem::RegisterHotKey(Window& window, int id, unsigned modifiers, unsigned key) {
  if (key == 0) {
    ++failed_registrations;
    return false;
  }
  hotkeys[id] = Registration{modifiers, key, &window};
  return true;
}

bool FakeSystem::UnregisterHotKey(Window&, int id) {
  return hotkeys.erase(id) > 0;
}

std::string FakeSystem::ToAnsi(const std::string& utf8) {
  return velkor::Utf8ToCp1251(utf8);
}

std::string FakeSystem::FromAnsi(const std::string& ansi) {
  return velkor::Cp1251ToUtf8(ansi);
}

bool FakeSystem::PressHotkey(int id) {
  const auto it = hotkeys.find(id);
  if (it == hotkeys.end()) return false;
  return it->second.window->Post(kWmHotKey, static_cast<std::uintptr_t>(id), 0);
}

void FakeSystem::AddProcess(const std::string& class_name, WindowHandle window,
                            std::uint32_t process_id, std::shared_ptr<const ProcessMemory> memory) {
  windows_by_class[class_name] = window;
  window_process[window] = process_id;
  processes[process_id] = std::move(memory);
}

}  // namespace platform
