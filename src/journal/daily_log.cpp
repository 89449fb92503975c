/*
 * Writes journal entries to a file per day and prunes the old ones. Append opens a file when none
 * is open or the entry belongs to another day, then writes and flushes one line. Opening creates
 * the folder, heads a new file and removes expired ones. The day is recorded only after a
 * successful open and cleared on failure, so the next entry tries again. Failures to open or write
 * come back as text.
 */
#include "journal/daily_log.h"

#include <cerrno>
#include <string_view>
#include <system_error>
#include <utility>

#include "core/error_text.h"
#include "velkor_version.h"

namespace velkor {
namespace {

constexpr std::string_view kPrefix = "velkor-";
constexpr std::string_view kSuffix = ".log";
constexpr std::string_view kByteOrderMark = "\xEF\xBB\xBF";

// The day a file of ours is named after, as days since 1970; nothing for any other name.
std::optional<std::int64_t> DayOfFileName(const std::string& name) {
  // The length is checked first, so the eight digit positions read below lie inside the name. A
  // match is 7 + 8 + 4 = 19 characters long.
  if (name.size() != kPrefix.size() + 8 + kSuffix.size() || !name.starts_with(kPrefix) ||
      !name.ends_with(kSuffix)) {
    return std::nullopt;
  }
  int digits[8];
  for (std::size_t i = 0; i < 8; ++i) {
    const char c = name[kPrefix.size() + i];
    if (c < '0' || c > '9') return std::nullopt;
    digits[i] = c - '0';
  }
  const int year = digits[0] * 1000 + digits[1] * 100 + digits[2] * 10 + digits[3];
  const int month = digits[4] * 10 + digits[5];
  const int day = digits[6] * 10 + digits[7];
  if (month < 1 || month > 12 || day < 1 || day > 31) return std::nullopt;
  return DaysFromCivil(year, month, day);
}

std::string Utf8(const std::filesystem::path& path) {
  // In C++20 u8string() returns char8_t text, so the bytes are copied into an ordinary string
  // unchanged.
  const std::u8string name = path.u8string();
  return std::string(reinterpret_cast<const char*>(name.data()), name.size());
}

std::string Why(const std::filesystem::path& path, int error_number) {
  return Utf8(path) + ": " + FileErrorText(error_number);
}

std::string Why(const std::filesystem::path& path, const std::error_code& error) {
  return Utf8(path) + ": " + FileErrorText(error);
}

}  // namespace

DailyLog::DailyLog(std::filesystem::path folder, int keep_days)
    : folder_(std::move(folder)), keep_days_(keep_days) {}

std::filesystem::path DailyLog::FileOf(const JournalStamp& stamp) const {
  return folder_ / (std::string(kPrefix) + StampDay(stamp) + std::string(kSuffix));
}

std::optional<std::string> DailyLog::Open(const JournalStamp& stamp) {
  file_.close();
  // close() sets the fail flag when no file was open, so the flags are cleared after it.
  file_.clear();
  day_.clear();
  std::error_code error;
  std::filesystem::create_directories(folder_, error);
  if (error) return Why(folder_, error);
  const std::filesystem::path path = FileOf(stamp);
  std::error_code size_error;
  // Must come before the open, which creates a missing file. A missing or empty file counts as
  // fresh; reopening a day's file that has content adds no second heading.
  const auto size = std::filesystem::file_size(path, size_error);
  const bool fresh = size_error || size == 0;
  // Cleared so that an older error is not reported as this one. A stream need not set errno, hence
  // the fallback code below.
  errno = 0;
  // Binary mode keeps Windows from turning the LF of each "\r\n" into another CR LF.
  file_.open(path, std::ios::binary | std::ios::app);
  if (!file_) {
    const int code = errno;
    file_.clear();
    return Why(path, code ? code : EACCES);
  }
  // A day's file begins with the program that wrote it.
  if (fresh) file_ << kByteOrderMark << kNameAndVersion << "\r\n";
  day_ = StampDay(stamp);
  RemoveOldFiles(stamp);
  return std::nullopt;
}

void DailyLog::RemoveOldFiles(const JournalStamp& today) const {
  // Day numbers make the subtraction work across months. With 30 days kept, on 31 March 2024 the
  // oldest kept file is that of 1 March, and 29 February goes.
  const std::int64_t oldest_kept = DaysFromCivil(today.year, today.month, today.day) - keep_days_;
  std::error_code error;
  std::filesystem::directory_iterator it(folder_, error);
  // Pruning is best effort: its errors are dropped and never keep an entry from being logged.
  if (error) return;
  for (; it != std::filesystem::directory_iterator(); it.increment(error)) {
    if (error) return;
    const std::u8string name = it->path().filename().u8string();
    const auto day =
        DayOfFileName(std::string(reinterpret_cast<const char*>(name.data()), name.size()));
    std::error_code ignored;
    if (day && *day < oldest_kept && it->is_regular_file(ignored)) {
      std::filesystem::remove(it->path(), ignored);
    }
  }
}

std::optional<std::string> DailyLog::Append(const JournalEntry& entry) {
  // The entry's own stamp decides, not the clock, so the first entry after midnight switches
  // files.
  if (!file_.is_open() || day_ != StampDay(entry.stamp)) {
    if (auto failure = Open(entry.stamp)) return failure;
  }
  errno = 0;
  file_ << LogLine(entry) << "\r\n";
  // Pushes the line out of the stream's buffer, so that the test below sees a failed write of this
  // very line.
  file_.flush();
  if (file_) return std::nullopt;
  // Saved before close(), which may change errno.
  const int code = errno;
  const std::filesystem::path path = FileOf(entry.stamp);
  file_.close();
  file_.clear();
  day_.clear();
  return Why(path, code ? code : EIO);
}

}  // namespace velkor
