// Every control of the main window gets its native control once registered with the window:
// the tab control walks down to each of them, whatever the tab it sits on.

#include <windows.h>

#include <commctrl.h>
#include <gtest/gtest.h>

#include <memory>
#include <set>

#include "app/main_controls.h"
#include "platform/win32/main_window.h"
#include "platform/win32/win32_backend.h"

namespace {

using platform::ControlKind;

TEST(Win32MainControls, EveryControlHasItsNativeControl) {
  const auto backend = platform::CreateWin32Backend();
  const auto window = backend->CreateMainWindow();
  velkor::MainControls controls;
  controls.RegisterWith(*window);
  window->SetSize(velkor::kWindowWidth, velkor::kWindowHeight);
  window->Show();
  auto& main = static_cast<platform::win32::MainWindow&>(*window);

  std::set<const platform::Control*> registered;
  for (const platform::Control* control : window->Controls()) {
    EXPECT_TRUE(registered.insert(control).second) << control->Name() << " registered twice";
    if (control->Parent() != nullptr) {
      EXPECT_TRUE(registered.contains(control->Parent()))
          << control->Name() << " registered before its parent";
    }
    // A tab sheet is an item of the tab control, not a window of its own.
    if (control->Kind() == ControlKind::kTabSheet) continue;
    EXPECT_NE(main.ControlWindow(*control), nullptr) << control->Name() << " has no native control";
  }
  EXPECT_EQ(SendMessageW(main.ControlWindow(controls.PageControl1), TCM_GETITEMCOUNT, 0, 0), 7);
  // Controls from every tab, named by what they are for.
  const platform::Control* named[] = {&controls.BidQuote,
                                      &controls.MessageLine1,
                                      &controls.StartStopButton,
                                      &controls.ButtonKill,
                                      &controls.HotKeyKill,
                                      &controls.JournalList,
                                      &controls.RiskRows[4].DailyLoss,
                                      &controls.ButtonUnlock};
  for (const platform::Control* control : named) {
    EXPECT_TRUE(registered.contains(control)) << control->Name() << " is not registered";
  }
}

}  // namespace
