#pragma once
// The fixed lines of the layout finder's report, as the message box and the command line show
// it; a "…" stands for what the search gives, filled in the order they stand. The window's table
// of message boxes lists them with when they show and what to do.

#include <string_view>

namespace velkor {

// The build and how its tables are walked ("block", "pointers" or "не найден").
inline constexpr std::string_view kReportHeading = "Раскладка сборки …, обход таблиц …:";
// The seconds, with a decimal comma, and the terminal's memory read so many times.
inline constexpr std::string_view kReportTook = "Поиск занял … с, обращений к памяти квика: ….";
// Why nothing is proposed.
inline constexpr std::string_view kReportNotFound = "Раскладка не найдена: ….";
// The line the finder would write follows on the next line.
inline constexpr std::string_view kReportLine = "Строка для layouts.ini:";

}  // namespace velkor
