#pragma once
// The automatic exits' words in the trader's journal, each with when it is written. The exits
// build their journal lines only from here (trading/exit_journal.cpp), and the trader's guide
// lists them from here.
//
// Most lines begin with the exit and its contract ("Стоп RIZ1", "Тейк-профит SiZ1"); a "…" stands
// for what the moment gives, filled in the order they stand.

#include <string_view>

#include "state/journal.h"

namespace velkor {

inline constexpr std::string_view kStopName = "Стоп";
inline constexpr std::string_view kTakeName = "Тейк-профит";
inline constexpr std::string_view kBuyWord = "покупка";
inline constexpr std::string_view kSellWord = "продажа";

// A transaction decided and handed on. The first "…" is the exit and its contract, the last what
// the order does ("продажа 2 по 150110"); between them, where the stop's level came from, or why
// the order moves or goes.
inline constexpr std::string_view kOrderWhat = "… … по …";
inline constexpr JournalMessage kExitPlacing{
    JournalKind::kEngine, "…: выставляется…, …",
    "выход выставляет заявку, например «Стоп RIZ1: выставляется от безубытка 150020, продажа 2 "
    "по 150010» (уровень стопа — от безубытка или от трейлинга, если они его сдвинули)"};
inline constexpr JournalMessage kExitMoving{
    JournalKind::kEngine, "…: переносится…, …",
    "выход переносит свою заявку: «за позицией» (позиция выросла), «за рынком» (рынок ушёл за "
    "стоп), «: заявка больше позиции»"};
inline constexpr JournalMessage kExitCancelling{
    JournalKind::kEngine, "…: снимается…",
    "выход снимает свою заявку: «: позиция закрыта», «: позиция развернулась», «: уступает "
    "место стопу», «: лимит убытка»"};
inline constexpr std::string_view kFromBreakeven = " от безубытка …";
inline constexpr std::string_view kFromTrailing = " от трейлинга …";
inline constexpr std::string_view kBecauseFollowing = " за позицией";
inline constexpr std::string_view kBecauseLarger = ": заявка больше позиции";
inline constexpr std::string_view kBecauseFlat = ": позиция закрыта";
inline constexpr std::string_view kBecauseTurned = ": позиция развернулась";
inline constexpr std::string_view kBecauseMakingRoom = ": уступает место стопу";
inline constexpr std::string_view kBecauseHalted = ": лимит убытка";
inline constexpr std::string_view kBecauseRunAway = " за рынком";

inline constexpr JournalMessage kExitNotPassed{
    JournalKind::kRefused, "…: транзакция не передана терминалу (код …), повторяется каждый цикл",
    "библиотека не передала транзакцию выхода; выход повторяет её, пока она не уйдёт"};

// What a notification of the terminal changed.
inline constexpr JournalMessage kPlacingRefused{
    JournalKind::kRefused, "…: терминал не принял заявку",
    "терминал отверг заявку выхода; в подробностях — почему"};
inline constexpr JournalMessage kOrderRefused{
    JournalKind::kRefused, "…: терминал не исполнил транзакцию по заявке …",
    "терминал отверг перенос или снятие заявки выхода; в подробностях — почему"};
inline constexpr JournalMessage kOutcomeUnknown{
    JournalKind::kEngine, "…: ответ терминала не получен, заявка сверяется с таблицей заявок",
    "ответа на транзакцию выхода нет; Velkor ищет заявку в терминале"};
inline constexpr JournalMessage kOrderEnded{JournalKind::kEngine, "…: заявка … завершена",
                                            "заявка выхода исполнена или снята"};
inline constexpr JournalMessage kCancelledByOthers{
    JournalKind::kEngine, "…: заявка … снята не Velkor, до закрытия позиции не выставляется",
    "заявку выхода сняли в терминале; до закрытия позиции выход её не ставит"};
inline constexpr JournalMessage kNumberUnreadable{JournalKind::kEngine,
                                                  "…: в ответе терминала не читается номер заявки",
                                                  "Velkor ищет заявку в таблице заявок терминала"};
inline constexpr JournalMessage kTakenBack{
    JournalKind::kEngine, "…: заявка … всё же появилась в терминале, снова под наблюдением",
    "заявка, которую Velkor счёл пропавшей, нашлась"};
// The last two "…" are the order's side and lots.
inline constexpr JournalMessage kTakenOver{
    JournalKind::kEngine,
    "…: заявка … (… …), оставленная Velkor до перезапуска, взята под наблюдение",
    "заявка выхода прежнего запуска Velkor найдена в терминале и ведётся дальше"};
// The kill switch's cancel of all the account's orders took the exit's order.
inline constexpr JournalMessage kCancelledByKill{
    JournalKind::kEngine, "…: заявка … снята Velkor: аварийное закрытие",
    "аварийное закрытие сняло заявку выхода; выход выключен"};
inline constexpr JournalMessage kNotOurs{
    JournalKind::kRefused,
    "…: заявка … из файла заявок Velkor выставлена не им (другой идентификатор), не взята",
    "заявку с этим номером выставил не Velkor: она остаётся вашей"};

// What the reading of the order table settled about an order without an answer.
inline constexpr JournalMessage kAnswerOverdue{
    JournalKind::kEngine, "…: ответ терминала задерживается, заявка сверяется с таблицей заявок",
    "ответа на транзакцию выхода долго нет; Velkor ищет заявку в терминале"};
inline constexpr JournalMessage kNotActive{JournalKind::kEngine,
                                           "…: заявка … не активна в терминале",
                                           "заявка выхода уже исполнена или снята"};
inline constexpr JournalMessage kNeverShowed{JournalKind::kEngine,
                                             "…: заявка не появилась в терминале",
                                             "заявка выхода так и не появилась в терминале"};
inline constexpr JournalMessage kCancelAgain{JournalKind::kEngine,
                                             "…: заявка … ещё активна, снимается снова",
                                             "снятие не дошло: Velkor снимает заявку ещё раз"};
inline constexpr JournalMessage kMovedAwaitingNumber{
    JournalKind::kEngine, "…: заявка перенесена, ждём номер новой",
    "перенос прошёл, номер новой заявки ещё не известен"};
inline constexpr JournalMessage kMoveLost{
    JournalKind::kEngine, "…: перенос заявки … не дошёл до терминала, заявка остаётся прежней",
    "перенос не дошёл: заявка стоит по прежней цене, выход перенесёт её снова"};
inline constexpr JournalMessage kVanished{
    JournalKind::kEngine,
    "…: заявки … нет ни в таблице заявок, ни в сообщениях квика, она считается снятой",
    "заявку выхода не видно нигде; выход ставит новую, если позиция открыта"};

// The orders an earlier run left, as its file names them.
inline constexpr JournalMessage kOrdersFileDamaged{
    JournalKind::kRefused,
    "Файл заявок Velkor повреждён (…): из него взято заявок …, проверьте заявки в квике",
    "файл `exit_orders.ini` испорчен; взяты только читаемые строки, копия лежит рядом как "
    "`exit_orders.ini.damaged`"};
// What was wrong with the file, in the brackets above; the "…" is how many lines.
inline constexpr std::string_view kOrdersFileUnreadable = "не читается";
inline constexpr std::string_view kOrdersFileLinesUnreadable = "строк не читается: …";
inline constexpr std::string_view kOrdersFileLinesMissing = "не хватает строк";
inline constexpr JournalMessage kOrdersFileRead{
    JournalKind::kEngine, "Заявок, оставленных Velkor, в файле: …, сверяются с квиком",
    "после перезапуска Velkor берёт под наблюдение заявки выходов прежнего запуска"};
// The "…" is what went wrong with the file: "не удалось записать «…»: …" or "не удалось
// удалить «…»: …".
inline constexpr JournalMessage kOrdersFileNotSaved{
    JournalKind::kRefused, "Файл заявок Velkor: …",
    "файл `exit_orders.ini` не записан: после перезапуска Velkor может не узнать заявки выходов, "
    "проверьте их в квике"};
// The "…" after the contract is the order's number with a blank before it, or nothing.
inline constexpr JournalMessage kClaimNotReported{
    JournalKind::kEngine, "…: заявки… из файла заявок Velkor квик не сообщил, она не взята",
    "заявки из файла нет среди заявок дня в терминале"};

// The terminal's memory, the contract and the position the exits count from.
inline constexpr JournalMessage kExitsUnreadable{
    JournalKind::kEngine,
    "Память терминала не читается: автоматические выходы ждут, транзакции не отправляются",
    "выходы ничего не делают, пока терминал не прочтётся"};
inline constexpr JournalMessage kExitsReadableAgain{
    JournalKind::kEngine, "Память терминала читается снова: заявки сверяются с таблицей заявок",
    "выходы продолжают"};
inline constexpr JournalMessage kExitsContractChanged{
    JournalKind::kEngine,
    "Автоматические выходы переходят на …; заявки прежнего контракта остаются под наблюдением",
    "выбран другой контракт"};
// The second "…" is the lots counted with their verb ("1 лот не объясняется", "3 лота не
// объясняются"), the third the price.
inline constexpr JournalMessage kCarriedPriced{
    JournalKind::kEngine,
    "Позиция …: … сделками сессии, выходы считаются от цены входа … (лучшая цена закрытия); "
    "настоящую можно ввести на первой вкладке",
    "позиция перенесена со вчера (или открыта до запуска терминала); введите цену входа, если "
    "она другая"};
inline constexpr const char* kCarriedLotsOne = "лот не объясняется";
inline constexpr const char* kCarriedLotsFew = "лота не объясняются";
inline constexpr const char* kCarriedLotsMany = "лотов не объясняются";

// Each line above, in the order the guide lists them.
inline constexpr const JournalMessage* kExitJournalMessages[] = {
    &kExitPlacing,       &kExitMoving,        &kExitCancelling,      &kExitNotPassed,
    &kPlacingRefused,    &kOrderRefused,      &kOutcomeUnknown,      &kOrderEnded,
    &kCancelledByOthers, &kNumberUnreadable,  &kTakenBack,           &kTakenOver,
    &kCancelledByKill,   &kNotOurs,           &kAnswerOverdue,       &kNotActive,
    &kNeverShowed,       &kCancelAgain,       &kMovedAwaitingNumber, &kMoveLost,
    &kVanished,          &kOrdersFileDamaged, &kOrdersFileRead,      &kOrdersFileNotSaved,
    &kClaimNotReported,  &kExitsUnreadable,   &kExitsReadableAgain,  &kExitsContractChanged,
    &kCarriedPriced};

}  // namespace velkor
