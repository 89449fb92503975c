// The day's lock on opening: kept in its file across a restart on the same day and gone on the
// next, a file that cannot be read taken as a lock, the count of a lifted loss lock, the start
// of a day that turned while Velkor ran, the file changed by someone else while it runs, and the
// gate that lets an opening press already under way go before the lock's own transactions.

#include "trading/day_lock.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>
#include <thread>

namespace velkor {
namespace {

// Days are plain numbers, year * 10000 + month * 100 + day, so 4 May 2026 is 20260504, the same
// digits the lock file holds after day=. The tests pass the day in by hand and never wait for a
// real midnight.
constexpr int kMonday = 20260504;
constexpr int kTuesday = 20260505;

// Gives each test a folder of its own and the path of a lock file that does not exist yet, so a
// first Restart() starts without a lock.
class DayLockTest : public ::testing::Test {
 protected:
  DayLockTest() {
    // The process id and the test name keep test runs going on side by side out of each other's
    // files.
    folder_ = std::filesystem::temp_directory_path() /
              ("velkor-lock-" + std::to_string(::getpid()) + "-" +
               ::testing::UnitTest::GetInstance()->current_test_info()->name());
    std::filesystem::remove_all(folder_);
    // The name of a parameterized test has a slash in it, as in IsReadAgainAsAtStart/Deleted, so
    // this may have to make two levels of folder.
    std::filesystem::create_directories(folder_);
    path_ = (folder_ / "lock.ini").string();
  }
  ~DayLockTest() override { std::filesystem::remove_all(folder_); }

