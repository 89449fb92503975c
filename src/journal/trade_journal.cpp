/*
 * Events pass through one mutex into two queues: a capped one that readers copy from, and an
 * uncapped one that a single writer thread drains to disk. One condition variable serves both the
 * writer, waiting for lines, and callers waiting for the written count to catch up. Wake callbacks
 * are picked under the lock but called after its release, so they may call back into the journal.
 */
#include "journal/trade_journal.h"

#include <utility>

#include "core/utf8_path.h"
#include "journal/log_file_messages.h"

namespace velkor {

TradeJournal::TradeJournal(const std::string& log_folder, JournalClock clock, int keep_days)
    : clock_(std::move(clock)), log_(PathFromUtf8(log_folder), keep_days) {
  writer_ = std::thread([this] { WriteLoop(); });
}

TradeJournal::~TradeJournal() {
  {
    // Set under the lock, so the writer cannot miss it between testing its condition and going to
    // sleep.
    std::lock_guard lock(mutex_);
    stopping_ = true;
  }
  changed_.notify_all();
  writer_.join();
}

void TradeJournal::Keep(JournalEvent event, bool to_file) {
  JournalEntry entry{++last_number_, clock_(), event.kind, std::move(event.words),
                     std::move(event.detail)};
  if (to_file) {
    to_write_.push_back(entry);
    ++queued_;
  }
  kept_.push_back(std::move(entry));
  // With 1000 entries kept, number 1001 pushes out number 1; a copy still queued for the file
  // stays.
  if (kept_.size() > kKeptEntries) kept_.pop_front();
}

std::function<void()> TradeJournal::TakeWake() {
  if (wake_pending_ || !wake_) return {};
  wake_pending_ = true;
  return wake_;
}

void TradeJournal::Record(JournalEvent event) {
  std::function<void()> wake;
  {
    std::lock_guard lock(mutex_);
    Keep(std::move(event), true);
    wake = TakeWake();
  }
  changed_.notify_all();
  if (wake) wake();
}

std::vector<JournalEntry> TradeJournal::EntriesAfter(std::uint64_t number) {
  std::lock_guard lock(mutex_);
  // Cleared under the same lock as the copying, so a later entry raises a new wake.
  wake_pending_ = false;
  std::vector<JournalEntry> entries;
  for (const JournalEntry& entry : kept_) {
    if (entry.number > number) entries.push_back(entry);
  }
  return entries;
}

void TradeJournal::SetWake(std::function<void()> wake) {
  std::lock_guard lock(mutex_);
  wake_ = std::move(wake);
  wake_pending_ = false;
}

void TradeJournal::WaitUntilWritten() {
  std::unique_lock lock(mutex_);
  // A snapshot: lines recorded during the wait do not prolong it.
  const std::uint64_t target = queued_;
  changed_.wait(lock, [&] { return written_ >= target; });
}

void TradeJournal::WriteLoop() {
  std::unique_lock lock(mutex_);
  for (;;) {
    changed_.wait(lock, [this] { return stopping_ || !to_write_.empty(); });
    if (to_write_.empty()) return;  // stopping, and everything is written
    JournalEntry entry = std::move(to_write_.front());
    to_write_.pop_front();
    lock.unlock();
    // Only this thread uses log_, so the slow write runs unlocked and recorders can go on
    // queueing.
    const auto failure = log_.Append(entry);
    lock.lock();
    // Failed lines count too; otherwise WaitUntilWritten would hang after a failure.
    ++written_;
    std::function<void()> wake;
    // Only changes are reported: fail, fail, success gives one notice at the first failure and one
    // at the success.
    if (failure && !failing_) {
      failing_ = true;
      // For the tab only: the file is what fails.
      Keep({kLogNotWritten.kind, std::string(kLogNotWritten.words), *failure}, false);
      wake = TakeWake();
    } else if (!failure && failing_) {
      failing_ = false;
      Keep({kLogWrittenAgain.kind, std::string(kLogWrittenAgain.words),
            std::string(kLogSkippedLines)},
           true);
      wake = TakeWake();
    }
    changed_.notify_all();
    if (wake) {
      lock.unlock();
      wake();
      lock.lock();
    }
  }
}

}  // namespace velkor
