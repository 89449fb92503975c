#pragma once
// What the tests of the kill switch and the day's watch share: a folder of their own for
// lock.ini (made afresh, removed after), the Monday they run on, a kill switch that looks again
// every 20 ms and sends again 100 ms after a refusal, and the journal printed after a failure.

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <iostream>
#include <string>

#include "support/recording_journal.h"
#include "trading/kill_switch.h"

namespace velkor::testing {

inline constexpr int kMonday = 20260504;
inline constexpr KillSwitchTiming kQuick{
    std::chrono::milliseconds(20), std::chrono::milliseconds(100), std::chrono::milliseconds(200)};

class GuardFolder {
 public:
  explicit GuardFolder(const std::string& prefix)
      : folder_(std::filesystem::temp_directory_path() /
                (prefix + std::to_string(::getpid()) + "-" +
                 ::testing::UnitTest::GetInstance()->current_test_info()->name())) {
    std::filesystem::remove_all(folder_);
    std::filesystem::create_directories(folder_);
  }
  ~GuardFolder() { std::filesystem::remove_all(folder_); }
  GuardFolder(const GuardFolder&) = delete;
  GuardFolder& operator=(const GuardFolder&) = delete;

  std::string LockPath() const { return (folder_ / "lock.ini").string(); }

 private:
  std::filesystem::path folder_;
};

// After a failure: what the journal was told.
inline void PrintJournal(const RecordingJournal& journal) {
  if (!::testing::Test::HasFailure()) return;
  for (const JournalEvent& event : journal.Events())
    std::cout << "  journal: " << event.words << " | " << event.detail << "\n";
}

}  // namespace velkor::testing
