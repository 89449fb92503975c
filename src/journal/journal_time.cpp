/*
 * Takes the local time as a stamp, writes stamps as fixed-width text and turns dates into day
 * numbers. The text forms serve for showing times and naming days; the day numbers let dates be
 * compared and subtracted across months and years.
 */
#include "journal/journal_time.h"

#include <chrono>
#include <cstdio>
#include <ctime>

namespace velkor {
namespace {

// The remainder keeps the result within the four-byte buffer, even for a negative value such as
// -99.
std::string TwoDigits(int value) {
  char text[4];
  std::snprintf(text, sizeof text, "%02d", value % 100);
  return text;
}

}  // namespace

JournalStamp LocalStamp() {
  const auto now = std::chrono::system_clock::now();
  // Seconds and milliseconds come from one clock reading; a second reading could already fall in
  // the next second.
  const std::time_t seconds = std::chrono::system_clock::to_time_t(now);
  const auto millis =
      std::chrono::duration_cast<std::chrono::milliseconds>(now.time_since_epoch()).count() % 1000;
  std::tm local{};
#ifdef _WIN32
  localtime_s(&local, &seconds);
#else
  localtime_r(&seconds, &local);
#endif
  // std::tm counts years from 1900 and months from 0.
  return JournalStamp{local.tm_year + 1900,    local.tm_mon + 1, local.tm_mday,
                      local.tm_hour,           local.tm_min,     local.tm_sec,
                      static_cast<int>(millis)};
}

std::string StampTime(const JournalStamp& s) {
  return TwoDigits(s.hour) + ":" + TwoDigits(s.minute) + ":" + TwoDigits(s.second);
}

std::string StampTimeMs(const JournalStamp& s) {
  char millis[8];
  std::snprintf(millis, sizeof millis, ".%03d", s.millisecond % 1000);
  return StampTime(s) + millis;
}

std::string StampDay(const JournalStamp& s) {
  char text[16];
  // The padding gives eight digits: 5 March 2024 is "20240305".
  std::snprintf(text, sizeof text, "%04d%02d%02d", s.year % 10000, s.month % 100, s.day % 100);
  return text;
}

std::int64_t DaysFromCivil(int year, int month, int day) {
  // Howard Hinnant's days_from_civil: years counted from March, so February's length does not
  // matter until the very end of a year.
  const std::int64_t y = static_cast<std::int64_t>(year) - (month <= 2 ? 1 : 0);
  // Division truncates toward zero, so negative years are shifted first: -1 belongs to era -1, not
  // 0.
  const std::int64_t era = (y >= 0 ? y : y - 399) / 400;
  const std::int64_t year_of_era = y - era * 400;
  // Month lengths from March on: April starts at day 31, May at 61.
  const std::int64_t day_of_year = (153 * (month + (month > 2 ? -3 : 9)) + 2) / 5 + day - 1;
  const std::int64_t day_of_era =
      year_of_era * 365 + year_of_era / 4 - year_of_era / 100 + day_of_year;
  // An era of 400 years has 146097 days. For 1 January 1970 the sum is 584388 + 135080 = 719468,
  // which gives day 0.
  return era * 146097 + day_of_era - 719468;
}

}  // namespace velkor
