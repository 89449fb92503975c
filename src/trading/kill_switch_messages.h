#pragma once
// The kill switch's own journal lines, beside its red lines (trading/risk_messages.h), each with
// when it is written. The kill switch builds these lines only from here, and the trader's guide
// lists them from here.

#include <string_view>

#include "state/journal.h"

namespace velkor {

// The kill switch's name in its lines; another contract's follows with its code after a blank.
inline constexpr std::string_view kKillName = "Аварийное закрытие";

inline constexpr JournalMessage kKillNothingChosen{
    JournalKind::kRisk, "Аварийное закрытие: инструмент не выбран, снимать и закрывать нечего",
    "аварийное закрытие сработало, а контракт не выбран: Velkor ничего не снимает и не закрывает"};
// The "…" is the kill switch's name, with the contract's code if it is not the chosen one.
inline constexpr JournalMessage kKillTakenUp{
    JournalKind::kRisk, "… не было завершено до перезапуска: продолжаю",
    "Velkor запущен, а аварийное закрытие (или закрытие по лимиту убытка) прежнего запуска не "
    "доведено до конца: Velkor доделывает его"};
inline constexpr JournalMessage kKillCancelAllAgain{
    JournalKind::kRisk, "Аварийное закрытие: повторяю снятие всех заявок по …",
    "снятие всех заявок счёта по базовому контракту не подтвердилось: Velkor отправил его снова"};
inline constexpr JournalMessage kKillCancelsAgain{
    JournalKind::kRisk, "Аварийное закрытие: повторяю снятие заявок Velkor по …",
    "заявки Velkor по контракту ещё живы: Velkor снимает их снова"};
inline constexpr JournalMessage kKillCloseAgain{
    JournalKind::kRisk, "Аварийное закрытие: повторяю закрытие позиции …",
    "позиция ещё открыта: Velkor отправил новую заявку на закрытие"};
// The "…" is the kill switch's name, as above.
inline constexpr JournalMessage kKillStoppedByTrader{
    JournalKind::kRisk, "… прекращено: трейдер снял блокировку",
    "трейдер снял блокировку, пока аварийное закрытие шло: Velkor больше не снимает заявки и не "
    "закрывает позицию"};

// Each line above, in the order the guide lists them.
inline constexpr const JournalMessage* kKillSwitchMessages[] = {
    &kKillNothingChosen, &kKillTakenUp,    &kKillCancelAllAgain,
    &kKillCancelsAgain,  &kKillCloseAgain, &kKillStoppedByTrader};

}  // namespace velkor
