// The registration of the ten hotkeys with the modifiers their codes carry, and one command per
// press however long the key is held.

#include "trading/hotkey_presses.h"

#include <gtest/gtest.h>

#include <chrono>
#include <vector>

#include "platform/headless/fake_system.h"
#include "platform/headless/headless_window.h"

namespace velkor {
namespace {

using namespace std::chrono_literals;
using platform::kModAlt;
using platform::kModControl;
using platform::kModNoRepeat;
using platform::kModShift;

constexpr unsigned kF4 = 0x73;
constexpr unsigned kF5 = 0x74;
constexpr unsigned kF6 = 0x75;

class HotkeyPressesTest : public ::testing::Test {
 protected:
  HotkeyPressesTest() {
    window.SetHandler(platform::kWmHotKey, [this](std::uintptr_t id, std::intptr_t) {
      if (presses.Admit(id)) ++commands;
    });
  }
  // The window's clock and the system's both at `ms`.
  void At(int ms) {
    window.AdvanceTime(std::chrono::milliseconds(ms) - elapsed);
    elapsed = std::chrono::milliseconds(ms);
    system.tick_count = static_cast<std::uint32_t>(ms);
  }
  // The key watcher reads the keys now.
  void Watch() { presses.WatchKeys(); }
  // A hotkey message posted now, and handled at once.
  void Press(int id) {
    system.PressHotkey(id);
    window.RunUntilIdle();
  }

