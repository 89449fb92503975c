/*
 * Holds the day's trading lock in memory and mirrors it in a small text file of key=value lines,
 * from which Load brings it back. A change is made under mutex_ and raises version_; then Store
 * copies the newest state and writes it under write_mutex_. Where both mutexes are held,
 * write_mutex_ is taken first, so a method must let go of mutex_ before it calls Store. known_
 * holds the file's text as last seen, which lets Refresh notice a change from outside. A file that
 * cannot be understood yields a locked state. BeginOpening and EndOpening bracket an opening
 * press, and Engage waits for those under way.
 */
#include "trading/day_lock.h"

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <fstream>
#include <iterator>

#include "core/error_text.h"
#include "core/filled_text.h"
#include "core/utf8_path.h"
#include "trading/day_lock_messages.h"
#include "trading/file_problem_words.h"
#include "trading/record_fields.h"

namespace velkor {
namespace {

// However long an opening press takes to be handed on, the lock does not wait longer than this.
constexpr std::chrono::seconds kLongestOpening{1};

// These words are the file's format: if one changes, files written with the old word no longer
// parse and come back as kUnreadable.
const char* CauseWord(LockCause cause) {
  switch (cause) {
    case LockCause::kNone:
      return "none";
    case LockCause::kDailyLoss:
      return "loss";
    case LockCause::kKillSwitch:
      return "kill";
    case LockCause::kUnreadable:
      return "unreadable";
  }
  return "none";
}

// Searches through CauseWord, so the spelling lives in one place. A new cause must join this list
// too, or the file written for it would be refused on reading.
std::optional<LockCause> CauseOf(std::string_view word) {
  for (const LockCause cause :
       {LockCause::kNone, LockCause::kDailyLoss, LockCause::kKillSwitch, LockCause::kUnreadable}) {
    if (word == CauseWord(cause)) return cause;
  }
  return std::nullopt;
}

// What stands in for a file that is there but cannot be read: no text Velkor writes.
const std::string kUnreadableFile("\0?", 2);

// The file's text; none when there is no file.
std::optional<std::string> ReadFile(const std::string& path_utf8) {
  std::error_code error;
  const auto path = PathFromUtf8(path_utf8);
  if (!std::filesystem::exists(path, error)) return std::nullopt;
  // A directory of that name, for one, is there but cannot be read as a file.
  if (!std::filesystem::is_regular_file(path, error)) return kUnreadableFile;
  std::ifstream in(path, std::ios::binary);
  std::string text;
  try {
    if (in) text.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
  } catch (const std::exception&) {
    return kUnreadableFile;
  }
  // The stream buffer iterators do not set the stream's state, so a failure seen here comes from
  // opening the file.
  if (!in && !in.eof()) return kUnreadableFile;
  return text;
}

// "RIZ1 -5100": a contract and a number.
std::optional<std::pair<std::string, std::int64_t>> ContractNumber(std::string_view value) {
  const auto blank = value.find(' ');
  if (blank == std::string_view::npos || !IsContractCode(value.substr(0, blank)))
    return std::nullopt;
  const auto number = WholeNumberOf(value.substr(blank + 1));
  if (!number) return std::nullopt;
  // Split at the first blank: "RIZ1 -5100" gives "RIZ1" and -5100.
  return std::make_pair(std::string(value.substr(0, blank)), *number);
}

// The lines of the file: key=value, in any order, each key once (rearm may repeat).
std::optional<DayLockState> Read(std::string_view text) {
  // One bad line rejects the whole file rather than being skipped, so a damaged lock cannot pass
  // for a lighter one.
  DayLockState state;
  bool day_seen = false;
  bool cause_seen = false;
  while (!text.empty()) {
    const auto end = text.find('\n');
    std::string_view line = text.substr(0, end);
    text = end == std::string_view::npos ? std::string_view{} : text.substr(end + 1);
    // FormatDayLock ends lines with \r\n; a file saved with a bare \n reads the same.
    if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
    if (line.empty()) continue;
    const auto equals = line.find('=');
    if (equals == std::string_view::npos) return std::nullopt;
    const std::string_view key = line.substr(0, equals);
    const std::string_view value = line.substr(equals + 1);
    if (key == "day") {
      const auto day = WholeNumberOf(value);
      if (day_seen || !day || *day < 19700101 || *day > 99991231) return std::nullopt;
      // Narrowed only after the range test, so the number fits an int of eight digits.
      state.day = static_cast<int>(*day);
      day_seen = true;
    } else if (key == "lock") {
      const auto cause = CauseOf(value);
      if (cause_seen || !cause) return std::nullopt;
      state.cause = *cause;
      cause_seen = true;
    } else if (key == "contract") {
      if (!state.contract.empty() || !IsContractCode(value)) return std::nullopt;
      state.contract = std::string(value);
    } else if (key == "result") {
      const auto result = WholeNumberOf(value);
      if (!result) return std::nullopt;
      state.result = *result;
    } else if (key == "rearm" || key == "start" || key == "closing") {
      auto entry = ContractNumber(value);
      if (!entry) return std::nullopt;
      (key == "rearm"   ? state.rearmed
       : key == "start" ? state.starts
                        : state.closing)
          .push_back(std::move(*entry));
    } else {
      return std::nullopt;
    }
  }
  // Both keys are required, so an empty file or one cut off before its lock line is refused and
  // not read as unlocked.
  if (!day_seen || !cause_seen) return std::nullopt;
  return state;
}

}  // namespace

int TradingDay(int year, int month, int day) {
  // Year 2000, month 3, day 7 gives 20000307; as numbers, such days sort in calendar order.
  return year * 10000 + month * 100 + day;
}

std::string FormatDayLock(const DayLockState& state) {
  std::string text = "day=" + std::to_string(state.day) + "\r\n";
  text += std::string("lock=") + CauseWord(state.cause) + "\r\n";
  if (!state.contract.empty()) text += "contract=" + state.contract + "\r\n";
  // Written for a daily loss alone; after any other cause the result is not kept in the file.
  if (state.cause == LockCause::kDailyLoss)
    text += "result=" + std::to_string(state.result) + "\r\n";
  for (const auto& [contract, base] : state.rearmed)
    text += "rearm=" + contract + " " + std::to_string(base) + "\r\n";
  for (const auto& [contract, start] : state.starts)
    text += "start=" + contract + " " + std::to_string(start) + "\r\n";
  for (const auto& [contract, kill_all] : state.closing)
    text += "closing=" + contract + " " + std::to_string(kill_all) + "\r\n";
  return text;
}

DayLockState ParseDayLock(std::string_view text, int today) {
  if (auto state = Read(text)) return *state;
  DayLockState damaged;
  // Dated today so that the NewDay call at the end of Load does not lift it at once; it holds
  // until the day changes or Unlock is called.
  damaged.day = today;
  damaged.cause = LockCause::kUnreadable;
  return damaged;
}

std::string LockCauseText(const DayLockState& state) {
  switch (state.cause) {
    case LockCause::kNone:
      return {};
    case LockCause::kDailyLoss:
      return Filled(kCauseLossLimit, {state.contract});
    case LockCause::kKillSwitch:
      return std::string(kCauseKillSwitch);
    case LockCause::kUnreadable:
      return std::string(kCauseLockUnreadable);
  }
  return {};
}

void DayLock::Load(int today) {
  DayLockState state;
  {
    std::lock_guard write(write_mutex_);
    known_ = ReadFile(path_);
    // A file that is there but cannot be read locks as a damaged one does.
    if (known_) state = ParseDayLock(*known_ == kUnreadableFile ? "?" : *known_, today);
  }
  {
    std::lock_guard lock(mutex_);
    state_ = std::move(state);
    // Loading counts as a change as well, so a Store that follows does not take the state for one
    // already written.
    ++version_;
  }
  // A lock of an earlier day is gone; its file goes with it.
  NewDay(today);
}

bool DayLock::Refresh(int today) {
  {
    std::lock_guard write(write_mutex_);
    // Store refreshes known_ after writing, so the program's own writes do not show up here as
    // changes.
    if (ReadFile(path_) == known_) return false;
  }
  // Load takes write_mutex_ itself, which is why the guard above ends first.
  Load(today);
  return true;
}

DayLockState DayLock::State() const {
  std::lock_guard lock(mutex_);
  return state_;
}

bool DayLock::Locked() const {
  std::lock_guard lock(mutex_);
  return state_.Locked();
}

bool DayLock::Engage(LockCause cause, int today, std::string contract, std::int64_t result) {
  {
    std::unique_lock lock(mutex_);
    // The first lock stands: a second cause does not replace its contract or result.
    if (state_.Locked()) return false;
    if (state_.day != today) state_ = {};
    state_.day = today;
    // Set before the wait below: from here on BeginOpening refuses, so openings_ can only fall.
    // The wait releases mutex_, which lets EndOpening in, and after kLongestOpening it goes on
    // regardless.
    state_.cause = cause;
    state_.contract = std::move(contract);
    state_.result = result;
    ++version_;
    // An opening press decided before this moment may be on its way to the library: it goes
    // first, so that what follows the lock comes after it.
    openings_done_.wait_for(lock, kLongestOpening, [this] { return openings_ == 0; });
  }
  Store();
  return true;
}

void DayLock::Unlock(int today, const std::vector<std::pair<std::string, std::int64_t>>& rebased) {
  {
    std::lock_guard lock(mutex_);
    if (!state_.Locked()) return;
    for (const auto& entry : rebased) {
      // The old entry goes before the new one is added, so a contract stands once in the list and
      // Base may return its first match. Contracts not named in `rebased` keep their base.
      std::erase_if(state_.rearmed, [&](const auto& r) { return r.first == entry.first; });
      state_.rearmed.push_back(entry);
    }
    // Starts and unfinished closes are left as they are; unlocking touches neither.
    state_.day = today;
    state_.cause = LockCause::kNone;
    state_.contract.clear();
    state_.result = 0;
    ++version_;
  }
  Store();
}

bool DayLock::NewDay(int today) {
  bool held = false;
  {
    std::lock_guard lock(mutex_);
    // Day 0 marks a state that belongs to no day yet, so there is nothing to end.
    if (state_.day == today || state_.day == 0) return false;
    // Worked out before the state is wiped. Unfinished closes are not part of it: when they alone
    // pass into the new day, the file is rewritten but the answer is false.
    held = state_.Locked() || !state_.rearmed.empty() || !state_.starts.empty();
    // A close not finished goes on into the new day.
    std::vector<std::pair<std::string, std::int64_t>> closing = std::move(state_.closing);
    state_ = {};
    state_.closing = std::move(closing);
    // A state with closes to write needs a real day: with day=0 in the file, Read would refuse it
    // and the next Load would lock trading.
    if (!state_.closing.empty()) state_.day = today;
    ++version_;
    if (!held && state_.closing.empty()) return false;
  }
  Store();
  return held;
}

std::int64_t DayLock::Base(std::string_view contract) const {
  std::lock_guard lock(mutex_);
  for (const auto& [code, base] : state_.rearmed)
    if (code == contract) return base;
  // A contract never rearmed has the base 0, the same as one rearmed at 0.
  return 0;
}

void DayLock::SetStart(int today, const std::string& contract, std::int64_t result) {
  {
    std::lock_guard lock(mutex_);
    if (state_.day != today) state_ = {};
    state_.day = today;
    std::erase_if(state_.starts, [&](const auto& s) { return s.first == contract; });
    state_.starts.emplace_back(contract, result);
    ++version_;
  }
  Store();
}

void DayLock::Closing(int today, const std::string& contract, bool kill_all) {
  {
    std::lock_guard lock(mutex_);
    // The flag is kept as a number so that it shares the "contract number" form of the other
    // lists: closing=RIZ1 1.
    const std::pair<std::string, std::int64_t> entry{contract, kill_all ? 1 : 0};
    // Asking again for the same close changes nothing and does not write the file again.
    if (std::find(state_.closing.begin(), state_.closing.end(), entry) != state_.closing.end())
      return;
    // Gives a dayless state a day before it is written, for the reason given in NewDay. A day
    // already set is kept, so that NewDay can still see it end.
    if (state_.day == 0) state_.day = today;
    // Reached when the contract is new or its flag differs; the later flag replaces the earlier.
    std::erase_if(state_.closing, [&](const auto& c) { return c.first == contract; });
    state_.closing.push_back(entry);
    ++version_;
  }
  Store();
}

void DayLock::Closed(const std::string& contract) {
  {
    std::lock_guard lock(mutex_);
    // Nothing erased means nothing changed, so neither the version nor the file is touched.
    if (std::erase_if(state_.closing, [&](const auto& c) { return c.first == contract; }) == 0)
      return;
    ++version_;
  }
  Store();
}

std::int64_t DayLock::Start(std::string_view contract) const {
  std::lock_guard lock(mutex_);
  for (const auto& [code, start] : state_.starts)
    if (code == contract) return start;
  return 0;
}

bool DayLock::BeginOpening() {
  std::lock_guard lock(mutex_);
  // The test and the count share one hold of mutex_, so a lock cannot fall between them. A caller
  // given true must call EndOpening once, or Engage waits its full time; one given false must not
  // call it.
  if (state_.Locked()) return false;
  ++openings_;
  return true;
}

void DayLock::EndOpening() {
  {
    std::lock_guard lock(mutex_);
    --openings_;
  }
  // Notified after mutex_ is released, so the woken Engage can take it at once.
  openings_done_.notify_all();
}

std::string DayLock::WriteProblem() const {
  std::lock_guard lock(mutex_);
  return write_problem_;
}

void DayLock::Store() {
  // Held through the whole write, so writers take turns and the file ends with the newest state.
  // If changes 7 and 8 are both waiting, the first Store to get here copies version 8, and the
  // other finds 8 already written and leaves.
  std::lock_guard write(write_mutex_);
  DayLockState state;
  std::uint64_t version = 0;
  {
    std::lock_guard lock(mutex_);
    // Copied so that mutex_ is free during the disk work: Locked and BeginOpening do not wait for
    // the file.
    state = state_;
    version = version_;
  }
  // A later change has been written already.
  if (version <= written_version_) return;
  std::string problem;
  const auto path = PathFromUtf8(path_);
  std::error_code error;
  // A state with nothing to keep is shown by having no file. Removing a file that is not there is
  // no error.
  if (!state.Locked() && state.rearmed.empty() && state.starts.empty() && state.closing.empty()) {
    std::filesystem::remove(path, error);
    if (error) problem = Filled(kFileNotRemoved, {path_, FileErrorText(error)});
  } else {
    // A stream gives no reason of its own for a failure. Zeroed first, errno cannot carry over an
    // older error; if it is still 0 after a failure, EIO stands in.
    errno = 0;
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    const std::string text = FormatDayLock(state);
    if (out) out.write(text.data(), static_cast<std::streamsize>(text.size()));
    // Closed by hand because buffered text may reach the disk only now, and a failure in the
    // destructor would go unseen.
    if (out) out.close();
    if (!out) problem = Filled(kFileNotWritten, {path_, FileErrorText(errno ? errno : EIO)});
  }
  // What is there now is Velkor's own: only a change by someone else is read again.
  known_ = ReadFile(path_);
  written_version_ = version;
  std::lock_guard lock(mutex_);
  // An empty text replaces an earlier problem, so WriteProblem speaks of the latest write.
  write_problem_ = problem;
}

}  // namespace velkor
