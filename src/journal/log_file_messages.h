#pragma once
// The journal's words about its own day's file, each with when it is written.

#include <string_view>

#include "state/journal.h"

namespace velkor {

inline constexpr JournalMessage kLogNotWritten{
    JournalKind::kNotice, "Журнал не записывается в файл",
    "файл журнала записать нельзя; торговля идёт, журнал на вкладке полный"};
inline constexpr JournalMessage kLogWrittenAgain{
    JournalKind::kNotice, "Журнал снова записывается в файл",
    "запись в файл восстановилась; пропущенные строки есть только на вкладке"};
// The detail of the line above.
inline constexpr std::string_view kLogSkippedLines =
    "строки, не записанные до этого, есть только на вкладке";

inline constexpr const JournalMessage* kLogFileMessages[] = {&kLogNotWritten, &kLogWrittenAgain};

}  // namespace velkor
