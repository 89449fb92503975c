#pragma once
// What went wrong with a file Velkor keeps beside itself (the exits' orders, the day's lock), as
// the journal and the window say it after their own words. The first "…" is the file's path, the
// second the system's reason.

#include <string_view>

namespace velkor {

inline constexpr std::string_view kFileNotRemoved = "не удалось удалить «…»: …";
inline constexpr std::string_view kFileNotWritten = "не удалось записать «…»: …";

}  // namespace velkor
