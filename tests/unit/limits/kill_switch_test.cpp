// The kill switch and the day's loss limit over the practice terminal in this process, with the
// exit engine beside them: what they cancel and close, with the engine's answers held back, with
// the window thread doing nothing, pressed twice, and for a position above the largest order.

#include "trading/kill_switch.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <iostream>

#include "platform/headless/headless_backend.h"
#include "trading/day_watch.h"
#include "unit/exits/exit_scenario.h"

namespace velkor::testing {
namespace {

using ::testing::Contains;
using ::testing::IsEmpty;
using ::testing::Not;

constexpr int kMonday = 20260504;
constexpr platform::WindowHandle kOwnWindow = 0x1234;
constexpr unsigned kF10 = 0x79;

class KillSwitchTest : public ::testing::Test, public ExitScenario {
 protected:
  KillSwitchTest()
      : folder_(std::filesystem::temp_directory_path() /
                ("velkor-kill-" + std::to_string(::getpid()) + "-" +
                 ::testing::UnitTest::GetInstance()->current_test_info()->name())),
        lock(PrepareFolder(folder_)) {
    lock.Load(kMonday);
    RiskLimits risk;
    risk.contracts = {{"RIZ1", 0, 100}};
    risk.close_offset = 30;
    limits.Publish(std::make_shared<const RiskLimits>(risk));
    system.foreground = kOwnWindow;
    kill = std::make_unique<KillSwitch>(
        KillSwitch::Links{terminal.State(), limits, terminal, journal, own, lock, system,
                          [] { return kMonday; }, kOwnWindow, '.'},
        [this] { return backend.CreateThreadWindow(); }, [this] { ++exits_off; });
    kill->SetEngine(&engine);
    own_orders = &own;
  }
  ~KillSwitchTest() override {
    kill.reset();
    std::filesystem::remove_all(folder_);
  }
  void TearDown() override {
    if (!HasFailure()) return;
    for (const JournalEvent& event : journal.Events())
      std::cout << "  journal: " << event.words << " | " << event.detail << "\n";
    for (const std::string& text : terminal.Received())
      std::cout << "  received: " << text << "\n";
  }

  static std::string PrepareFolder(const std::filesystem::path& folder) {
    std::filesystem::remove_all(folder);
    std::filesystem::create_directories(folder);
    return (folder / "lock.ini").string();
  }
  // The transactions the kill switch and the loss limit sent, in a few words each.
  std::vector<std::string> GuardSent() const {
    std::vector<std::string> sent;
    for (const std::string& text : terminal.Received()) {
      const auto id = Pairs(text)["TRANS_ID"];
      if (id == "8" || id == "9" || (id == "1000" && text.find("KILL_ALL") != std::string::npos))
        sent.push_back(Pairs(text)["ACTION"] == "KILL_ALL_FUTURES_ORDERS"
                           ? "kill all " + Pairs(text)["BASE_CONTRACT"]
                           : Summary(text));
    }
    return sent;
  }

