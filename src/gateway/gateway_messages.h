#pragma once
// What the journal says of each transaction: what it does, the terminal's reply,
// or that the library did not pass it on. The window's red lines show the refused ones from the
// same words.

#include <string_view>

#include "state/journal.h"

namespace velkor {

// A transaction handed to the library, in words; each ends with its identifier.
inline constexpr JournalMessage kSentBuy{JournalKind::kSent, "купить … … по … (транзакция …)",
                                         "заявка на покупку: лоты, контракт, цена"};
inline constexpr JournalMessage kSentSell{JournalKind::kSent, "продать … … по … (транзакция …)",
                                          "заявка на продажу: лоты, контракт, цена"};
inline constexpr JournalMessage kSentCancel{JournalKind::kSent, "снять заявку … (транзакция …)",
                                            "снятие одной заявки по её номеру"};
inline constexpr JournalMessage kSentMove{
    JournalKind::kSent, "передвинуть заявку … на … (транзакция …)", "перенос заявки на новую цену"};
inline constexpr JournalMessage kSentMoveResized{
    JournalKind::kSent, "передвинуть заявку … на …, количество … (транзакция …)",
    "перенос заявки на новую цену с новым количеством"};
inline constexpr JournalMessage kSentCancelAll{JournalKind::kSent,
                                               "снять все заявки по … (транзакция …)",
                                               "снятие всех заявок по базовому контракту"};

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
