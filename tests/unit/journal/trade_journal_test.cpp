// The journal as the program uses it: events from several threads at once, each once and whole
// in the tab's entries and in the file, in one order; the window woken once per batch; and a
// file that cannot be written said once in the tab, never in the way of a caller.

#include "journal/trade_journal.h"

#include <gtest/gtest.h>

#include <atomic>
#include <map>
#include <mutex>
#include <thread>

#include "unit/journal/journal_test_folder.h"

namespace velkor {
namespace {

using testing::JournalFolder;

JournalStamp Day(int day) {
  return {2026, 5, day, 12, 0, 0, 0};
}

// A clock the test moves on.
struct TestClock {
  std::mutex mutex;
  JournalStamp now = Day(4);
  JournalClock Clock() {
    return [this] {
      std::lock_guard lock(mutex);
      return now;
    };
  }
  void Set(JournalStamp stamp) {
    std::lock_guard lock(mutex);
    now = stamp;
  }
};

TEST(TradeJournalTest, EventsFromSeveralThreadsArriveOnceWholeAndInOneOrder) {
  JournalFolder folder;
  TestClock clock;
  constexpr int kThreads = 6;
  constexpr int kEach = 150;  // within what the tab keeps
  {
    TradeJournal journal(folder.Logs().string(), clock.Clock());
    std::vector<std::thread> threads;
    for (int t = 0; t < kThreads; ++t) {
      threads.emplace_back([&journal, t] {
        for (int i = 0; i < kEach; ++i)
          journal.Record(
              {JournalKind::kEngine, "поток " + std::to_string(t), std::to_string(i) + "\nхвост"});
      });
    }
    for (auto& thread : threads)
      thread.join();
    const auto entries = journal.EntriesAfter(0);
    ASSERT_EQ(entries.size(), static_cast<std::size_t>(kThreads * kEach));
    std::map<std::string, int> next;  // each thread's events come in its own order
    for (std::size_t i = 0; i < entries.size(); ++i) {
      EXPECT_EQ(entries[i].number, i + 1);
      int& expected = next[entries[i].words];
      EXPECT_EQ(entries[i].detail, std::to_string(expected) + "\nхвост");
      ++expected;
    }
  }
  // Written out whole by the time the journal is gone, in the same order.
  const auto lines = JournalFolder::LinesOf(folder.Logs() / "velkor-20260504.log");
  ASSERT_EQ(lines.size(), static_cast<std::size_t>(kThreads * kEach));
  std::map<std::string, int> next;
  for (const std::string& line : lines) {
    const auto words = line.find("\tпоток ");
    ASSERT_NE(words, std::string::npos) << line;
    const auto detail = line.find('\t', words + 1);
    const std::string thread = line.substr(words + 1, detail - words - 1);
    EXPECT_EQ(line.substr(detail + 1), std::to_string(next[thread]++) + "\\nхвост");
  }
}

TEST(TradeJournalTest, TheWindowIsWokenOnceUntilItTakesTheEntries) {
  JournalFolder folder;
  TestClock clock;
  TradeJournal journal(folder.Logs().string(), clock.Clock());
  std::atomic<int> wakes{0};
  journal.SetWake([&] { ++wakes; });
  journal.Record({JournalKind::kNotice, "a", ""});
  journal.Record({JournalKind::kNotice, "b", ""});
  EXPECT_EQ(wakes.load(), 1);
  EXPECT_EQ(journal.EntriesAfter(0).size(), 2u);
  journal.Record({JournalKind::kNotice, "c", ""});
  EXPECT_EQ(wakes.load(), 2);
  const auto fresh = journal.EntriesAfter(2);
  ASSERT_EQ(fresh.size(), 1u);
  EXPECT_EQ(fresh[0].words, "c");
}

TEST(TradeJournalTest, ADayChangeStartsTheNextDaysFile) {
  JournalFolder folder;
  TestClock clock;
  {
    TradeJournal journal(folder.Logs().string(), clock.Clock());
    journal.Record({JournalKind::kSent, "до полуночи", ""});
    journal.WaitUntilWritten();
    clock.Set(Day(5));
    journal.Record({JournalKind::kSent, "после полуночи", ""});
  }
  EXPECT_EQ(JournalFolder::LinesOf(folder.Logs() / "velkor-20260504.log").size(), 1u);
  const auto next = JournalFolder::LinesOf(folder.Logs() / "velkor-20260505.log");
  ASSERT_EQ(next.size(), 1u);
  EXPECT_NE(next[0].find("после полуночи"), std::string::npos);
}

TEST(TradeJournalTest, AFileThatCannotBeWrittenIsSaidOnceAndAgainWhenItWorks) {
  JournalFolder folder;
  TestClock clock;
  std::ofstream(folder.Logs()) << "a file where the folder should be";
  TradeJournal journal(folder.Logs().string(), clock.Clock());
  for (int i = 0; i < 3; ++i)
    journal.Record({JournalKind::kSent, "купить " + std::to_string(i), ""});
  journal.WaitUntilWritten();
  auto entries = journal.EntriesAfter(0);
  int notices = 0;
  for (const auto& entry : entries)
    notices += entry.words == "Журнал не записывается в файл" ? 1 : 0;
  EXPECT_EQ(notices, 1);
  EXPECT_EQ(entries.size(), 4u);  // the three events are all kept for the tab

  std::filesystem::remove(folder.Logs());
  journal.Record({JournalKind::kSent, "продать", ""});
  journal.WaitUntilWritten();
  entries = journal.EntriesAfter(4);
  ASSERT_EQ(entries.size(), 2u);
  EXPECT_EQ(entries[1].words, "Журнал снова записывается в файл");
}

TEST(TradeJournalTest, TheTabKeepsTheLatestEntriesOnly) {
  JournalFolder folder;
  TestClock clock;
  TradeJournal journal(folder.Logs().string(), clock.Clock());
  for (std::size_t i = 0; i < TradeJournal::kKeptEntries + 5; ++i)
    journal.Record({JournalKind::kNotice, std::to_string(i), ""});
  const auto entries = journal.EntriesAfter(0);
  ASSERT_EQ(entries.size(), TradeJournal::kKeptEntries);
  EXPECT_EQ(entries.front().number, 6u);
}

}  // namespace
}  // namespace velkor
