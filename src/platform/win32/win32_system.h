#pragma once
// The operating system as the program uses it on Windows.

#include <memory>
#include <mutex>

#include "platform/system.h"
#include "platform/win32/console_output.h"
#include "platform/win32/keyboard_hook.h"

namespace platform::win32 {

class Win32System final : public System {
 public:
  WindowHandle FindTopLevelWindow(const std::string& class_name) override;
  std::vector<WindowHandle> FindTopLevelWindows(const std::string& class_name) override;
  std::uint32_t GetWindowProcessId(WindowHandle window) override;
  std::optional<std::string> ProcessImagePath(std::uint32_t process_id) override;
  bool SameFile(const std::string& a, const std::string& b) override;
  std::shared_ptr<const ProcessMemory> OpenProcessForReading(std::uint32_t process_id) override;
  std::optional<FileVersion> GetFileVersion(const std::string& path) override;
  WindowHandle GetForegroundWindow() override;

  bool RegisterHotKey(Window& window, int id, unsigned modifiers, unsigned key) override;
  bool UnregisterHotKey(Window& window, int id) override;
  bool IsKeyDown(unsigned key) override;
  // The keyboard hook is set up at the first call.
  KeyFeed* KeyEvents() override;

  char DecimalSeparator() override;
  std::string ToAnsi(const std::string& utf8) override;
  std::string FromAnsi(const std::string& ansi) override;

  bool FileExists(const std::string& path) override;
  std::string ExecutableFolder() override;
  std::optional<std::string> ChooseFile() override;
  void ShowMessage(const std::string& text) override;
  void ShowError(const std::string& text) override;
  bool Confirm(const std::string& text) override;

  ClaimOutcome ClaimInstance(const std::string& name, const std::string& note) override;
  std::string CanonicalPath(const std::string& path) override;

  TimeOfDay LocalTime() override;
  CalendarDate LocalDate() override;
  std::uint32_t TickCount() override;

 private:
  // Why the keys are read rather than hooked goes to whoever started the program, once.
  KeyFeed key_feed_{[](const std::string& why) { WriteToCaller("Velkor: " + why + "\n"); }};
  std::once_flag hook_once_;
  // Last: it goes before the feed it hands to.
  std::unique_ptr<KeyboardHook> key_hook_;
};

}  // namespace platform::win32
