// The daily files: one line an event however its texts look, a file a day, the files of more
// than 30 days before removed and nothing else, and a write that fails said and tried again.

#include "journal/daily_log.h"

#include <gtest/gtest.h>

#include <set>

#include "unit/journal/journal_test_folder.h"

namespace velkor {
namespace {

using testing::JournalFolder;

// An entry with a fixed time and kind, so that tests vary just the date and the texts. The
// single-digit hour and the 42 milliseconds show the zero padding: 09:05:07.042.
JournalEntry At(int year, int month, int day, std::string words, std::string detail = "") {
  JournalEntry entry;
  entry.stamp = {year, month, day, 9, 5, 7, 42};
  entry.kind = JournalKind::kSent;
  entry.words = std::move(words);
  entry.detail = std::move(detail);
  return entry;
}

TEST(JournalLineTest, OneEventIsOneLineWhateverItsTextsHold) {
  struct Case {
    std::string words, detail, line;
  };
  // Tabs separate the fields and CR LF ends the line, so those characters inside a text are
  // written as escapes, and other control bytes as \x with two hex digits. A backslash stays as it
  // is, which keeps paths readable. The explicit length 4 is needed because the string would
  // otherwise end at its zero byte.
  const Case cases[] = {
      {"купить 1", "TRANS_ID=1;", "09:05:07.042\tОтправлено\tкупить 1\tTRANS_ID=1;"},
      {"a\tb", "c\r\nd", "09:05:07.042\tОтправлено\ta\\tb\tc\\r\\nd"},
      {"C:\\QUIK", std::string("x\0y\x1b", 4), "09:05:07.042\tОтправлено\tC:\\QUIK\tx\\x00y\\x1B"},
  };
  for (const Case& k : cases)
    EXPECT_EQ(LogLine(At(2026, 1, 2, k.words, k.detail)), k.line);
}

TEST(DailyLogTest, EachDayHasItsFileAppendedToNeverRewritten) {
  JournalFolder folder;
  {
    // Append returns a reason on failure and nothing on success. The block closes this log before
    // a second one opens the same folder.
    DailyLog log(folder.Logs());
    EXPECT_FALSE(log.Append(At(2026, 12, 31, "first")));
    EXPECT_FALSE(log.Append(At(2026, 12, 31, "second")));
    EXPECT_FALSE(log.Append(At(2027, 1, 1, "next day")));
  }
  // A later run adds to the day's file.
  DailyLog later(folder.Logs());
  EXPECT_FALSE(later.Append(At(2027, 1, 1, "after a restart")));
  const auto day1 = JournalFolder::LinesOf(folder.Logs() / "velkor-20261231.log");
  const auto day2 = JournalFolder::LinesOf(folder.Logs() / "velkor-20270101.log");
  ASSERT_EQ(day1.size(), 2u);
  EXPECT_EQ(day1[1], "09:05:07.042\tОтправлено\tsecond\t");
  // LinesOf strips one program line, so a count of two also shows that reopening the file did not
  // write that line again.
  ASSERT_EQ(day2.size(), 2u);
  EXPECT_NE(day2[1].find("after a restart"), std::string::npos);
}

TEST(DailyLogTest, FilesOfMoreThanThirtyDaysAgoGoAndNothingElse) {
  JournalFolder folder;
  std::filesystem::create_directories(folder.Logs());
  const std::set<std::string> old = {"velkor-20240208.log", "velkor-20231231.log"};
  // The files are all created just now, so their age can come only from the date in the name,
  // counted back from the entry's date. From 9 February to 10 March 2024 is 20 + 10 = 30 days,
  // still kept; 8 February makes 31.
  const std::set<std::string> kept = {
      "velkor-20240209.log",  // 30 days before 2024-03-10, over a leap February
      "velkor-20240229.log", "velkor-20240310.log",
      "velkor-20240101.txt",  // not one of ours
      "velkor-2024010.log",  "notes.txt",           "velkor-20241399.log"};
  for (const auto& name : old)
    std::ofstream(folder.Logs() / name) << "x";
  for (const auto& name : kept)
    std::ofstream(folder.Logs() / name) << "x";
  DailyLog log(folder.Logs());
  EXPECT_FALSE(log.Append(At(2024, 3, 10, "today")));
  std::set<std::string> left;
  for (const auto& entry : std::filesystem::directory_iterator(folder.Logs()))
    left.insert(entry.path().filename().string());
  // Comparing whole sets catches a file wrongly removed as well as one left behind; today's file
  // is already in the kept set.
  EXPECT_EQ(left, kept);
}

TEST(DailyLogTest, AWriteThatFailsSaysWhyAndTheNextLineTriesAgain) {
  JournalFolder folder;
  std::filesystem::create_directories(folder.Logs());
  const auto file = folder.Logs() / "velkor-20260102.log";
  std::filesystem::create_symlink("/dev/full", file);  // every write there fails: disk full
  DailyLog log(folder.Logs());
  const auto failure = log.Append(At(2026, 1, 2, "lost"));
  ASSERT_TRUE(failure.has_value());
  EXPECT_NE(failure->find("диск заполнен"), std::string::npos) << *failure;
  // Removes the link, not the device, so the same log object can create an ordinary file at that
  // path.
  std::filesystem::remove(file);
  EXPECT_FALSE(log.Append(At(2026, 1, 2, "kept")));
  const auto lines = JournalFolder::LinesOf(file);
  // One line after the program line: the entry that failed is not written later.
  ASSERT_EQ(lines.size(), 1u);
  EXPECT_NE(lines[0].find("kept"), std::string::npos);
}

}  // namespace
}  // namespace velkor
