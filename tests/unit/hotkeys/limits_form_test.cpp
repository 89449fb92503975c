// The trader's limits on the main window: a press cut to the position limit, a burst stopped by
// the order rate, the kill key acting while the window thread is busy, the day's loss limit
// cancelling our orders, flattening and locking, and the lock kept across a restart on the same
// day, lifted only with a confirmation or by the next day.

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

TEST_F(LimitsFormTest, TheKillKeyActsWhileTheWindowThreadIsBusy) {
  StartWithKillKey();
  // Nothing runs the window thread's queue from here on until the checks below.
  ASSERT_TRUE(system().PressHotkey(kKillSwitchHotkey));
  EXPECT_TRUE(
      SentSoon("ACTION=KILL_ALL_FUTURES_ORDERS;CLASSCODE=SPBFUT;SECCODE=RIZ1;"
               "ACCOUNT=ACC1;BASE_CONTRACT=RTS;"));
  EXPECT_TRUE(
      SentSoon("TRANS_ID=9;ACTION=NEW_ORDER;CLASSCODE=SPBFUT;SECCODE=RIZ1;ACCOUNT=ACC1;"
               "OPERATION=S;PRICE=149993;QUANTITY=1;TYPE=L;"));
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
               "OPERATION=S;PRICE=149993;QUANTITY=1;TYPE=L;"));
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
