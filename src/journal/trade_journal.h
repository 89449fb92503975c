#pragma once
// The program's journal. Record stamps an event, keeps the latest ones for the window's journal
// tab and hands each to a thread of the journal's own that appends it to the day's log file: no
// caller waits for the disk, and a write that fails costs only that line (the tab says so once,
// and again when writing works anew). Any thread may record.

#include <condition_variable>
#include <cstdint>
#include <deque>
#include <filesystem>
#include <functional>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "journal/daily_log.h"
#include "journal/journal_entry.h"
#include "state/journal.h"

namespace velkor {

class TradeJournal final : public Journal {
 public:
  // How many of the latest entries are kept for the tab.
  static constexpr std::size_t kKeptEntries = 1000;

  // `log_folder`: the folder of the daily files (UTF-8), made when the first line is written.
  explicit TradeJournal(const std::string& log_folder, JournalClock clock = LocalStamp,
                        int keep_days = DailyLog::kKeepDays);
  // Writes what is still waiting, then ends the writing thread.
  ~TradeJournal() override;
  TradeJournal(const TradeJournal&) = delete;
  TradeJournal& operator=(const TradeJournal&) = delete;

  void Record(JournalEvent event) override;

  // The kept entries numbered after `number`, oldest first.
  std::vector<JournalEntry> EntriesAfter(std::uint64_t number);

  // `wake` is called on the recording thread when an entry arrives and no earlier call is still
  // unanswered; EntriesAfter answers it. Set it before other threads record; it must not block.
  void SetWake(std::function<void()> wake);

  // Waits until every line recorded so far has been written or has failed.
  void WaitUntilWritten();

 private:
  // Keeps an entry for the tab and, when `to_file`, for the writer; the caller holds the lock.
  void Keep(JournalEvent event, bool to_file);
  // The wake to call once the lock is released, when one is due; the caller holds the lock.
  std::function<void()> TakeWake();
  void WriteLoop();

  JournalClock clock_;
  DailyLog log_;

  std::mutex mutex_;
  std::condition_variable changed_;
  std::uint64_t last_number_ = 0;
  std::deque<JournalEntry> kept_;
  std::deque<JournalEntry> to_write_;
  std::uint64_t queued_ = 0;   // lines handed to the writer
  std::uint64_t written_ = 0;  // lines the writer is done with
  bool failing_ = false;
  bool stopping_ = false;
  std::function<void()> wake_;
  bool wake_pending_ = false;

  std::thread writer_;
};

}  // namespace velkor