  std::filesystem::path folder_;
  DayLock lock;
  SnapshotCell<RiskLimits> limits;
  OwnOrders own;
  platform::HeadlessBackend backend;
  platform::FakeSystem& system = backend.system;
  int exits_off = 0;
  std::unique_ptr<KillSwitch> kill;
};

TEST_F(KillSwitchTest, WhileAnExitsPlacingAwaitsItsAnswerItStillCancelsAndFlattens) {
  BothOn();
  terminal.HoldAnswers(true);
  terminal.TraderBuys("RIZ1", 2);
  ASSERT_THAT(Step(), Contains("place RIZ1 S 2 at 150110"));
  ASSERT_TRUE(engine.View().Take.Pending);

  kill->Trip();
  kill->WaitIdle();
  EXPECT_EQ(GuardSent(), (std::vector<std::string>{"kill all RTS", "place RIZ1 S 2 at 149970"}));
  EXPECT_EQ(terminal.Position("RIZ1"), 0);
  EXPECT_THAT(LiveExits(), IsEmpty());
  EXPECT_TRUE(lock.Locked());
  EXPECT_EQ(lock.State().cause, LockCause::kKillSwitch);
  EXPECT_EQ(exits_off, 1);
  EXPECT_FALSE(engine.View().Take.Enabled);
  EXPECT_FALSE(engine.View().Stop.Enabled);

  // The answers come: the exits place nothing anew, and nothing of ours is left.
  terminal.HoldAnswers(false);
  Settle();
  EXPECT_THAT(LiveExits(), IsEmpty());
  EXPECT_THAT(terminal.Misfits(), IsEmpty());
  EXPECT_EQ(GuardSent().size(), 2u);
}

TEST_F(KillSwitchTest, TheKeyActsOnTheSwitchsOwnThreadAndOnlyWithOurWindowsInFront) {
  ASSERT_TRUE(kill->RegisterKey(kF10));
  terminal.TraderBuys("RIZ1", 1);
  system.foreground = 0x9999;  // a third program
  ASSERT_TRUE(system.PressHotkey(kKillSwitchHotkey));
  kill->WaitIdle();
  EXPECT_THAT(GuardSent(), IsEmpty());
  system.foreground = kOwnWindow;
  ASSERT_TRUE(system.PressHotkey(kKillSwitchHotkey));
  kill->WaitIdle();
  EXPECT_EQ(GuardSent(), (std::vector<std::string>{"kill all RTS", "place RIZ1 S 1 at 149970"}));
  EXPECT_EQ(terminal.Position("RIZ1"), 0);
  kill->UnregisterKey();
  EXPECT_FALSE(system.PressHotkey(kKillSwitchHotkey));
}

TEST_F(KillSwitchTest, ASecondTripClosesNothingTwiceAndWhatItCancelledIsClosedAnew) {
  terminal.TraderBuys("RIZ1", 2);
  // One lot at each bid level: the close takes the best bid's and rests with the other.
  terminal.Quotes("RIZ1", 150000, 150010, 1);
  RiskLimits risk = *limits.Snapshot();
  risk.close_offset = 0;
  limits.Publish(std::make_shared<const RiskLimits>(risk));
  kill->Trip();
  kill->Trip();  // a second press while the close rests: it cancels, and sends no second close
  kill->WaitIdle();
  EXPECT_EQ(GuardSent(),
            (std::vector<std::string>{"kill all RTS", "place RIZ1 S 2 at 150000", "kill all RTS"}));
  EXPECT_EQ(terminal.Position("RIZ1"), 1);
  // Once the window thread hears that the rest of the close was cancelled, it is closed anew.
  Step();
  for (int i = 0; i < 100 && terminal.Position("RIZ1") != 0; ++i)
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
  EXPECT_EQ(terminal.Position("RIZ1"), 0);
  EXPECT_THAT(GuardSent(), Contains("place RIZ1 S 1 at 149990"));
}

TEST_F(KillSwitchTest, ATerminalThatRefusesEveryCloseIsAskedThreeTimes) {
  terminal.TraderBuys("RIZ1", 1);
  terminal.DropServer(true);
  kill->Trip();
  const auto given_up = [this] {
    for (const JournalEvent& event : journal.Events())
      if (event.words.find("закройте её сами") != std::string::npos) return true;
    return false;
  };
  for (int i = 0; i < 200 && !given_up(); ++i) {
    Step();  // the refusals reach the presses' own orders
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  }
  EXPECT_TRUE(given_up());
  int closes = 0;
  for (const std::string& sent : GuardSent())
    closes += sent.starts_with("place") ? 1 : 0;
  EXPECT_EQ(closes, 3);
}

TEST_F(KillSwitchTest, APositionAboveTheLargestOrderClosesInParts) {
  terminal.TraderSells("RIZ1", 5);
  kill->Trip();
  kill->WaitIdle();
  EXPECT_EQ(GuardSent(), (std::vector<std::string>{"kill all RTS", "place RIZ1 B 3 at 150040",
                                                   "place RIZ1 B 2 at 150040"}));
  EXPECT_EQ(terminal.Position("RIZ1"), 0);
}

TEST_F(KillSwitchTest, WithoutAMarketTheCloseWaitsAndGoesOnceThereIsOne) {
  terminal.TraderBuys("RIZ1", 2);
  terminal.ShowNoMarket("RIZ1");
  kill->Trip();
  kill->WaitIdle();
  EXPECT_EQ(GuardSent(), std::vector<std::string>{"kill all RTS"});
  terminal.Quotes("RIZ1", 149900, 149910);
  for (int i = 0; i < 100 && terminal.Position("RIZ1") != 0; ++i)
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
  EXPECT_EQ(terminal.Position("RIZ1"), 0);
  EXPECT_THAT(GuardSent(), Contains("place RIZ1 S 2 at 149870"));
}

TEST_F(KillSwitchTest, TheDaysLossAtItsLimitCancelsOurOrdersFlattensAndLocks) {
  DayWatch watch({terminal.State(), limits, lock, journal, *kill, [] { return kMonday; }}, {},
                 false);
  BothOn();
  terminal.TraderBuys("RIZ1", 2);  // at 150010
  Settle();
  ASSERT_THAT(LiveExits(), Contains("RIZ1 S 2 at 150110"));
  terminal.Quotes("RIZ1", 149970, 149980);
  watch.Look();
  EXPECT_EQ(watch.View().result, -80);
  EXPECT_EQ(watch.View().left, 20);
  EXPECT_FALSE(lock.Locked());

  terminal.Quotes("RIZ1", 149960, 149970);
  watch.Look();
  kill->WaitIdle();
  EXPECT_TRUE(lock.Locked());
  EXPECT_EQ(LockCauseText(lock.State()), "лимит убытка RIZ1");
  EXPECT_EQ(lock.State().result, -100);
  // Our own orders only: the take-profit, by its order; then the close.
  EXPECT_EQ(GuardSent(), std::vector<std::string>{"place RIZ1 S 2 at 149930"});
  EXPECT_THAT(terminal.Received(), Contains(::testing::HasSubstr("ACTION=KILL_ORDER")));
  EXPECT_EQ(terminal.Position("RIZ1"), 0);
  Settle();
  EXPECT_THAT(LiveExits(), IsEmpty());

  // Lifted by the trader: the limit counts again from the result then.
  watch.Look();
  lock.Unlock(kMonday, watch.View().result);
  watch.Look();
  EXPECT_FALSE(lock.Locked());
  EXPECT_EQ(watch.View().left, 100 + *watch.View().result - lock.Base("RIZ1"));
}

}  // namespace
}  // namespace velkor::testing
