// The registration of the ten hotkeys with the modifiers their codes carry, and one command per
// press however long the key is held.

#include "trading/hotkey_presses.h"

#include <gtest/gtest.h>

#include <chrono>

#include "platform/headless/fake_system.h"
#include "platform/headless/headless_window.h"

namespace velkor {
namespace {

using namespace std::chrono_literals;
using platform::kModAlt;
using platform::kModControl;
using platform::kModNoRepeat;
using platform::kModShift;

constexpr unsigned kF5 = 0x74;
constexpr unsigned kF6 = 0x75;

class HotkeyPressesTest : public ::testing::Test {
 protected:
  HotkeyPressesTest() {
    window.SetHandler(platform::kWmHotKey, [this](std::uintptr_t id, std::intptr_t) {
      if (presses.Admit(id)) ++commands;
    });
  }
  void Press(int id) {
    system.PressHotkey(id);
    window.RunUntilIdle();
  }

  platform::FakeSystem system;
  platform::HeadlessWindow window;
  HotkeyPresses presses{system, window};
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

TEST_F(HotkeyPressesTest, AHeldKeyTradesOncePerPress) {
  presses.Register({16500, kF6, 0, 0, 0, 0, 0, 0, 0, 0});
  system.keys_down = {0x11, kF5};
  for (int i = 0; i < 35; ++i)
    Press(111);  // the repeats of two seconds
  window.AdvanceTime(200ms);
  Press(111);
  EXPECT_EQ(commands, 1);
  // Another identifier is a press of its own.
  Press(112);
  EXPECT_EQ(commands, 2);

  // A message that finds the key already up may be a repeat that waited in the queue: only the
  // timer, which comes after the queued messages, lets the key go.
  system.keys_down = {0x11};
  Press(111);
  EXPECT_EQ(commands, 2);
  window.AdvanceTime(std::chrono::milliseconds(HotkeyPresses::kReleasePollMs));
  Press(111);
  EXPECT_EQ(commands, 3);
  window.AdvanceTime(std::chrono::milliseconds(HotkeyPresses::kReleasePollMs));
  Press(111);
  Press(112);
  EXPECT_EQ(commands, 5);
}

TEST_F(HotkeyPressesTest, AfterUnregisteringNothingArrivesAndNothingIsAdmitted) {
  presses.Register({0x70, 0x71, 0x72, 0x73, 0x74, 0x75, 0x76, 0x77, 0x78, 0x79});
  ASSERT_EQ(system.hotkeys.size(), 10u);
  presses.Unregister();
  EXPECT_TRUE(system.hotkeys.empty());
  for (int id = 111; id <= 120; ++id)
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
