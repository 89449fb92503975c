// A window of ours with Ctrl+F5 registered as command 111 and Ctrl+F12 as command 120, through
// the program's own registration and held-key guard. held_key.sh presses the keys through the
// X server: Ctrl+F5 held for two seconds, then pressed twice, then Ctrl+F12 to finish. Each
// command that the guard lets through is counted; once the window has closed the counts are
// checked.

#include <gtest/gtest.h>

#include <cstdio>
#include <memory>

#include "platform/win32/win32_backend.h"
#include "trading/hotkey_presses.h"

namespace {

constexpr std::uint16_t kCtrlF5 = 16500;   // 0x4000 Ctrl + 0x74 F5
constexpr std::uint16_t kCtrlF12 = 16507;  // 0x4000 Ctrl + 0x7B F12
constexpr unsigned kF5 = 0x74;
constexpr int kGiveUpMs = 60000;

struct Counts {
  int messages = 0;       // every hotkey message of command 111, repeats included
  int commands = 0;       // those let through
  int repeats_down = 0;   // dropped repeats that found the key down
  bool finished = false;  // command 120 arrived
};

Counts counts;

TEST(HeldHotkey, TheScriptFinishedItsPresses) {
  EXPECT_TRUE(counts.finished);
}

TEST(HeldHotkey, AHeldCtrlF5AndTwoPressesGiveThreeCommands) {
  EXPECT_EQ(counts.commands, 3);
}

TEST(HeldHotkey, TheHeldKeyRepeatedAndReadDownMeanwhile) {
  EXPECT_GT(counts.messages, counts.commands);
  EXPECT_GT(counts.repeats_down, 0);
}

// Serves the window until the script's last press (or the give-up timer) closes it.
void RunPresses() {
  const std::unique_ptr<platform::Backend> backend = platform::CreateWin32Backend();
  platform::System& system = backend->GetSystem();
  const std::unique_ptr<platform::Window> window = backend->CreateMainWindow();
  window->SetCaption("Velkor hotkeys test");
  window->SetSize(320, 120);
  window->SetPosition(100, 100);

  velkor::HotkeyPresses presses(system, *window);
  window->SetHandler(platform::kWmHotKey, [&](std::uintptr_t id, std::intptr_t) {
    const bool command = presses.Admit(id);
    if (id == velkor::kBuyAtOfferHotkey) {
      ++counts.messages;
      if (command) {
        ++counts.commands;
        std::printf("command %d\n", counts.commands);
      } else if (system.IsKeyDown(kF5)) {
        ++counts.repeats_down;
      }
      std::fflush(stdout);
    } else if (id == velkor::kToggleStopHotkey && command) {
      counts.finished = true;
      window->Close();
    }
  });
  platform::Timer give_up(kGiveUpMs);
  give_up.OnTimer = [&] { window->Close(); };
  window->AddTimer(give_up);
  give_up.SetEnabled(true);

  window->Show();
  presses.Register({kCtrlF5, 0, 0, 0, 0, 0, 0, 0, 0, kCtrlF12});
  std::printf("ready\n");
  std::fflush(stdout);
  backend->RunMessageLoop();
  presses.Unregister();

  std::printf("messages %d, commands %d, repeats seen down %d\n", counts.messages, counts.commands,
              counts.repeats_down);
}

}  // namespace

int main(int argc, char** argv) {
  testing::InitGoogleTest(&argc, argv);
  RunPresses();
  return RUN_ALL_TESTS();
}
