// The trader's limits on the main window: a press cut to the position limit, a burst stopped by
// the order rate while cancels, the close and the kill switch still go, a close that has our
// resting orders cancelled first, the kill key acting while the window thread is busy and after
// the stop button, an unfinished kill switch said in red, the day's loss limit cancelling our
// orders, flattening and locking, the Risk tab's results, and the lock kept across a restart on
// the same day, lifted only with a confirmation or by the next day.

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "reader/terminal_records.h"
#include "trading/day_lock.h"
#include "trading/kill_switch.h"
#include "unit/hotkeys/trading_form.h"

namespace velkor::testing {
namespace {

constexpr unsigned kF12 = 0x7B;

class LimitsFormTest : public ::testing::Test, public TradingForm {
 protected:
  std::vector<std::string> Sent() {
    std::lock_guard lock(Fake().sent_lock);
    return Fake().sent;
  }
  // Whether a transaction holding `part` was sent, waiting a little for other threads; the
  // window thread's queue is left alone.
  bool SentSoon(const std::string& part) {
    return WaitFor(
        [&] {
          for (const std::string& text : Sent())
            if (text.find(part) != std::string::npos) return true;
          return false;
        },
        false);
  }
  std::filesystem::path LockFile() const { return Folder() / "lock.ini"; }
  void Type(platform::Edit& box, const std::string& text) {
    box.UserType(text);
    box.UserCommit();
  }
  // The red lines, as the trader reads them.
  std::string RedLines() { return c().Label15.Caption() + " " + c().Label16.Caption(); }
  // Started with the kill switch on F12.
  void StartWithKillKey() {
    Start();
    c().HotKeyKill.SetCode(kF12);
    c().Button1.UserClick();
    WaitFor([this] { return c().Label1.Caption() != "------"; });
  }
  // The library's word on the terminal's server, which the kill switch asks on its thread.
  void SetServer(std::int32_t result) {
    std::lock_guard lock(Fake().answer_lock);
    Fake().quik_connected_result = result;
  }
  // A buy of the session in RIZ1's trades.
  void AddSessionBuy(std::int32_t price) { terminal->image.AddTrade({0, records::kBuy, price, 1}); }
};

// Long 1, three lots: bid 150000 and offer 150010; offsets 5 (buy/sell), -20 (place), 7 (close).
TEST_F(LimitsFormTest, APressPastTheLargestPositionIsCutAndTheNextSendsNothing) {
  StartTrading();
  Type(c().RiskRows[0].MaxPositionBox, "2");
  EXPECT_EQ(c().LabelPositionLimit.Caption(), "позиция до 2");
  Press(111);  // would buy the 2 the lots lack
  EXPECT_EQ(HotkeyTexts().back(),
            "TRANS_ID=1;ACTION=NEW_ORDER;CLASSCODE=SPBFUT;SECCODE=RIZ1;ACCOUNT=ACC1;OPERATION=B;"
            "PRICE=150010;QUANTITY=1;TYPE=L;");
  EXPECT_EQ(RedLines(), "Покупка урезана с 2 до 1: предел позиции 2, позиция 1");
  EXPECT_TRUE(JournalShows("Риск: Покупка урезана с 2 до 1: предел позиции 2, позиция 1"));
  // Unanswered, the buy counts as filled: a second press adds nothing.
  Press(113);
  EXPECT_EQ(HotkeyTexts().size(), 1u);
  EXPECT_EQ(RedLines(), "Покупка не поставлена: предел позиции 2, с заявками позиция 2");
  // Its refusal frees the room again.
  Fake().reply_callback(0, 0, 4, 1, 0, "refused");
  backend.RunUntilIdle();
  Press(113);
  EXPECT_EQ(HotkeyTexts().size(), 2u);
}

TEST_F(LimitsFormTest, ABurstPastTheRateSendsNothingAndSaysWhy) {
  StartTrading();
  hold_clock = true;  // every press within the same second
  for (int i = 0; i < 7; ++i)
    Press(113);
  EXPECT_EQ(HotkeyTexts().size(), 5u);
  EXPECT_EQ(RedLines(), "Покупка не поставлена: не больше 5 заявок в секунду");
  system().tick_count += 1000;
  Press(113);
  EXPECT_EQ(HotkeyTexts().size(), 6u);
}

TEST_F(LimitsFormTest, PastTheRateCancelsTheCloseAndTheKillSwitchStillGo) {
  StartTrading();
  hold_clock = true;  // every press within the same second
  for (int i = 0; i < 6; ++i)
    Press(113);
  ASSERT_EQ(HotkeyTexts().size(), 5u);
  EXPECT_EQ(RedLines(), "Покупка не поставлена: не больше 5 заявок в секунду");
  Press(118);  // the last active order
  Press(115);
  Press(116);
  const std::vector<std::string> texts = HotkeyTexts();
  ASSERT_EQ(texts.size(), 8u);
  EXPECT_EQ(texts[5],
            "TRANS_ID=5;ACTION=KILL_ORDER;ORDER_KEY=1234567890;CLASSCODE=SPBFUT;SECCODE=RIZ1;"
            "ACCOUNT=ACC1;TYPE=L;");
  EXPECT_NE(texts[6].find("ACTION=KILL_ALL_FUTURES_ORDERS"), std::string::npos);
  EXPECT_EQ(texts[7],
            "TRANS_ID=5;ACTION=NEW_ORDER;CLASSCODE=SPBFUT;SECCODE=RIZ1;ACCOUNT=ACC1;"
            "OPERATION=S;PRICE=150000;QUANTITY=1;TYPE=L;");
  // The close is on its way: a second one would go past flat.
  Press(116);
  EXPECT_EQ(HotkeyTexts().size(), 8u);
  EXPECT_EQ(RedLines(), "Закрытие не отправлено: прежняя заявка на закрытие ещё в пути");
  // And still an opening press waits for the rate.
  Press(111);
  EXPECT_EQ(HotkeyTexts().size(), 8u);
  c().ButtonKill.UserClick();
  EXPECT_TRUE(SentSoon("TRANS_ID=1000;ACTION=KILL_ALL_FUTURES_ORDERS"));
}

TEST_F(LimitsFormTest, ACloseHasOurRestingOrdersOnItsSideCancelledFirst) {
  std::ofstream(LockFile(), std::ios::binary) << "day=20260504\r\nlock=kill\r\n";
  StartTrading();
  Press(114);  // long 1: a sell of 1 placed above the market, which only reduces
  Fake().reply_callback(0, 0, 3, 7, 5000000031.0, "");
  backend.RunUntilIdle();
  Press(116);  // with it the close would sell 2 of the 1 held
  const std::vector<std::string> texts = HotkeyTexts();
  ASSERT_EQ(texts.size(), 3u);
  EXPECT_EQ(texts[1],
            "TRANS_ID=8;ACTION=KILL_ORDER;ORDER_KEY=5000000031;CLASSCODE=SPBFUT;SECCODE=RIZ1;"
            "ACCOUNT=ACC1;TYPE=L;");
  EXPECT_EQ(texts[2],
            "TRANS_ID=5;ACTION=NEW_ORDER;CLASSCODE=SPBFUT;SECCODE=RIZ1;ACCOUNT=ACC1;"
            "OPERATION=S;PRICE=150000;QUANTITY=1;TYPE=L;");
  EXPECT_TRUE(
      JournalShows("Риск: Заявки на продажу снимаются перед закрытием: открытие "
                   "заблокировано (аварийное закрытие), с заявками позиция 0"));
}

TEST_F(LimitsFormTest, TheKillKeyWorksBeforeTheStartButtonAndAfterTheStopButton) {
  Start();
  c().HotKeyKill.SetCode(kF12);  // registered at once
  ASSERT_TRUE(system().PressHotkey(kKillSwitchHotkey));
  EXPECT_TRUE(SentSoon("ACTION=KILL_ALL_FUTURES_ORDERS"));
  form->Lock().Unlock(20260504, {});
  form->Kill()->Lift();
  c().Button1.UserClick();  // "Запуск"
  c().Button1.UserClick();  // "Остановка": the commands' keys go, the kill key stays
  const std::size_t sent = Sent().size();
  ASSERT_TRUE(system().PressHotkey(kKillSwitchHotkey));
  EXPECT_TRUE(WaitFor([&] { return Sent().size() > sent; }, false));
  EXPECT_NE(Sent()[sent].find("ACTION=KILL_ALL_FUTURES_ORDERS"), std::string::npos);
}

TEST_F(LimitsFormTest, AKillSwitchThatCannotFinishSaysSoInRedUntilItHas) {
  StartTrading();
  SetServer(kTrans2QuikQuikDisconnected);  // the terminal lost its server
  c().ButtonKill.UserClick();
  EXPECT_TRUE(WaitFor([this] {
    return RedLines() ==
           "Аварийное закрытие не завершено: нет связи с сервером; повторю, когда связь вернётся";
  }));
  EXPECT_EQ(c().Label15.GetFont().color, platform::kRed200);
  EXPECT_TRUE(Sent().empty());
  // A press says why it sent nothing until the next press; then the red lines go back.
  Press(111);
  EXPECT_EQ(RedLines(), "Покупка не отправлена: открытие заблокировано (аварийное закрытие)");
  system().foreground = 0x9999;  // pressed for another program: nothing is refused
  Press(111);
  system().foreground = kTerminalWindow;
  EXPECT_TRUE(WaitFor([this] {
    return RedLines() ==
           "Аварийное закрытие не завершено: нет связи с сервером; повторю, когда связь вернётся";
  }));
  // The server is back: the cancel of all and the close go, and once answered the job is done.
  SetServer(kTrans2QuikQuikConnected);
  EXPECT_TRUE(SentSoon("TRANS_ID=9;ACTION=NEW_ORDER"));
  std::vector<std::string> sent = Sent();
  ASSERT_EQ(sent.size(), 2u);
  terminal->image.SetPosition(position, 0);
  Fake().reply_callback(0, 0, 3, 1000, 0, "");
  Fake().reply_callback(0, 0, 3, 9, 5000000041.0, "");
  Fake().order_callback(0, 9, 5000000041.0, "SPBFUT", "RIZ1", 149993, 0, 0, 1, 3, 0);
  backend.RunUntilIdle();  // the gateway hands them on
  EXPECT_TRUE(WaitFor([this] {
    return RedLines() == "Аварийное закрытие завершено: позиция закрыта, заявок Velkor не осталось";
  })) << RedLines();
  for (const auto& line : JournalLines())
    std::cout << line << "\n";
}

TEST_F(LimitsFormTest, TheRiskTabShowsEachContractsDayBesideItsLimit) {
  StartTrading();
  AddSessionBuy(150100);  // RIZ1's long 1 bought today: at the bid the day stands at -100
  Type(c().RiskRows[0].DailyLoss, "500");
  Type(c().RiskRows[3].DailyLoss, "5000");  // EDZ1's short 2 came from an earlier day
  EXPECT_TRUE(WaitFor([this] { return c().RiskRows[0].Day.Caption() == "-100, до лимита 400"; }));
  EXPECT_TRUE(WaitFor([this] { return c().RiskRows[3].Day.Caption() == "нет цены переноса"; }));
  EXPECT_EQ(c().RiskRows[1].Day.Caption(), "");
  form->State().CarriedEntries.Set("EDZ1", {-2, 11690, true});
  // Bought back at the offer 11705: 30 lost on the two.
  EXPECT_TRUE(WaitFor([this] { return c().RiskRows[3].Day.Caption() == "-30, до лимита 4970"; }));
  EXPECT_EQ(c().LabelDay.Caption(), "день: -100");
}

TEST_F(LimitsFormTest, TheKillKeyActsWhileTheWindowThreadIsBusy) {
  StartWithKillKey();
  // Nothing runs the window thread's queue from here on until the checks below.
  ASSERT_TRUE(system().PressHotkey(kKillSwitchHotkey));
  EXPECT_TRUE(
      SentSoon("ACTION=KILL_ALL_FUTURES_ORDERS;CLASSCODE=SPBFUT;SECCODE=RIZ1;"
               "ACCOUNT=ACC1;BASE_CONTRACT=RTS;"));
  EXPECT_TRUE(
      SentSoon("TRANS_ID=9;ACTION=NEW_ORDER;CLASSCODE=SPBFUT;SECCODE=RIZ1;ACCOUNT=ACC1;"
               "OPERATION=S;PRICE=149990;QUANTITY=1;TYPE=L;"));
  EXPECT_TRUE(form->Lock().Locked());
  EXPECT_TRUE(std::filesystem::exists(LockFile()));
  backend.RunUntilIdle();
  EXPECT_EQ(c().LabelLocked.Caption(), "ОТКРЫТИЕ ЗАКРЫТО");
  EXPECT_FALSE(c().CheckBox1.Checked());
  EXPECT_TRUE(c().ButtonUnlock.Enabled());
  Press(111);
  EXPECT_EQ(RedLines(), "Покупка не отправлена: открытие заблокировано (аварийное закрытие)");
  // A second press of the key, the position still showing open: no second close.
  const std::size_t sent = Sent().size();
  system().PressHotkey(kKillSwitchHotkey);
  form->Kill()->WaitIdle();
  EXPECT_EQ(Sent().size(), sent + 1);  // the cancel again, only
}

TEST_F(LimitsFormTest, TheDaysLossAtItsLimitCancelsOurOrdersFlattensAndLocks) {
  StartTrading();
  Press(113);  // a buy of 2 at 149980 waits in the book
  Fake().reply_callback(0, 0, 3, 5, 5000000021.0, "");
  backend.RunUntilIdle();
  // The session bought 1 at 150100: at the bid 150000 the day stands at -100.
  AddSessionBuy(150100);
  Type(c().RiskRows[0].DailyLoss, "50");
  EXPECT_TRUE(SentSoon("TRANS_ID=8;ACTION=KILL_ORDER;ORDER_KEY=5000000021;"));
  EXPECT_TRUE(
      SentSoon("TRANS_ID=9;ACTION=NEW_ORDER;CLASSCODE=SPBFUT;SECCODE=RIZ1;ACCOUNT=ACC1;"
               "OPERATION=S;PRICE=149990;QUANTITY=1;TYPE=L;"));
  const DayLockState lock = form->Lock().State();
  EXPECT_EQ(lock.cause, LockCause::kDailyLoss);
  EXPECT_EQ(lock.result, -100);
  WaitFor([&] { return c().LabelLossLeft.Caption() == "лимит убытка достигнут"; });
  EXPECT_EQ(c().LabelDay.Caption(), "день: -100");
  EXPECT_TRUE(JournalShows("Риск: Лимит убытка за день RIZ1: -100 при пределе 50"));
  // Nothing of the kill switch's own: the trader's orders in the terminal stay.
  for (const std::string& text : Sent())
    EXPECT_EQ(text.find("KILL_ALL"), std::string::npos) << text;
}

TEST_F(LimitsFormTest, TheLockHoldsAfterARestartOnTheSameDayAndEndsOnTheNext) {
  std::ofstream(LockFile(), std::ios::binary) << "day=20260504\r\nlock=kill\r\n";
  StartTrading();
  EXPECT_TRUE(JournalShows("Открытие позиций заблокировано до конца дня: аварийное закрытие"));
  EXPECT_EQ(c().LabelLocked.Caption(), "ОТКРЫТИЕ ЗАКРЫТО");
  Press(111);
  Press(117);  // a reverse goes as a close
  Fake().reply_callback(0, 0, 4, 5, 0, "refused");
  backend.RunUntilIdle();
  Press(116);
  ASSERT_EQ(HotkeyTexts().size(), 2u);
  EXPECT_NE(HotkeyTexts()[0].find("OPERATION=S;PRICE=150000;QUANTITY=1"), std::string::npos);
  EXPECT_NE(HotkeyTexts()[1].find("OPERATION=S;PRICE=150000;QUANTITY=1"), std::string::npos);

  form.reset();
  system().SetDate({2026, 5, 5});
  StartTrading();
  EXPECT_FALSE(form->Lock().Locked());
  EXPECT_FALSE(std::filesystem::exists(LockFile()));
  EXPECT_EQ(c().LabelLocked.Caption(), "");
}

TEST_F(LimitsFormTest, AKillSwitchThatHadNotFinishedGoesOnAfterARestart) {
  std::ofstream(LockFile(), std::ios::binary) << "day=20260504\r\nlock=kill\r\nclosing=RIZ1 1\r\n";
  StartTrading();
  EXPECT_TRUE(SentSoon("ACTION=KILL_ALL_FUTURES_ORDERS;CLASSCODE=SPBFUT;SECCODE=RIZ1;"));
  EXPECT_TRUE(
      SentSoon("TRANS_ID=9;ACTION=NEW_ORDER;CLASSCODE=SPBFUT;SECCODE=RIZ1;ACCOUNT=ACC1;"
               "OPERATION=S;PRICE=149990;QUANTITY=1;TYPE=L;"));
  EXPECT_TRUE(JournalShows("Аварийное закрытие не было завершено до перезапуска: продолжаю"));
}

TEST_F(LimitsFormTest, TheLockIsLiftedOnlyWithAConfirmation) {
  std::ofstream(LockFile(), std::ios::binary)
      << "day=20260504\r\nlock=loss\r\ncontract=RIZ1\r\nresult=-700\r\n";
  StartTrading();
  system().confirm_answer = false;
  c().ButtonUnlock.UserClick();
  ASSERT_EQ(system().confirmations.size(), 1u);
  EXPECT_NE(
      system().confirmations[0].find("Снять блокировку открытия позиций (лимит убытка RIZ1)?"),
      std::string::npos);
  EXPECT_TRUE(form->Lock().Locked());
  system().confirm_answer = true;
  c().ButtonUnlock.UserClick();
  EXPECT_FALSE(form->Lock().Locked());
  EXPECT_FALSE(c().ButtonUnlock.Enabled());
  EXPECT_TRUE(JournalShows("Риск: Блокировка снята трейдером; лимит убытка RIZ1 считается от"));
  Press(111);
  EXPECT_EQ(HotkeyTexts().size(), 1u);
}

}  // namespace
}  // namespace velkor::testing
