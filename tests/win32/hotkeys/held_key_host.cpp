// A window of ours with hotkeys registered through the program's own registration and held-key
// guard: Ctrl+F5, Ctrl+F6 and Ctrl+F7 count commands, Ctrl+F9 keeps the window thread busy for
// a second and a half, Ctrl+F12 ends the run. held_key.sh presses the keys through the X server
// with another program's window in front, as a trader's keys reach the terminal: Ctrl+F5 held,
// pressed twice and pressed ten times 30 ms apart; Ctrl+F6 pressed twice and Ctrl+F7 held while
// the window thread is busy. At the end the counts are checked.

#include <windows.h>

#include <cstdio>
#include <map>
#include <memory>

#include "platform/win32/win32_backend.h"
#include "tests/win32/platform/check.h"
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

}  // namespace

int main() {
  const std::unique_ptr<platform::Backend> backend = platform::CreateWin32Backend();
  platform::System& system = backend->GetSystem();
  const std::unique_ptr<platform::Window> window = backend->CreateMainWindow();
  window->SetCaption("Velkor hotkeys test");
  window->SetSize(320, 120);
  window->SetPosition(100, 100);

  velkor::HotkeyPresses presses(system, *window);
  std::map<std::uintptr_t, int> messages;
  std::map<std::uintptr_t, int> commands;
  bool finished = false;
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
  presses.Unregister();

  const auto count = [](const std::map<std::uintptr_t, int>& counts, std::uintptr_t id) {
    const auto it = counts.find(id);
    return it == counts.end() ? 0 : it->second;
  };
  std::printf("Ctrl+F5: %d messages, %d commands; Ctrl+F6: %d, %d; Ctrl+F7: %d, %d\n",
              count(messages, 111), count(commands, 111), count(messages, 112),
              count(commands, 112), count(messages, 113), count(commands, 113));
  const int failed = check::RunCases(
      "hotkeys", {
                     {"the script finished its presses", [&] { CHECK(finished); }},
                     {"Ctrl+F5 held, pressed twice, then ten times 30 ms apart: thirteen commands",
                      [&] { CHECK_EQ(count(commands, 111), 13); }},
                     {"the held Ctrl+F5 repeated", [&] { CHECK(count(messages, 111) > 13); }},
                     {"Ctrl+F6 pressed twice while the window thread was busy: two commands",
                      [&] { CHECK_EQ(count(commands, 112), 2); }},
                     {"Ctrl+F7 held while the window thread was busy: one command",
                      [&] {
                        CHECK_EQ(count(commands, 113), 1);
                        CHECK(count(messages, 113) > 1);
                      }},
                 });
  return failed == 0 ? 0 : 1;
}
