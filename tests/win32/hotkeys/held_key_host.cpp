// A window of ours with hotkeys registered through the program's own registration and held-key
// guard: Ctrl+F5, Ctrl+F6 and Ctrl+F7 count commands, Ctrl+F9 keeps the window thread busy for
// a second and a half, Ctrl+F12 ends the run. held_key.sh presses the keys through the X server
// with another program's window in front, as a trader's keys reach the terminal: Ctrl+F5 held,
// pressed twice and pressed ten times 30 ms apart; Ctrl+F6 pressed twice and Ctrl+F7 held while
// the window thread is busy. Once the window has closed the counts are checked.

#include <windows.h>

#include <gtest/gtest.h>

#include <cstdio>
#include <map>
#include <memory>
#include <string>

#include "platform/win32/win32_backend.h"
#include "trading/hotkey_presses.h"

namespace {

constexpr std::uint16_t kCtrl = 0x4000;
constexpr std::uint16_t kF5 = 0x74;
constexpr std::uint16_t kF6 = 0x75;
constexpr std::uint16_t kF7 = 0x76;
constexpr std::uint16_t kF9 = 0x78;
constexpr std::uint16_t kF12 = 0x7B;
// The identifiers: 111 to 113 count, 114 keeps the window busy, 120 ends the run.
constexpr std::uintptr_t kBusyId = 114;
constexpr std::uintptr_t kDoneId = 120;
constexpr int kGiveUpMs = 60000;
constexpr int kBusyMs = 1500;

std::map<std::uintptr_t, int> messages;
std::map<std::uintptr_t, int> commands;
bool finished = false;

int Count(const std::map<std::uintptr_t, int>& counts, std::uintptr_t id) {
  const auto it = counts.find(id);
  return it == counts.end() ? 0 : it->second;
}

TEST(HeldHotkey, TheScriptFinishedItsPresses) {
  EXPECT_TRUE(finished);
}

TEST(HeldHotkey, HeldPressedTwiceThenTenTimesQuicklyGiveThirteenCommands) {
  EXPECT_EQ(Count(commands, 111), 13);
  EXPECT_GT(Count(messages, 111), 13) << "the held Ctrl+F5 repeated";
}

TEST(HeldHotkey, TwoPressesWhileTheWindowThreadWasBusyAreTwoCommands) {
  EXPECT_EQ(Count(commands, 112), 2);
}

TEST(HeldHotkey, AKeyHeldWhileTheWindowThreadWasBusyIsOneCommand) {
  EXPECT_EQ(Count(commands, 113), 1);
  EXPECT_GT(Count(messages, 113), 1);
}

// "events": the keyboard hook told the guard of every press and release throughout; "reads":
// the keys were read instead, as where the hook cannot be had.
const char* watched_by = "events";
bool events_live_at_end = false;

TEST(HeldHotkey, TheKeysWereWatchedTheWayAsked) {
  EXPECT_EQ(events_live_at_end, std::string(watched_by) == "events") << watched_by;
}

// Serves the window until the script's last press (or the give-up timer) closes it.
void RunPresses() {
  const std::unique_ptr<platform::Backend> backend = platform::CreateWin32Backend();
  platform::System& system = backend->GetSystem();
  const std::unique_ptr<platform::Window> window = backend->CreateMainWindow();
  window->SetCaption("Velkor hotkeys test");
  window->SetSize(320, 120);
  window->SetPosition(100, 100);

  if (std::string(watched_by) == "reads") system.KeyEvents()->Lost("the test reads the keys");
  velkor::HotkeyPresses presses(system, *window);
  window->SetHandler(platform::kWmHotKey, [&](std::uintptr_t id, std::intptr_t) {
    ++messages[id];
    if (!presses.Admit(id)) return;
    ++commands[id];
    std::printf("command %u (%d)\n", static_cast<unsigned>(id), commands[id]);
    std::fflush(stdout);
    if (id == kBusyId) Sleep(kBusyMs);
    if (id == kDoneId) {
      finished = true;
      window->Close();
    }
  });
  platform::Timer give_up(kGiveUpMs);
  give_up.OnTimer = [&] { window->Close(); };
  window->AddTimer(give_up);
  give_up.SetEnabled(true);

  window->Show();
  presses.Register(
      {kCtrl | kF5, kCtrl | kF6, kCtrl | kF7, kCtrl | kF9, 0, 0, 0, 0, 0, kCtrl | kF12});
  std::printf("ready\n");
  std::fflush(stdout);
  backend->RunMessageLoop();
  events_live_at_end = system.KeyEvents()->Live();
  presses.Unregister();
  std::printf("keys watched by %s\n", events_live_at_end ? "events" : "reads");
  std::printf("Ctrl+F5: %d messages, %d commands; Ctrl+F6: %d, %d; Ctrl+F7: %d, %d\n",
              Count(messages, 111), Count(commands, 111), Count(messages, 112),
              Count(commands, 112), Count(messages, 113), Count(commands, 113));
}

}  // namespace

int main(int argc, char** argv) {
  testing::InitGoogleTest(&argc, argv);
  if (argc > 1) watched_by = argv[1];
  RunPresses();
  return RUN_ALL_TESTS();
}
