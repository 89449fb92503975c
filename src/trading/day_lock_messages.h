#pragma once
// The journal's words about the day's lock on opening positions, each with when it is written.
// The lock's watch and the window build these lines only from here, and the trader's guide lists
// them from here.

#include <string_view>

#include "core/filled_text.h"
#include "state/journal.h"

namespace velkor {

inline constexpr std::string_view kLockedWords = "Открытие позиций заблокировано до конца дня";
inline constexpr std::string_view kCauseAfter = ": …";
// Why the day is locked, after the colon of the line below and in the window's words of the
// lock; the "…" is the contract whose loss reached the limit.
inline constexpr std::string_view kCauseLossLimit = "лимит убытка …";
inline constexpr std::string_view kCauseKillSwitch = "аварийное закрытие";
inline constexpr std::string_view kCauseLockUnreadable = "файл блокировки не читается";
inline constexpr JournalMessage kLockedAtStart{
    JournalKind::kRisk, Joined<kLockedWords, kCauseAfter>::kText,
    "Velkor запущен, а блокировка этого дня (после лимита убытка или аварийного закрытия) ещё "
    "действует; после двоеточия — причина"};
inline constexpr JournalMessage kLockedForDay{
    JournalKind::kNotice, kLockedWords,
    "лимит убытка дня достигнут или сработало аварийное закрытие: открывающие клавиши не "
    "торгуют до конца дня"};
inline constexpr JournalMessage kLockFileChanged{
    JournalKind::kNotice, "Файл блокировки изменён не Velkor и прочитан заново: …",
    "файл `lock.ini` изменили со стороны; после двоеточия — что в нём теперь"};
// What the changed file now says, after the colon above.
inline constexpr std::string_view kLockFileLocks = "открытие заблокировано (…)";
inline constexpr std::string_view kLockFileFree = "блокировки нет";
inline constexpr JournalMessage kNewDayUnlocked{
    JournalKind::kRisk, "Новый торговый день: блокировка снята",
    "начался новый день: открывать позиции снова можно"};
// One "; лимит убытка … считается от …" follows for each contract whose limit counts anew.
inline constexpr JournalMessage kUnlockedByTrader{
    JournalKind::kRisk, "Блокировка снята трейдером",
    "трейдер снял блокировку на вкладке «Риск» и ответил «Да»; следом — «; лимит убытка … "
    "считается от …» для каждого контракта, чей лимит считается заново"};
inline constexpr std::string_view kLimitCountsFrom = "; лимит убытка … считается от …";
inline constexpr JournalMessage kLockNotWritten{
    JournalKind::kNotice, "Блокировка не записана: …",
    "файл `lock.ini` записать нельзя: после перезапуска Velkor блокировки не увидит"};

// Each line above, in the order the guide lists them.
inline constexpr const JournalMessage* kDayLockMessages[] = {&kLockedAtStart,    &kLockedForDay,
                                                             &kLockFileChanged,  &kNewDayUnlocked,
                                                             &kUnlockedByTrader, &kLockNotWritten};

}  // namespace velkor
