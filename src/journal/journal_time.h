#pragma once
// The local date and time the journal stamps its lines with, and the day arithmetic that names
// its daily files and finds the ones old enough to go.

#include <cstdint>
#include <functional>
#include <string>

namespace velkor {

struct JournalStamp {
  int year = 1970;
  int month = 1;  // 1 to 12
  int day = 1;    // 1 to 31
  int hour = 0;
  int minute = 0;
  int second = 0;
  int millisecond = 0;
};

// Where the journal takes the time from: the local clock in the program, a fixed one in tests.
using JournalClock = std::function<JournalStamp()>;

// The local date and time now.
JournalStamp LocalStamp();

// "HH:MM:SS" and "HH:MM:SS.mmm".
std::string StampTime(const JournalStamp& stamp);
std::string StampTimeMs(const JournalStamp& stamp);
// "YYYYMMDD", the day a daily file is named after.
std::string StampDay(const JournalStamp& stamp);

// The number of days from 1970-01-01 to the date (negative before it), for any valid date of
// the proleptic Gregorian calendar.
std::int64_t DaysFromCivil(int year, int month, int day);

}  // namespace velkor