  platform::FakeSystem system;
  platform::HeadlessWindow window;
  HotkeyPresses presses{system, window, HotkeyPresses::Watch::kByCaller};
  std::chrono::milliseconds elapsed{0};
  int commands = 0;
};

TEST_F(HotkeyPressesTest, RegistersTheBareKeyWithTheModifiersOfItsCode) {
  presses.Register({16500, kF5, 0x2000 | 0x41, 0x8000 | 0x4000 | 0x31, 0, 0x4000, 0, 0, 0, 0x79});
  struct Expected {
    int id;
    unsigned modifiers;
    unsigned key;
  };
  const Expected expected[] = {
      {111, kModControl | kModNoRepeat, kF5},  // Ctrl+F5 is stored as 16500
      {112, kModNoRepeat, kF5},
      {113, kModShift | kModNoRepeat, 0x41},
      {114, kModAlt | kModControl | kModNoRepeat, 0x31},
      {120, kModNoRepeat, 0x79},
  };
  ASSERT_EQ(system.hotkeys.size(), std::size(expected));
  for (const Expected& e : expected) {
    const auto it = system.hotkeys.find(e.id);
    ASSERT_NE(it, system.hotkeys.end()) << e.id;
    EXPECT_EQ(it->second.modifiers, e.modifiers) << e.id;
    EXPECT_EQ(it->second.key, e.key) << e.id;
    EXPECT_EQ(it->second.window, &window) << e.id;
  }
  // No key, or a modifier without a key, is not even offered to the system.
  EXPECT_EQ(system.failed_registrations, 0);
}

TEST_F(HotkeyPressesTest, AHeldKeyTradesOnceItsRepeatsNever) {
  presses.Register({16500, kF6, 0, 0, 0, 0, 0, 0, 0, 0});
  system.keys_down = {0x11, kF5};
  Press(111);
  // The system's repeats: after half a second, then every 40 ms, for two seconds; the key
  // reads down all the while.
  for (int t = 500; t <= 2500; t += 40) {
    At(t);
    Watch();
    Press(111);
  }
  EXPECT_EQ(commands, 1);
  // Another identifier is a press of its own.
  Press(112);
  EXPECT_EQ(commands, 2);
  // Let go, and pressed again.
  system.keys_down = {0x11};
  At(2600);
  Watch();
  At(2700);
  Press(111);
  EXPECT_EQ(commands, 3);
}

TEST_F(HotkeyPressesTest, QuickPressesAreEachACommand) {
  presses.Register({kF5, 0, 0, 0, 0, 0, 0, 0, 0, 0});
  // Ten presses 30 ms apart, each held 15 ms; the watcher may see some of them or none.
  for (int i = 0; i < 10; ++i) {
    At(30 * i);
    system.keys_down = {kF5};
    Press(111);
    At(30 * i + 15);
    system.keys_down.clear();
    if (i % 3 == 0) Watch();
  }
  EXPECT_EQ(commands, 10);
}

TEST_F(HotkeyPressesTest, PressesQueuedBehindABusyWindowThreadAreEachACommand) {
  presses.Register({kF5, 0, 0, 0, 0, 0, 0, 0, 0, 0});
  // The window thread is busy for a second: two presses 400 ms apart wait in its queue, and
  // the watcher, on its own thread, sees the key up between them.
  system.keys_down = {kF5};
  system.PressHotkey(111);
  At(100);
  system.keys_down.clear();
  for (int t = 100; t < 400; t += 20) {
    At(t);
    Watch();
  }
  At(400);
  system.keys_down = {kF5};
  system.PressHotkey(111);
  At(1000);
  window.RunUntilIdle();
  EXPECT_EQ(commands, 2);
}

TEST_F(HotkeyPressesTest, RepeatsQueuedBehindABusyWindowThreadAreDropped) {
  presses.Register({kF5, 0, 0, 0, 0, 0, 0, 0, 0, 0});
  system.keys_down = {kF5};
  system.PressHotkey(111);
  for (int t = 500; t <= 900; t += 40) {
    At(t);
    Watch();
    system.PressHotkey(111);
  }
  // Let go before the queue is handled: the repeats that wait were still posted while held.
  At(950);
  system.keys_down.clear();
  Watch();
  At(1000);
  window.RunUntilIdle();
  EXPECT_EQ(commands, 1);
}

TEST_F(HotkeyPressesTest, AnUpReadingRightAfterThePressIsNoRelease) {
  presses.Register({kF5, 0, 0, 0, 0, 0, 0, 0, 0, 0});
  system.keys_down = {kF5};
  Press(111);
  // The system's key state lags behind the press: it still reads up for a moment.
  system.keys_down.clear();
  At(30);
  Watch();
  system.keys_down = {kF5};
  for (int t = 660; t <= 1000; t += 40) {
    At(t);
    Watch();
    Press(111);
  }
  EXPECT_EQ(commands, 1);
}

// The system's key events tell the guard when a key went up; nothing reads the keys.
class HotkeyEventsTest : public HotkeyPressesTest {
 protected:
  HotkeyEventsTest() { system.key_events.SetLive(); }
  void Event(unsigned key, bool down, int ms) {
    system.key_events.Deliver({key, down, static_cast<std::uint32_t>(ms)});
  }
};

// What happens to the keys and the window thread, in order, at the times given.
struct Step {
  enum Kind { kDown, kUp, kOtherUp, kPost, kHandle } kind;
  int at;
};

struct EventCase {
  const char* name;
  std::vector<Step> steps;
  int commands;
};

TEST_F(HotkeyEventsTest, EachPressIsOneCommandAndAHeldKeyOne) {
  using enum Step::Kind;
  // A press as the system gives it: the key's down event, then its hotkey message.
  const auto press = [](int at) { return std::vector<Step>{{kDown, at}, {kPost, at}}; };
  const auto join = [](std::initializer_list<std::vector<Step>> parts) {
    std::vector<Step> all;
    for (const auto& part : parts)
      all.insert(all.end(), part.begin(), part.end());
    return all;
  };
  std::vector<Step> held = press(0);
  for (int t = 500; t <= 2500; t += 40) {
    held.push_back({kDown, t});  // the keyboard's own repeats
    held.push_back({kPost, t});
    held.push_back({kHandle, t});
  }
  std::vector<Step> held_queued = press(0);
  for (int t = 500; t <= 900; t += 40) {
    held_queued.push_back({kDown, t});
    held_queued.push_back({kPost, t});
  }
  held_queued.push_back({kUp, 950});
  held_queued.push_back({kHandle, 1000});
  const EventCase cases[] = {
      {"a key held for two seconds", held, 1},
      {"repeats that waited behind a busy window thread, let go before they were handled",
       held_queued, 1},
      {"two quick presses",
       join({press(0), {{kHandle, 1}, {kUp, 15}}, press(30), {{kHandle, 31}, {kUp, 45}}}), 2},
      {"two presses half a second apart",
       join({press(0), {{kHandle, 1}, {kUp, 100}}, press(500), {{kHandle, 501}}}), 2},
      {"two presses that waited behind a busy window thread",
       join({press(0), {{kUp, 100}}, press(400), {{kHandle, 1000}}}), 2},
      {"let go in the press's own millisecond",
       join({press(0), {{kUp, 0}, {kHandle, 1}}, press(600), {{kHandle, 601}}}), 2},
      {"a release before the press does not free its repeats",
       join({press(0),
             {{kUp, 50}, {kHandle, 60}},
             press(300),
             {{kHandle, 301}},
             press(800),
             {{kHandle, 801}}}),
       2},
      {"another key let go is no release of this one",
       join({press(0), {{kHandle, 1}, {kOtherUp, 100}}, press(600), {{kHandle, 601}}}), 1},
  };
  for (const EventCase& c : cases) {
    SCOPED_TRACE(c.name);
    presses.Register({kF5, 0, 0, 0, 0, 0, 0, 0, 0, 0});
    commands = 0;
    // Each case on a clock of its own, well after the last.
    const int base = static_cast<int>(elapsed.count()) + 10000;
    for (const Step& step : c.steps) {
      const int at = base + step.at;
      if (at * 1ms > elapsed) At(at);
      switch (step.kind) {
        case kDown:
          Event(kF5, true, at);
          break;
        case kUp:
          Event(kF5, false, at);
          break;
        case kOtherUp:
          Event(kF4, false, at);
          break;
        case kPost:
          system.PressHotkey(111);
          break;
        case kHandle:
          window.RunUntilIdle();
          break;
      }
    }
    window.RunUntilIdle();
    EXPECT_EQ(commands, c.commands);
    EXPECT_TRUE(system.key_events.Live());
    EXPECT_EQ(system.key_reads.load(), 0u);
  }
}

TEST_F(HotkeyPressesTest, AfterUnregisteringNothingArrivesAndNothingIsAdmitted) {
  presses.Register({0x70, 0x71, 0x72, 0x73, 0x74, 0x75, 0x76, 0x77, 0x78, 0x79, 0x7A});
  ASSERT_EQ(system.hotkeys.size(), 11u);
  presses.Unregister();
  EXPECT_TRUE(system.hotkeys.empty());
  for (int id = 111; id <= 121; ++id)
    EXPECT_FALSE(system.PressHotkey(id));
  // A message already on its way when the keys went is dropped too.
  window.Post(platform::kWmHotKey, 111);
  window.RunUntilIdle();
  EXPECT_EQ(commands, 0);
  // Started again: the same identifiers work again.
  presses.Register({0x70, 0, 0, 0, 0, 0, 0, 0, 0, 0});
  Press(111);
  EXPECT_EQ(commands, 1);
}

}  // namespace
}  // namespace velkor
