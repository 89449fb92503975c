// The hotkeys on the main window: what each press sends from the shown quotes, the terminal's
// position and orders and the window's boxes; which window must be in front; quotes that still
// read "------"; the check-box switches; a held key; and the stop button.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "unit/hotkeys/trading_form.h"

namespace velkor::testing {
namespace {

class HotkeyFormTest : public ::testing::Test, public TradingForm {};

std::string Order(const char* id, const char* side, const char* price, const char* quantity) {
  return std::string("TRANS_ID=") + id + ";ACTION=NEW_ORDER;CLASSCODE=SPBFUT;SECCODE=RIZ1;" +
         "ACCOUNT=ACC1;OPERATION=" + side + ";PRICE=" + price + ";QUANTITY=" + quantity +
         ";TYPE=L;";
}

TEST_F(HotkeyFormTest, EachCommandSendsItsTextFromTheWindowAndTheTerminal) {
  StartTrading();
  ASSERT_EQ(c().Label2.Caption(), "150000");
  ASSERT_EQ(c().Label1.Caption(), "150010");
  // Long 1; the lots box's 5 is held to RIZ1's largest order, 3.
  for (int id = 111; id <= 118; ++id)
    Press(id);
  const std::vector<std::string> expected = {
      Order("1", "B", "150015", "2"),
      Order("2", "S", "149995", "1"),
      Order("5", "B", "149980", "2"),
      Order("7", "S", "150030", "1"),
      "TRANS_ID=1000;ACTION=KILL_ALL_FUTURES_ORDERS;CLASSCODE=SPBFUT;SECCODE=RIZ1;ACCOUNT=ACC1;"
      "BASE_CONTRACT=RTS;",
      Order("5", "S", "149993", "1"),
      Order("5", "S", "149991", "4"),
      "TRANS_ID=5;ACTION=KILL_ORDER;ORDER_KEY=1234567890;CLASSCODE=SPBFUT;SECCODE=RIZ1;"
      "ACCOUNT=ACC1;TYPE=L;",
  };
  EXPECT_EQ(HotkeyTexts(), expected);
  EXPECT_EQ(c().UpDown1.Position(), 5);  // the box itself is left as it is

  // The position is read at the press: flat now, closing and reversing send nothing.
  terminal->image.SetPosition(position, 0);
  Press(116);
  Press(117);
  EXPECT_EQ(HotkeyTexts().size(), expected.size());
}

TEST_F(HotkeyFormTest, OnlyTheTerminalsMainWindowOrOursInFrontLetsAPressAct) {
  StartTrading();
  constexpr platform::WindowHandle kTerminalDialog = 0x7010;
  system().window_process[kTerminalDialog] = kTerminalProcess;
  struct Case {
    const char* name;
    platform::WindowHandle foreground;
    bool acts;
  };
  const Case cases[] = {
      {"terminal's main window", kTerminalWindow, true},
      {"our own window", window().Handle(), true},
      {"a third program", 0x9000, false},
      {"a dialog of the terminal", kTerminalDialog, false},
  };
  for (const Case& k : cases) {
    system().foreground = k.foreground;
    const std::size_t sent = HotkeyTexts().size();
    const bool take = c().CheckBox1.Checked();
    Press(111);
    Press(119);
    EXPECT_EQ(HotkeyTexts().size(), sent + (k.acts ? 1 : 0)) << k.name;
    EXPECT_EQ(c().CheckBox1.Checked(), k.acts ? !take : take) << k.name;
  }
}

TEST_F(HotkeyFormTest, QuotesStillDashedStopOnlyThePriceCommands) {
  StartTrading();
  // What the captions hold before the poller's first quotes; the quotes don't change, so the
  // poller leaves them so.
  c().Label1.SetCaption("------");
  c().Label2.SetCaption("------");
  int take_clicks = 0;
  int stop_clicks = 0;
  const auto take_handler = c().CheckBox1.OnClick;
  const auto stop_handler = c().CheckBox2.OnClick;
  c().CheckBox1.OnClick = [&] {
    ++take_clicks;
    take_handler();
  };
  c().CheckBox2.OnClick = [&] {
    ++stop_clicks;
    stop_handler();
  };

  for (int id : {111, 112, 113, 114, 116, 117})
    Press(id);
  EXPECT_TRUE(HotkeyTexts().empty());
  EXPECT_EQ(window().errors.size(), 6u);

  Press(115);
  Press(118);
  EXPECT_EQ(HotkeyTexts().size(), 2u);
  // The switches act exactly as a click: the state flips and the click handler runs once.
  Press(119);
  Press(120);
  EXPECT_TRUE(c().CheckBox1.Checked());
  EXPECT_TRUE(c().CheckBox2.Checked());
  Press(120);
  EXPECT_FALSE(c().CheckBox2.Checked());
  EXPECT_EQ(take_clicks, 1);
  EXPECT_EQ(stop_clicks, 2);
  EXPECT_EQ(window().errors.size(), 6u);
}

TEST_F(HotkeyFormTest, AHeldKeySendsOneOrderAndTheStopButtonEndsTheHotkeys) {
  StartTrading();
  system().keys_down = {kF1};
  system().PressHotkey(111);
  backend.RunUntilIdle();
  // The system's repeats, half a second on and every 40 ms, while the key is held.
  window().AdvanceTime(std::chrono::milliseconds(500));
  for (int i = 0; i < 10; ++i) {
    system().PressHotkey(111);
    backend.RunUntilIdle();
    window().AdvanceTime(std::chrono::milliseconds(40));
  }
  EXPECT_EQ(HotkeyTexts().size(), 1u);
  // Let go: the window's key watcher, on its own thread, sees the key up; then a new press.
  system().keys_down.clear();
  system().tick_count = 1000;
  std::this_thread::sleep_for(std::chrono::milliseconds(50));
  window().AdvanceTime(std::chrono::milliseconds(100));
  Press(111);
  EXPECT_EQ(HotkeyTexts().size(), 2u);

  c().Button1.UserClick();
  ASSERT_EQ(c().Button1.Caption(), "Запуск");
  for (int id = 111; id <= 120; ++id)
    EXPECT_FALSE(system().PressHotkey(id)) << id;
  window().Post(platform::kWmHotKey, 111);  // one already on its way
  backend.RunUntilIdle();
  EXPECT_EQ(HotkeyTexts().size(), 2u);

  // Started again: the hotkeys come back under the same identifiers.
  c().Button1.UserClick();
  Press(111);
  EXPECT_EQ(HotkeyTexts().size(), 3u);
}

TEST_F(HotkeyFormTest, AnUnsafeValueSendsNothingAndSaysSo) {
  std::string file = "C:\\Program Files\\QUIK\\\r\nACC1;PRICE=1\r\n1\r\n1\r\n1\r\n1\r\n1\r\n0\r\n";
  for (unsigned key = kF1; key < kF1 + 8; ++key)
    file += std::to_string(key) + "\r\n";
  WriteSettings(file);
  StartTrading();
  Press(111);
  Press(115);
  EXPECT_TRUE(HotkeyTexts().empty());
  EXPECT_EQ(system().errors.size(), 2u);
}

}  // namespace
}  // namespace velkor::testing
