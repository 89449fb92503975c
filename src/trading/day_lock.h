#pragma once
// The lock on opening and adding to positions, for the rest of a trading day: set by the kill
// switch or by the day's loss limit, lifted by the trader (with a confirmation) or by the next
// day. It lives in a small file of its own beside the program, written the moment it changes,
// so that it survives a restart or a crash on the same day; the settings file is written only on
// "Сохранить" and at exit, and only from the window.
//
// The file also keeps, for each contract whose loss lock the trader lifted that day, the result
// its limit counts from again; and, once a running Velkor has seen the day turn, the result each
// contract stood at then, which the new day's result counts from (the terminal keeps the trades
// of the day before until it is restarted). A file that cannot be read is taken as a lock: the
// safe side. A file changed, damaged or deleted while Velkor runs is read again as at start. The
// closes the kill switch and the loss limit have not finished are kept there too, so that a
// restart takes them up again.
//
// Any thread. Opening presses pass a gate: once Engage returns, no opening transaction that was
// decided before the lock is still on its way to the library.

#include <condition_variable>
#include <cstdint>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace velkor {

enum class LockCause : std::uint8_t {
  kNone,
  kDailyLoss,
  kKillSwitch,
  kUnreadable,  // the file was there but could not be read
};

struct DayLockState {
  int day = 0;  // YYYYMMDD of the trading day it belongs to; 0: none
  LockCause cause = LockCause::kNone;
  std::string contract;     // whose loss locked
  std::int64_t result = 0;  // that contract's day's result then
  // Contracts whose loss lock was lifted, and the result each limit counts from again.
  std::vector<std::pair<std::string, std::int64_t>> rearmed;
  // Contracts and the result (counted over every trade the terminal holds) at which the day
  // began for them.
  std::vector<std::pair<std::string, std::int64_t>> starts;
  // Contracts whose close by the kill switch (1) or by the loss limit (0) has not finished: a
  // restart takes it up again, and so does the next day.
  std::vector<std::pair<std::string, std::int64_t>> closing;

  bool Locked() const { return cause != LockCause::kNone; }
  bool operator==(const DayLockState&) const = default;
};

// The file's text, and the state it gives. Text that cannot be read gives a lock of `today`.
std::string FormatDayLock(const DayLockState& state);
DayLockState ParseDayLock(std::string_view text, int today);

// The day as the lock counts it: YYYYMMDD of the local date.
int TradingDay(int year, int month, int day);

// Why the lock holds, in the trader's words: "лимит убытка RIZ1", "аварийное закрытие", ...
std::string LockCauseText(const DayLockState& state);

class DayLock {
 public:
  explicit DayLock(std::string path) : path_(std::move(path)) {}

  // Reads the file. A lock of an earlier day is gone (and so is its file).
  void Load(int today);
  // Reads the file again when it is no longer what Velkor last wrote or read (changed, damaged
  // or deleted by someone else), as at start: true when it did.
  bool Refresh(int today);
  DayLockState State() const;
  bool Locked() const;

  // Locks for `today`; false when it was locked already. The file is written before it returns,
  // and any opening press that passed the gate before is handed on.
  bool Engage(LockCause cause, int today, std::string contract = {}, std::int64_t result = 0);
  // The trader lifts the lock; each contract of `rebased` counts its loss limit again from the
  // day's result given for it.
  void Unlock(int today, const std::vector<std::pair<std::string, std::int64_t>>& rebased);
  // A new trading day: true when a lock or a count of an earlier day went.
  bool NewDay(int today);
  // The result the contract's loss limit counts from today.
  std::int64_t Base(std::string_view contract) const;
  // The day began for the contract at `result` (over every trade the terminal holds); Start
  // gives it back, 0 when the day began with the terminal's session.
  void SetStart(int today, const std::string& contract, std::int64_t result);
  std::int64_t Start(std::string_view contract) const;
  // The contract's close has begun (`kill_all`: the kill switch's), or has ended.
  void Closing(int today, const std::string& contract, bool kill_all);
  void Closed(const std::string& contract);

  // The gate of opening presses, right around their send: false (and nothing to end) when
  // locked.
  bool BeginOpening();
  void EndOpening();

  // The last failure to write the file, in the trader's words; empty after a write that worked.
  std::string WriteProblem() const;

 private:
  // Writes the state as it is now (or removes the file when it holds nothing); called with the
  // state's lock free.
  void Store();

  const std::string path_;
  mutable std::mutex mutex_;
  std::condition_variable openings_done_;
  DayLockState state_;
  int openings_ = 0;
  std::string write_problem_;
  // One write at a time, so that an older state never lands after a newer one.
  std::mutex write_mutex_;
  std::uint64_t version_ = 0;
  std::uint64_t written_version_ = 0;
  // The file as Velkor last wrote or read it; none while there is none.
  std::optional<std::string> known_;
};

}  // namespace velkor
