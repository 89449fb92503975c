/*
 * Sorts refusal reasons into unreadable text and requests the market turned down, and words each
 * one for the trader. The transaction executor uses both when it builds a refusing reply: the
 * sorting picks the reply code, the wording fills the message.
 */
#include "practice/market/refusal.h"

namespace velkor::market {

bool IsTextError(RefusalReason reason) {
  // Relies on the order of the enumerators: kUnknownAction (7) is the last text error and
  // kUnknownContract (8) the first market refusal. A new reason must go on the right side of that
  // border, and inserting one shifts the later numbers, which clients receive as ext_error.
  return reason < RefusalReason::kUnknownContract;
}

std::string RefusalMessage(const Refusal& refusal) {
  const std::string& d = refusal.detail;
  switch (refusal.reason) {
    case RefusalReason::kMalformedText:
      return "Неверный формат транзакции";
    case RefusalReason::kTextTooLong:
      return "Слишком длинная транзакция";
    case RefusalReason::kMissingKey:
      return "Не задан параметр " + d;
    case RefusalReason::kDuplicateKey:
      return "Параметр " + d + " задан несколько раз";
    case RefusalReason::kUnsupportedKey:
      return "Параметр " + d + " не поддерживается для этого действия";
    case RefusalReason::kBadValue:
      return "Неверное значение параметра " + d;
    case RefusalReason::kUnknownAction:
      return "Неизвестное действие ACTION";
    case RefusalReason::kUnknownContract:
      return "Неизвестный инструмент";
    case RefusalReason::kLimitOrdersOnly:
      return "Принимаются только лимитные заявки (TYPE=L)";
    case RefusalReason::kNonPositiveQuantity:
      return "Количество должно быть больше нуля";
    case RefusalReason::kQuantityTooLarge:
      return "Количество больше допустимого";
    case RefusalReason::kNonPositivePrice:
      return "Цена должна быть больше нуля";
    case RefusalReason::kPriceOffStep:
      return "Цена не кратна шагу цены " + d;
    case RefusalReason::kPriceOutOfRange:
      return "Цена вне допустимого диапазона";
    case RefusalReason::kUnknownOrder:
      return "Заявка " + d + " не найдена";
    case RefusalReason::kOrderNotActive:
      return "Заявка " + d + " не активна";
    case RefusalReason::kUnsupportedMode:
      return "Неподдерживаемый режим MODE";
    case RefusalReason::kCrossTrade:
      return "Заявка исполнилась бы против собственной заявки";
    case RefusalReason::kPositionLimit:
      return "Превышен лимит позиции";
  }
  // Reached only by a value that matches no enumerator, since each listed reason returns above.
  return "Транзакция отвергнута";
}

}  // namespace velkor::market
