#pragma once
// The journal's files: one a day, velkor-YYYYMMDD.log, appended to and flushed line by line, in
// UTF-8 (a byte-order mark starts each file, so that Notepad reads it as such), with CR LF line
// ends. When a day's file is first opened, the files of days more than `keep_days` before it are
// removed; no other file of the folder is touched.

#include <filesystem>
#include <fstream>
#include <optional>
#include <string>

#include "journal/journal_entry.h"

namespace velkor {

class DailyLog {
 public:
  static constexpr int kKeepDays = 30;

  explicit DailyLog(std::filesystem::path folder, int keep_days = kKeepDays);

  // Appends the entry to its day's file; on failure, why (in Russian). A failure closes the
  // file, so the next line tries it again.
  std::optional<std::string> Append(const JournalEntry& entry);

  // The file of a day.
  std::filesystem::path FileOf(const JournalStamp& stamp) const;

 private:
  std::optional<std::string> Open(const JournalStamp& stamp);
  void RemoveOldFiles(const JournalStamp& today) const;

  std::filesystem::path folder_;
  int keep_days_;
  std::string day_;  // the day of the open file, empty while none is open
  std::ofstream file_;
};

}  // namespace velkor
