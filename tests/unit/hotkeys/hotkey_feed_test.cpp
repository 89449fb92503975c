// The key events' feed on threads of their own: the hook's, the key watcher's and the window's
// at once. The keys are read only while no live feed tells of them.

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <memory>
#include <thread>

#include "platform/headless/fake_system.h"
#include "platform/headless/headless_window.h"
#include "platform/key_events.h"
#include "trading/hotkey_presses.h"
#include "trading/hotkey_repeat_guard.h"

namespace velkor {
namespace {

using namespace std::chrono_literals;

constexpr unsigned kF5 = 0x74;

// The presses as the program meets them, with the watcher on a thread of its own.
TEST(HotkeyPressesFeed, TheKeysAreReadOnlyWhileNoEventsTellOfThem) {
  platform::FakeSystem system;
  platform::HeadlessWindow window;
  int commands = 0;
  HotkeyPresses presses{system, window};
  window.SetHandler(platform::kWmHotKey, [&](std::uintptr_t id, std::intptr_t) {
    if (presses.Admit(id)) ++commands;
  });
  const auto reads_soon = [&] {
    const std::uint64_t before = system.key_reads.load();
    for (int i = 0; i < 2000 && system.key_reads.load() == before; ++i)
      std::this_thread::sleep_for(1ms);
    return system.key_reads.load() > before;
  };
  // No events: the keys are read.
  presses.Register({kF5, 0, 0, 0, 0, 0, 0, 0, 0, 0});
  EXPECT_TRUE(reads_soon());
  // Events: registered again, nothing reads them.
  system.key_events.SetLive();
  presses.Register({kF5, 0, 0, 0, 0, 0, 0, 0, 0, 0});
  std::this_thread::sleep_for(50ms);
  const std::uint64_t hooked = system.key_reads.load();
  std::this_thread::sleep_for(50ms);
  EXPECT_EQ(system.key_reads.load(), hooked);
  system.key_events.Deliver({kF5, true, 0});
  system.PressHotkey(111);
  window.RunUntilIdle();
  EXPECT_EQ(commands, 1);
  EXPECT_TRUE(system.key_events.Live());
  // A press the events never showed (the system dropped its hook): they are lost, and the keys
  // are read from then on.
  window.AdvanceTime(5000ms);
  system.PressHotkey(111);
  window.RunUntilIdle();
  EXPECT_FALSE(system.key_events.Live());
  EXPECT_TRUE(reads_soon());
}

// A hook's thread delivers while the window thread admits, and a listener goes while events
// still come.
TEST(HotkeyPressesFeed, EventsFromTheHooksThreadMeetTheWindowThreadsPresses) {
  platform::KeyFeed feed;
  feed.SetLive();
  auto guard = std::make_shared<HotkeyRepeatGuard>(&feed);
  guard->Track(111, kF5);
  feed.Listen(guard);
  std::atomic<bool> stop{false};
  std::thread hook([&] {
    for (std::uint32_t t = 0; !stop.load(); t += 10) {
      feed.Deliver({kF5, true, t});
      feed.Deliver({kF5, false, t + 5});
    }
  });
  int admitted = 0;
  for (std::uint32_t t = 0; t < 2000; ++t)
    admitted += guard->Admit(111, t * 10) ? 1 : 0;
  EXPECT_GT(admitted, 0);
  // Its owner lets it go while the hook's thread goes on delivering.
  guard.reset();
  std::this_thread::sleep_for(10ms);
  stop = true;
  hook.join();
}

}  // namespace
}  // namespace velkor
