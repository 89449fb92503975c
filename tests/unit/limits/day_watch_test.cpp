// The day's watch over the practice terminal in this process: every contract with a loss limit
// watched whichever is chosen, a position carried over from an earlier day counted from its
// reference price (or unknown without one), a day that turns at midnight after the trader lifted
// the lock, a reading taken while notifications come, and the lock's file changed meanwhile.

#include "trading/day_watch.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <atomic>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <thread>

#include "platform/headless/headless_backend.h"
#include "unit/exits/exit_scenario.h"
#include "unit/limits/guard_folder.h"

namespace velkor::testing {
namespace {

using ::testing::Contains;
using ::testing::HasSubstr;
using ::testing::IsEmpty;

constexpr int kTuesday = 20260505;

class DayWatchTest : public ::testing::Test, public ExitScenario {
 protected:
  DayWatchTest() {
    lock.Load(kMonday);
    SetLimits({{"RIZ1", 0, 100}, {"LKZ1", 0, 30}});
    kill = std::make_unique<KillSwitch>(
        KillSwitch::Links{terminal.State(), limits, terminal, journal, own, lock, backend.system,
                          [this] { return today.load(); },
                          [this] { return terminal.LinkProblem(); }, nullptr, 0x1234, '.'},
        [this] { return backend.CreateThreadWindow(); }, nullptr, nullptr, kQuick);
    kill->SetEngine(&engine);
    own_orders = &own;
    std::vector<Instrument> listed;
    for (const char* code : {"RIZ1", "LKZ1", "GZZ1"})
      listed.push_back(terminal.InstrumentOf(code));
    watch = std::make_unique<DayWatch>(
        DayWatch::Links{
            terminal.State(), limits, lock, journal, *kill, [this] { return today.load(); }, listed,
            [this](const Instrument& contract, const Terminal&) {
              return std::make_shared<const Instrument>(terminal.InstrumentOf(contract.SecCode));
            },
            [this] { return notifications(); }},
        nullptr, false);
  }
  ~DayWatchTest() override {
    watch.reset();
    kill.reset();
  }
  void TearDown() override { PrintJournal(journal); }
  std::string lock_path() const { return folder.LockPath(); }
  void SetLimits(std::vector<ContractLimits> contracts) {
    RiskLimits risk;
    risk.contracts = std::move(contracts);
    risk.close_offset = 30;
    limits.Publish(std::make_shared<const RiskLimits>(risk));
  }
  const ContractDay& Day(const char* code) {
    static const ContractDay none;
    view = watch->View();
    const ContractDay* day = view.Of(code);
    return day ? *day : none;
  }
  // The kill switch has finished every close it began.
  bool Finished() {
    kill->WaitIdle();  // what was posted to the switch has begun
    for (int i = 0; i < 400 && kill->View().active; ++i) {
      Step();
      std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    return !kill->View().active;
  }

  GuardFolder folder{"velkor-day-"};
  DayLock lock{folder.LockPath()};
  SnapshotCell<RiskLimits> limits;
  OwnOrders own;
  platform::HeadlessBackend backend;
  std::atomic<int> today{kMonday};
  std::function<std::uint64_t()> notifications = [this] { return own.Generation(); };
  std::unique_ptr<KillSwitch> kill;
  std::unique_ptr<DayWatch> watch;
  DayView view;
};

TEST_F(DayWatchTest, AContractNotChosenIsWatchedAndClosedAloneAtItsLimit) {
  On(ExitKind::Take);
  terminal.TraderBuys("RIZ1", 1);
  terminal.Quotes("LKZ1", 6500, 6501);
  terminal.TraderBuys("LKZ1", 2);  // at 6501
  Settle();
  watch->Look();
  // The Risk tab's rows: each contract with a limit, and the chosen one.
  EXPECT_EQ(Day("RIZ1").result, -10);
  EXPECT_EQ(Day("RIZ1").left, 90);
  EXPECT_EQ(Day("LKZ1").result, -2);
  EXPECT_EQ(Day("LKZ1").left, 28);
  EXPECT_EQ(view.Of("GZZ1"), nullptr);  // no limit, not chosen

  terminal.Quotes("LKZ1", 6485, 6486);  // LKZ1 down 32
  watch->Look();
  EXPECT_TRUE(Day("LKZ1").reached);
  EXPECT_EQ(lock.State().contract, "LKZ1");
  EXPECT_TRUE(Finished());
  EXPECT_EQ(terminal.Position("LKZ1"), 0);
  EXPECT_THAT(terminal.Received(), Contains(HasSubstr("SECCODE=LKZ1;ACCOUNT=ACC1;OPERATION=S;"
                                                      "PRICE=6455;QUANTITY=2")));
  // The chosen contract keeps its position and its take-profit.
  EXPECT_EQ(terminal.Position("RIZ1"), 1);
  EXPECT_TRUE(engine.View().Take.Enabled);
  EXPECT_THAT(LiveExits(), Contains("RIZ1 S 1 at 150110"));
}

TEST_F(DayWatchTest, ACarriedPositionCountsFromItsReferencePriceAndIsUnknownWithoutOne) {
  terminal.SetPosition("RIZ1", 2);          // long 2 from yesterday, no trade of today behind it
  terminal.Quotes("RIZ1", 149500, 149510);  // 500 down
  watch->Look();
  EXPECT_EQ(Day("RIZ1").result, std::nullopt);
  EXPECT_EQ(Day("RIZ1").unknown, "нет цены переноса");
  EXPECT_EQ(view.unknown, "нет цены переноса");
  EXPECT_FALSE(lock.Locked());

  terminal.State().CarriedEntries.Set("RIZ1", {2, 150000, false});
  watch->Look();
  EXPECT_EQ(Day("RIZ1").result, -1000);
  EXPECT_TRUE(Day("RIZ1").carried);
  EXPECT_TRUE(lock.Locked());
  EXPECT_TRUE(Finished());
  EXPECT_EQ(terminal.Position("RIZ1"), 0);
  // Sold at the bid 149500: the day lost what it carried lost, 1000, and no more.
  watch->Look();
  EXPECT_EQ(Day("RIZ1").result, -1000);
}

TEST_F(DayWatchTest, ALiftedLockDoesNotComeBackAtMidnightFromTheDayBeforesTrades) {
  terminal.TraderBuys("RIZ1", 1);  // at 150010
  terminal.Quotes("RIZ1", 149900, 149910);
  watch->Look();
  ASSERT_TRUE(lock.Locked());
  ASSERT_TRUE(Finished());  // sold at the bid 149900: -110
  watch->Look();
  ASSERT_EQ(Day("RIZ1").result, -110);
  lock.Unlock(kMonday, {{"RIZ1", -110}});
  kill->Lift();
  watch->Look();
  EXPECT_FALSE(lock.Locked());
  EXPECT_EQ(Day("RIZ1").left, 100);

  // Midnight: the terminal still holds Monday's trades; Tuesday counts from where they stood.
  today = kTuesday;
  watch->Look();
  EXPECT_FALSE(lock.Locked());
  EXPECT_EQ(Day("RIZ1").result, 0);
  EXPECT_EQ(Day("RIZ1").left, 100);
  EXPECT_EQ(lock.Start("RIZ1"), -110);
  // A restart on Tuesday still knows where the day began.
  DayLock again(lock_path());
  again.Load(kTuesday);
  EXPECT_EQ(again.Start("RIZ1"), -110);
  // Tuesday's own loss acts once it reaches the limit.
  terminal.TraderBuys("RIZ1", 1);  // at 149910
  terminal.Quotes("RIZ1", 149800, 149810);
  watch->Look();
  EXPECT_EQ(Day("RIZ1").result, -110);
  EXPECT_TRUE(lock.Locked());
  EXPECT_TRUE(Finished());
}

TEST_F(DayWatchTest, AReadingTakenWhileNotificationsComeIsTakenAgainBeforeItActs) {
  terminal.TraderBuys("RIZ1", 1);
  terminal.Quotes("RIZ1", 149900, 149910);
  std::atomic<std::uint64_t> heard{0};
  notifications = [&] { return heard++; };  // a notification between any two looks
  watch->Look();
  EXPECT_FALSE(lock.Locked());
  notifications = [] { return std::uint64_t{7}; };
  watch->Look();
  EXPECT_TRUE(lock.Locked());
  EXPECT_TRUE(Finished());
}

TEST_F(DayWatchTest, TheLocksFileChangedMeanwhileIsReadAgain) {
  lock.Engage(LockCause::kKillSwitch, kMonday);
  watch->Look();
  std::filesystem::remove(lock_path());
  watch->Look();
  EXPECT_FALSE(lock.Locked());
  EXPECT_FALSE(watch->View().lock.Locked());
  std::ofstream(lock_path(), std::ios::binary) << "garbage";
  watch->Look();
  EXPECT_EQ(lock.State().cause, LockCause::kUnreadable);
  bool said = false;
  for (const JournalEvent& event : journal.Events())
    said = said || event.words.starts_with("Файл блокировки изменён не Velkor");
  EXPECT_TRUE(said);
}

}  // namespace
}  // namespace velkor::testing