  // Velkor started anew on `today`.
  std::unique_ptr<DayLock> Restart(int today) {
    // A new object on the same path: whatever it knows after Load() can only have come from the
    // file.
    auto lock = std::make_unique<DayLock>(path_);
    lock->Load(today);
    return lock;
  }
  std::string FileText() const {
    // Read as raw bytes, so the expected texts have to spell out each \r\n.
    std::ifstream in(path_, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
  }
  bool FileThere() const { return std::filesystem::exists(path_); }

  std::filesystem::path folder_;
  std::string path_;
};

TEST_F(DayLockTest, SurvivesARestartOnTheSameDayAndEndsOnTheNext) {
  {
    const auto lock = Restart(kMonday);
    EXPECT_FALSE(lock->Locked());
    EXPECT_TRUE(lock->Engage(LockCause::kDailyLoss, kMonday, "RIZ1", -5030));
    // The refused second call also leaves the first cause in place: the file below still says
    // loss, not kill.
    EXPECT_FALSE(lock->Engage(LockCause::kKillSwitch, kMonday));  // once a day is enough
  }
  EXPECT_EQ(FileText(), "day=20260504\r\nlock=loss\r\ncontract=RIZ1\r\nresult=-5030\r\n");
  const auto same_day = Restart(kMonday);
  EXPECT_TRUE(same_day->Locked());
  EXPECT_EQ(LockCauseText(same_day->State()), "лимит убытка RIZ1");
  EXPECT_EQ(same_day->State().result, -5030);
  // Has to come after the same-day checks, since loading on the next day deletes the file they
  // read.
  const auto next_day = Restart(kTuesday);
  EXPECT_FALSE(next_day->Locked());
  EXPECT_FALSE(FileThere());
}

TEST_F(DayLockTest, ARunningProgramSeesTheNextDayCome) {
  const auto lock = Restart(kMonday);
  lock->Engage(LockCause::kKillSwitch, kMonday);
  EXPECT_FALSE(lock->NewDay(kMonday));
  EXPECT_TRUE(lock->Locked());
  EXPECT_TRUE(lock->NewDay(kTuesday));
  EXPECT_FALSE(lock->Locked());
  EXPECT_FALSE(FileThere());
  // The turn of the day is reported once: the call above already moved the lock to Tuesday.
  EXPECT_FALSE(lock->NewDay(kTuesday));
}

TEST_F(DayLockTest, LiftingALossLockCountsTheLimitAgainFromThatResultForTheDay) {
  {
    const auto lock = Restart(kMonday);
    lock->Engage(LockCause::kDailyLoss, kMonday, "RIZ1", -5030);
    // The lock came at -5030, but the count restarts from the result handed in here, -5100. A
    // contract that is not in the list keeps a base of 0.
    lock->Unlock(kMonday, {{"RIZ1", -5100}});
    EXPECT_FALSE(lock->Locked());
    EXPECT_EQ(lock->Base("RIZ1"), -5100);
    EXPECT_EQ(lock->Base("SRZ1"), 0);
  }
  EXPECT_EQ(Restart(kMonday)->Base("RIZ1"), -5100);
  {
    // Locked again from there and lifted again: the newer count holds.
    const auto lock = Restart(kMonday);
    lock->Engage(LockCause::kDailyLoss, kMonday, "RIZ1", -10200);
    lock->Unlock(kMonday, {{"RIZ1", -10250}});
    EXPECT_EQ(lock->Base("RIZ1"), -10250);
    // The second lift replaces the entry for RIZ1 (-5100 becomes -10250) and does not add another
    // beside it.
    ASSERT_EQ(lock->State().rearmed.size(), 1u);
  }
  EXPECT_EQ(Restart(kTuesday)->Base("RIZ1"), 0);
  EXPECT_FALSE(FileThere());
}

TEST_F(DayLockTest, LiftingAKillLockLeavesNothingBehind) {
  const auto lock = Restart(kMonday);
  lock->Engage(LockCause::kKillSwitch, kMonday);
  // With no results to count from, nothing is left to keep for the day, so the file goes at once,
  // unlike after a loss lock.
  lock->Unlock(kMonday, {});
  EXPECT_FALSE(lock->Locked());
  EXPECT_FALSE(FileThere());
  EXPECT_FALSE(Restart(kMonday)->Locked());
}

TEST_F(DayLockTest, TheDaysStartsAreKeptForTheDayAndGoWithIt) {
  {
    const auto lock = Restart(kTuesday);
    // A start is written even with no lock on, which is why the file says lock=none.
    lock->SetStart(kTuesday, "RIZ1", -700);
    EXPECT_EQ(lock->Start("RIZ1"), -700);
    EXPECT_EQ(lock->Start("LKZ1"), 0);
    EXPECT_FALSE(lock->Locked());
  }
  EXPECT_EQ(FileText(), "day=20260505\r\nlock=none\r\nstart=RIZ1 -700\r\n");
  EXPECT_EQ(Restart(kTuesday)->Start("RIZ1"), -700);
  const auto next_day = Restart(20260506);
  EXPECT_EQ(next_day->Start("RIZ1"), 0);
  EXPECT_FALSE(FileThere());
}

TEST_F(DayLockTest, ACloseNotFinishedIsKeptAcrossRestartsAndIntoTheNextDay) {
  using Closing = std::vector<std::pair<std::string, std::int64_t>>;
  {
    const auto lock = Restart(kMonday);
    lock->Engage(LockCause::kKillSwitch, kMonday);
    lock->Closing(kMonday, "RIZ1", true);
    lock->Closing(kMonday, "LKZ1", false);
  }
  // The flag given to Closing() comes back as 1 or 0, and the contracts keep the order they were
  // added in, not the alphabetical one.
  EXPECT_EQ(Restart(kMonday)->State().closing, (Closing{{"RIZ1", 1}, {"LKZ1", 0}}));
  // The new day drops the lock but not the closes: the file stays until both contracts are
  // reported closed.
  const auto next_day = Restart(kTuesday);
  EXPECT_FALSE(next_day->Locked());
  EXPECT_EQ(next_day->State().closing, (Closing{{"RIZ1", 1}, {"LKZ1", 0}}));
  next_day->Closed("RIZ1");
  next_day->Closed("LKZ1");
  EXPECT_FALSE(FileThere());
}

// The file as someone else leaves it while Velkor runs: read again as at start.
struct ChangedLock {
  const char* name;
  std::optional<std::string> text;  // none: deleted
  bool locked;
  LockCause cause;
};

// DayLockTest is already a gtest Test, so only the parameter interface is added; TestWithParam
// would bring in a second Test base.
class ChangedLockFile : public DayLockTest, public ::testing::WithParamInterface<ChangedLock> {};

TEST_P(ChangedLockFile, IsReadAgainAsAtStart) {
  const auto lock = Restart(kMonday);
  lock->Engage(LockCause::kKillSwitch, kMonday);
  EXPECT_FALSE(lock->Refresh(kMonday));  // Velkor's own file is no change
  if (GetParam().text) {
    // The unnamed stream is closed at the end of this statement, so the whole text is on disk
    // before Refresh() looks.
    std::ofstream(path_, std::ios::binary | std::ios::trunc) << *GetParam().text;
  } else {
    std::filesystem::remove(path_);
  }
  EXPECT_TRUE(lock->Refresh(kMonday));
  EXPECT_EQ(lock->Locked(), GetParam().locked);
  EXPECT_EQ(lock->State().cause, GetParam().cause);
  // A change is reported once; after that the file as it now stands is the known one.
  EXPECT_FALSE(lock->Refresh(kMonday));
}

INSTANTIATE_TEST_SUITE_P(
    Table, ChangedLockFile,
    ::testing::Values(
        ChangedLock{"Deleted", std::nullopt, false, LockCause::kNone},
        ChangedLock{"Damaged", "day=2026", true, LockCause::kUnreadable},
        ChangedLock{"ALossLock", "day=20260504\r\nlock=loss\r\ncontract=LKZ1\r\nresult=-9\r\n",
                    true, LockCause::kDailyLoss},
        ChangedLock{"Yesterdays", "day=20260503\r\nlock=kill\r\n", false, LockCause::kNone}),
    [](const auto& info) { return std::string(info.param.name); });

struct DamagedLock {
  const char* name;
  std::string text;
};

class DamagedLockFile : public DayLockTest, public ::testing::WithParamInterface<DamagedLock> {};

// A missing file means no lock, but one that is there and makes no sense locks the day. Lifting it
// must also clear the bad text from disk, or the restart at the end would lock again.
TEST_P(DamagedLockFile, LocksTodayUntilTheTraderLiftsIt) {
  std::ofstream(path_, std::ios::binary) << GetParam().text;
  const auto lock = Restart(kMonday);
  EXPECT_TRUE(lock->Locked());
  EXPECT_EQ(lock->State().cause, LockCause::kUnreadable);
  EXPECT_EQ(LockCauseText(lock->State()), "файл блокировки не читается");
  lock->Unlock(kMonday, {});
  EXPECT_FALSE(Restart(kMonday)->Locked());
}

// One bad line spoils the whole file: UnknownKey has a valid kill lock, yet the cause is
// kUnreadable. Binary gives its length, 3, because a string built from the literal alone would
// stop at the leading zero byte and repeat Empty.
INSTANTIATE_TEST_SUITE_P(
    Table, DamagedLockFile,
    ::testing::Values(DamagedLock{"Empty", ""}, DamagedLock{"Cut", "day=2026050"},
                      DamagedLock{"NoDay", "lock=kill\r\n"},
                      DamagedLock{"UnknownCause", "day=20260504\r\nlock=maybe\r\n"},
                      DamagedLock{"UnknownKey", "day=20260504\r\nlock=kill\r\nsize=3\r\n"},
                      DamagedLock{"BadRearm", "day=20260504\r\nlock=none\r\nrearm=RIZ1 x\r\n"},
                      DamagedLock{"TwoDays", "day=20260504\r\nday=20260505\r\nlock=none\r\n"},
                      DamagedLock{"Binary", std::string("\0\xff\x01", 3)}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(DayLockTest, AnOpeningPressUnderWayGoesBeforeTheLockReturns) {
  const auto lock = Restart(kMonday);
  ASSERT_TRUE(lock->BeginOpening());
  std::atomic<bool> engaged{false};
  // The flag is set only after Engage() returns, so it shows whether the call is still waiting.
  std::thread kill([&] {
    lock->Engage(LockCause::kKillSwitch, kMonday);
    engaged = true;
  });
  // Leaves the thread time to reach the gate. A thread that starts late only leaves the flag
  // false, so a slow machine cannot fail the check below.
  std::this_thread::sleep_for(std::chrono::milliseconds(50));
  EXPECT_FALSE(engaged);  // the press is still being handed on
  // Must come before join(): Engage() waits for this call, and joining first would hang the test.
  lock->EndOpening();
  kill.join();
  EXPECT_TRUE(engaged);
  EXPECT_FALSE(lock->BeginOpening());  // and no opening press passes after it
}

TEST_F(DayLockTest, AFileThatCannotBeWrittenStillLocksAndSaysSo) {
  const auto lock = Restart(kMonday);
  // Made after Restart(), so loading found nothing there. A folder cannot be opened for writing
  // whatever rights the test runs with.
  std::filesystem::create_directories(path_);  // a folder where the file should be
  // True although the write fails: the lock holds in memory, and the failure is told apart through
  // WriteProblem().
  EXPECT_TRUE(lock->Engage(LockCause::kKillSwitch, kMonday));
  EXPECT_TRUE(lock->Locked());
  EXPECT_NE(lock->WriteProblem().find("не удалось записать"), std::string::npos)
      << lock->WriteProblem();
}

}  // namespace
}  // namespace velkor
