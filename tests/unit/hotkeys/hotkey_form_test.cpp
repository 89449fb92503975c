// The hotkeys on the main window: what each press sends from the shown quotes, the terminal's
// position and orders and the window's boxes; which window must be in front; presses that send
// nothing and say why, in red until the next press and in the journal; lots typed without
// Enter; the check-box switches; a held key; and the stop button.

#include <gtest/gtest.h>

#include <fstream>
#include <string>
#include <vector>

#include "unit/app/settings_lines.h"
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
  // Long 1, three lots.
  for (int id : {111, 112, 113, 114, 115, 116, 118})
    Press(id);
  const std::vector<std::string> expected = {
      Order("1", "B", "150010", "2"),
      Order("2", "S", "150000", "1"),
      Order("5", "B", "149980", "2"),
      Order("7", "S", "150030", "1"),
      "TRANS_ID=1000;ACTION=KILL_ALL_FUTURES_ORDERS;CLASSCODE=SPBFUT;SECCODE=RIZ1;ACCOUNT=ACC1;"
      "BASE_CONTRACT=RTS;",
      Order("5", "S", "150000", "1"),
      "TRANS_ID=5;ACTION=KILL_ORDER;ORDER_KEY=1234567890;CLASSCODE=SPBFUT;SECCODE=RIZ1;"
      "ACCOUNT=ACC1;TYPE=L;",
  };
  EXPECT_EQ(HotkeyTexts(), expected);
  // Each one in the journal, in words and as sent.
  EXPECT_TRUE(JournalShows("Отправлено: купить 2 RIZ1 по 150010 (транзакция 1) — " + expected[0]));
  EXPECT_TRUE(JournalShows("Отправлено: снять заявку 1234567890 (транзакция 5)"));

  // The position is read at the press: flat now, closing and reversing send nothing.
  terminal->image.SetPosition(position, 0);
  Press(116);
  Press(117);
  EXPECT_EQ(HotkeyTexts().size(), expected.size());
  EXPECT_EQ(c().Label15.Caption(), "Переворачивать нечего:");
  EXPECT_EQ(c().Label16.Caption(), "позиции нет");
}

TEST_F(HotkeyFormTest, AQuantityOutOfBoundsSendsNothingAndSaysWhyUntilTheNextPress) {
  StartTrading();
  struct Case {
    const char* name;
    std::int32_t position;
    int identifier;
    const char* first_line;
    const char* second_line;
  };
  const Case cases[] = {
      {"buy while long the full lot", 3, 111,
       "Покупка не отправлена:", "длинная позиция 3 не меньше лота 3"},
      {"place a buy while longer still", 5, 113,
       "Покупка не поставлена:", "длинная позиция 5 не меньше лота 3"},
      {"sell while short the full lot", -3, 112,
       "Продажа не отправлена:", "короткая позиция 3 не меньше лота 3"},
      {"reverse above the largest order", 1, 117,
       "Переворот не отправлен:", "4 лота больше наибольшей заявки 3"},
  };
  for (const Case& k : cases) {
    terminal->image.SetPosition(position, k.position);
    Press(k.identifier);
    EXPECT_TRUE(HotkeyTexts().empty()) << k.name;
    EXPECT_EQ(c().Label15.Caption(), k.first_line) << k.name;
    EXPECT_EQ(c().Label16.Caption(), k.second_line) << k.name;
    EXPECT_EQ(c().Label15.GetFont().color, platform::kRed200);
    EXPECT_TRUE(JournalShows(std::string("Отказ: ") + k.first_line + " " + k.second_line))
        << k.name;
  }
  EXPECT_TRUE(system().errors.empty());
  EXPECT_TRUE(window().errors.empty());
  // The next press that sends takes the red lines away.
  terminal->image.SetPosition(position, 1);
  Press(112);
  EXPECT_EQ(HotkeyTexts().size(), 1u);
  EXPECT_EQ(c().Label15.Caption(), "");
  EXPECT_EQ(c().Label16.Caption(), "");
  EXPECT_NE(LogText().find("Отказ\tПокупка не отправлена: длинная позиция 3 не меньше лота 3"),
            std::string::npos);
}

TEST_F(HotkeyFormTest, LotsTypedWithoutEnterCountAtThePress) {
  StartTrading();
  c().Edit4.UserType("2");
  Press(111);  // long 1: buys what the 2 lots lack
  c().Edit4.UserType("9");
  Press(112);  // more than RIZ1's largest order: held to 3, sells the long 1
  terminal->image.SetPosition(position, 0);
  Press(112);
  const std::vector<std::string> expected = {Order("1", "B", "150010", "1"),
                                             Order("2", "S", "150000", "1"),
                                             Order("2", "S", "150000", "3")};
  EXPECT_EQ(HotkeyTexts(), expected);
  EXPECT_EQ(c().Edit4.Text(), "9");  // what is typed stays until Enter
  c().Edit4.UserCommit();
  EXPECT_EQ(c().Edit4.Text(), "3");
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

  for (int id : {111, 112, 113, 114, 116})
    Press(id);
  EXPECT_TRUE(HotkeyTexts().empty());
  // Said on the first tab and in the journal, not in a box per press.
  EXPECT_TRUE(window().errors.empty());
  EXPECT_EQ(c().Label15.Caption(), "Закрытие не отправлено:");
  EXPECT_EQ(c().Label16.Caption(), "котировка «------» не число");
  EXPECT_TRUE(JournalShows("Отказ: Покупка не отправлена: котировка «------» не число"));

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
  Press(121);
  EXPECT_TRUE(c().CheckBox3.Checked());
  EXPECT_TRUE(window().errors.empty());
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
  for (int id = 111; id <= 121; ++id)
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
  WriteSettings(SettingsText({{2, "ACC1;PRICE=1"}, {8, "0"}, {9, "112"}, {13, "116"}}));
  StartTrading();
  Press(111);
  Press(115);
  EXPECT_TRUE(HotkeyTexts().empty());
  EXPECT_TRUE(system().errors.empty());
  EXPECT_EQ(c().Label15.Caption(), "Транзакция не отправлена:");
  EXPECT_EQ(c().Label16.Caption(), "недопустимое значение в её полях");
}

TEST_F(HotkeyFormTest, AJournalThatCannotWriteItsFileNeverStopsTrading) {
  // A file where the journal's folder should be: no log file can be made.
  std::ofstream(Folder() / "logs") << "in the way";
  StartTrading();
  Press(111);
  Press(112);
  EXPECT_EQ(HotkeyTexts().size(), 2u);
  form->TraderJournal().WaitUntilWritten();
  EXPECT_TRUE(JournalShows("Сообщение: Журнал не записывается в файл"));
  EXPECT_TRUE(JournalShows("Отправлено: продать 1 RIZ1 по 150000"));
  EXPECT_TRUE(system().errors.empty());
}

}  // namespace
}  // namespace velkor::testing
