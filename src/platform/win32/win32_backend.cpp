#include "platform/win32/win32_backend.h"

#include <windows.h>

#include <commctrl.h>

#include "platform/win32/child_window.h"
#include "platform/win32/main_window.h"
#include "platform/win32/message_loop.h"
#include "platform/win32/thread_message_window.h"
#include "platform/win32/win32_system.h"

namespace platform {
namespace {

class Win32Backend final : public Backend {
 public:
  Win32Backend() {
    INITCOMMONCONTROLSEX controls{};
    controls.dwSize = sizeof(controls);
    controls.dwICC = ICC_STANDARD_CLASSES | ICC_TAB_CLASSES | ICC_UPDOWN_CLASS | ICC_HOTKEY_CLASS;
    InitCommonControlsEx(&controls);
  }

  std::unique_ptr<Window> CreateMainWindow() override {
    return std::make_unique<win32::MainWindow>();
  }

  std::unique_ptr<Window> CreateChildWindow(Window& parent) override {
    return std::make_unique<win32::ChildWindow>(reinterpret_cast<HWND>(parent.Handle()));
  }

  std::unique_ptr<ThreadWindow> CreateThreadWindow() override {
    return std::make_unique<win32::ThreadMessageWindow>();
  }

  System& GetSystem() override { return system_; }

  void RunMessageLoop() override { win32::RunMessageLoop(); }

 private:
  win32::Win32System system_;
};

}  // namespace

std::unique_ptr<Backend> CreateWin32Backend() {
  return std::make_unique<Win32Backend>();
}

}  // namespace platform
