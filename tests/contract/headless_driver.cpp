// The headless backend under the contract: the test is the window thread, time is its clock,
// and the user's actions are the controls' own User* calls.

#include <gtest/gtest.h>

#include "backend_contract.h"
#include "platform/headless/headless_backend.h"

namespace contract {
namespace {

class HeadlessDriver final : public BackendDriver {
 public:
  platform::Backend& backend() override { return backend_; }
  void Show(platform::Window& window) override { window.Show(); }

  bool ServeUntil(const std::function<bool()>& done, std::chrono::milliseconds timeout) override {
    constexpr std::chrono::milliseconds kSlice{10};
    for (std::chrono::milliseconds passed{0};; passed += kSlice) {
      backend_.RunUntilIdle();
      if (done()) return true;
      if (passed >= timeout) return false;
      // Other threads post in real time; the window's timers follow the same slices.
      if (!backend_.Windows().empty()) {
        backend_.Main().RunFor(kSlice);
        backend_.Main().AdvanceTime(kSlice);
      }
    }
  }

  std::string ErrorShownUntil(const std::function<bool()>& done) override {
    platform::HeadlessWindow& main = backend_.Main();
    const std::size_t before = main.errors.size();
    ServeUntil(done, std::chrono::seconds(3));
    return main.errors.size() > before ? main.errors[before] : "(no error box)";
  }

  void Click(platform::Button& button) override { button.UserClick(); }
  void Click(platform::CheckBox& box) override { box.UserClick(); }
  void Click(platform::RadioButton& button) override { button.UserClick(); }
  void ClickArrow(platform::UpDown& arrows, bool up) override {
    up ? arrows.ClickUp() : arrows.ClickDown();
  }
  void SelectItem(platform::ComboBox& combo, int index) override { combo.UserSelect(index); }
  void SelectPage(platform::TabControl& tabs, int index) override { tabs.UserSelectPage(index); }
  void Type(platform::Edit& box, const std::string& text) override { box.UserType(text); }
  void PressEnter(platform::Edit& box) override { box.UserCommit(); }

 private:
  platform::HeadlessBackend backend_;
};

std::unique_ptr<BackendDriver> MakeHeadless() {
  return std::make_unique<HeadlessDriver>();
}

}  // namespace

INSTANTIATE_TEST_SUITE_P(Headless, BackendContract, testing::Values(&MakeHeadless));

}  // namespace contract
