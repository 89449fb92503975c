#pragma once
// One event as the journal keeps it, and the two ways it is written out: a line of the day's log
// file and a line of the window's journal tab.

#include <cstdint>
#include <string>

#include "journal/journal_time.h"
#include "state/journal.h"

namespace velkor {

struct JournalEntry {
  std::uint64_t number = 0;  // 1, 2, 3 ... in the order the events arrived
  JournalStamp stamp;
  JournalKind kind = JournalKind::kNotice;
  std::string words;
  std::string detail;
};

// The kind in the trader's words: "Отправлено", "Ответ", "Отказ", "Автостоп", "Сообщение".
const char* KindWord(JournalKind kind);

// One line of the log file, without its line end: the time with milliseconds, the kind, the
// words and the detail, separated by tabs. A tab, CR or LF inside a field is written as \t, \r,
// \n and any other control character as \xHH, so one event is always one line; the rest (a
// folder's backslashes too) stands as it is.
std::string LogLine(const JournalEntry& entry);

// The line the journal tab shows: "12:30:05 Отправлено: купить 2 RIZ1 по 150015 ...".
std::string ViewLine(const JournalEntry& entry);

// The whole event for the box under the list, one field a line (CR LF between them).
std::string ViewDetail(const JournalEntry& entry);

}  // namespace velkor
