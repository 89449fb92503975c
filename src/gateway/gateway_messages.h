#pragma once
// What the trading library's wrapper tells the journal of each transaction: the terminal's reply,
// or that the library did not pass it on. The window's red lines show the refused ones from the
// same words.

#include <string_view>

#include "state/journal.h"

namespace velkor {

// The words of a reply, with the transaction's number and the terminal's code; a reply whose
// result is not a success also names the result.
inline constexpr std::string_view kReplyWords = "транзакция …: код …";
inline constexpr std::string_view kReplyFailedWords = "транзакция …: код …, результат …";
inline constexpr std::string_view kNotPassedWords = "транзакция … не передана терминалу: код …";

inline constexpr JournalMessage kReplyCarriedOut{
    JournalKind::kReply, kReplyWords,
    "терминал исполнил транзакцию (код 3); в подробностях — его сообщение"};
inline constexpr JournalMessage kReplyRefused{
    JournalKind::kRefused, kReplyWords,
    "терминал отверг транзакцию (код не 3); в подробностях — почему"};
inline constexpr JournalMessage kReplyFailed{
    JournalKind::kRefused, kReplyFailedWords,
    "транзакция не дошла до исполнения (связь с сервером, библиотека); в подробностях — почему"};
inline constexpr JournalMessage kNotPassed{
    JournalKind::kRefused, kNotPassedWords,
    "библиотека не передала транзакцию терминалу; в подробностях — её сообщение"};

// The library's own message where Velkor has none from it.
inline constexpr std::string_view kLibraryNotLoaded = "Не загружена библиотека TRANS2QUIK.DLL";
inline constexpr std::string_view kInfoExeMissing = "Не задан путь к info.exe";

}  // namespace velkor
