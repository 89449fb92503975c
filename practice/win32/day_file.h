#pragma once
// The file in the terminal's folder that keeps the exchange's state of the day (the text of
// market_day.h), so that a terminal started again gets its orders, trades and positions back,
// as a real one gets them from its server. Replaced as a whole at each change: a terminal killed
// while writing leaves the day before the change.

#include <optional>
#include <string>

namespace velkor::practice {

inline constexpr const wchar_t* kDayFileName = L"practice.day";

bool WriteDayFile(const std::wstring& folder, const std::string& text);
// Nothing when there is no file, or it cannot be read.
std::optional<std::string> ReadDayFile(const std::wstring& folder);

}  // namespace velkor::practice
