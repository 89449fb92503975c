// The Win32 backend under the backend contract (tests/contract): real windows and controls, served
// as the message loop serves them, with the user's input sent to the native controls.

#include <windows.h>

#include <gtest/gtest.h>

#include <thread>

#include "backend_contract.h"
#include "platform/win32/main_window.h"
#include "platform/win32/wide_text.h"
#include "platform/win32/win32_backend.h"
#include "win32/support/message_pump.h"
#include "win32/support/native_input.h"

namespace contract {
namespace {

// Drives the backend through the window handles behind its portable controls. Show must come
// before any input call, because every handle is looked up through main_, which is null until
// then.
class Win32Driver final : public BackendDriver {
 public:
  Win32Driver() : backend_(platform::CreateWin32Backend()) {}

  platform::Backend& backend() override { return *backend_; }
  void Show(platform::Window& window) override {
    // The cast is unchecked, so the window must come from this backend. Showing another window
    // redirects later lookups to it.
    main_ = &static_cast<platform::win32::MainWindow&>(window);
    window.Show();
  }

  bool ServeUntil(const std::function<bool()>& done, std::chrono::milliseconds timeout) override {
    return win32_test::PumpUntil(done, timeout);
  }

  std::string ErrorShownUntil(const std::function<bool()>& done) override {
    std::string shown;
    // A message box runs its own modal loop on the window thread, holding up PumpUntil until the
    // box closes, so a second thread has to press OK.
    std::thread watcher([&] { shown = win32_test::DismissErrorBox(); });
    win32_test::PumpUntil(done, std::chrono::seconds(3));
    // Joining makes `shown` safe to read. If `done` holds early but no box appears, this still
    // waits out the watcher's search.
    watcher.join();
    return shown;
  }

  void Click(platform::Button& button) override { SendMessageW(Native(button), BM_CLICK, 0, 0); }
  void Click(platform::CheckBox& box) override { SendMessageW(Native(box), BM_CLICK, 0, 0); }
  void Click(platform::RadioButton& button) override {
    SendMessageW(Native(button), BM_CLICK, 0, 0);
  }
  void ClickArrow(platform::UpDown& arrows, bool up) override {
    win32_test::ClickArrow(Native(arrows), up);
  }
  void SelectItem(platform::ComboBox& combo, int index) override {
    win32_test::SelectComboItem(main_->Hwnd(), Native(combo), index);
  }
  void SelectPage(platform::TabControl& tabs, int index) override {
    win32_test::SelectTab(main_->Hwnd(), Native(tabs), index);
  }
  void Type(platform::Edit& box, const std::string& text) override {
    // Focus moves first, as it would for a user; the text then replaces the whole content, so "ab"
    // over "xyz" leaves "ab".
    SetFocus(Native(box));
    SetWindowTextW(Native(box), platform::win32::Widen(text).c_str());
  }
  void PressEnter(platform::Edit& box) override { win32_test::PressEnter(Native(box)); }

 private:
  HWND Native(const platform::Control& control) const { return main_->ControlWindow(control); }

  std::unique_ptr<platform::Backend> backend_;
  platform::win32::MainWindow* main_ = nullptr;
};

std::unique_ptr<BackendDriver> MakeWin32() {
  return std::make_unique<Win32Driver>();
}

}  // namespace

// The parameter is the factory's address, so registering the suite creates no backend.
INSTANTIATE_TEST_SUITE_P(Win32, BackendContract, testing::Values(&MakeWin32));

}  // namespace contract
