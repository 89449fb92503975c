#include "trading/reply_tracking.h"

#include <algorithm>
#include <charconv>

#include "core/trim.h"
#include "trading/exit_transaction_ids.h"

namespace velkor {
namespace {

using What = LedgerChange::What;

// Decimal digits with an optional sign, nothing else.
std::optional<std::int64_t> ReadInteger(std::string_view text) {
  if (!text.empty() && text.front() == '+') text.remove_prefix(1);
  if (text.empty() || text.front() == '+') return std::nullopt;
  std::int64_t value = 0;
  const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
  if (error != std::errc() || end != text.data() + text.size()) return std::nullopt;
  return value;
}

// Removes the text up to and including the first `mark`; nothing when there is none.
std::string_view After(std::string_view text, char mark) {
  const auto at = text.find(mark);
  return at == std::string_view::npos ? text : text.substr(at + 1);
}

LedgerChange Gone(ExitLedger& ledger, ExitOrder& order, What what, std::string message = {}) {
  LedgerChange change{what, order, std::move(message)};
  ledger.Remove(order.key);
  return change;
}

// The order of a placing or move that was given up turned up after all, live: it is an entry
// again, so that it is looked after like any other.
LedgerChange TakeBack(ExitLedger& ledger, ExitOrder order, double number, std::int32_t lots) {
  order.number = number;
  order.lots = std::max(lots, 0);
  order.Settle();
  return {What::kTakenBack, ledger.Add(std::move(order)), {}};
}

// The report names the claimed order's own identifier, one of its kind: a number in the file alone,
// or an identifier alone, proves nothing.
bool ClaimFits(const ExitOrder& order, std::uint32_t trans_id) {
  if (EngineKindOf(trans_id) != order.kind) return false;
  return trans_id == order.trans_id || trans_id == order.made_by;
}

LedgerChange ApplyClaimReport(ExitLedger& ledger, ExitOrder& order, std::uint32_t trans_id,
                              double number, std::int32_t balance, std::int32_t status) {
  if (!ClaimFits(order, trans_id)) return Gone(ledger, order, What::kNotOurs);
  if (status == kOrderLive) {
    order.TakeOver(number, balance, trans_id);
    return {What::kTakenOver, order, {}};
  }
  if (order.move_lots > 0 && number == order.number && status == kOrderCancelled) {
    // The move that was on its way took the old order off: its own order is still to be told.
    order.number = 0;
    return {};
  }
  return Gone(ledger, order, What::kEnded);
}

}  // namespace

ReplyOrderNumber ReadReplyOrderNumber(std::string_view message) {
  std::string_view rest = After(message, ':');
  const auto comma = rest.find(',');
  const std::string_view first =
      TrimControls(comma == std::string_view::npos ? std::string_view() : rest.substr(0, comma));
  const std::optional<std::int64_t> number = ReadInteger(first);
  if (!number) return {std::nullopt, std::string(first)};
  rest = comma == std::string_view::npos ? std::string_view() : rest.substr(comma + 1);
  const std::string_view second = TrimControls(After(rest, ':'));
  if (!ReadInteger(second)) return {std::nullopt, std::string(second)};
  return {number, {}};
}

std::string NotAnIntegerText(std::string_view text) {
  return "«" + std::string(text) + "» — не целое число";
}

LedgerChange ApplyTransactionReply(ExitLedger& ledger, std::int32_t aResult,
                                   std::int32_t aReplyCode, std::uint32_t aTransactionId,
                                   double aOrderNum, std::string_view aMessage) {
  ExitOrder* order = ledger.ByTransaction(aTransactionId);
  // A claimed order's transaction went in an earlier run: only the order's report tells of it.
  if (order != nullptr && order->state == OrderState::kClaimed) return {};
  if (order == nullptr) {
    // A reply of a placing or move that was given up: its order, if it made one, is ours.
    if (aResult != 0 || aReplyCode != kReplyExecuted || aOrderNum == 0 ||
        ledger.ByNumber(aOrderNum) != nullptr)
      return {};
    std::optional<ExitOrder> late = ledger.TakeGivenUp(aTransactionId);
    if (!late) return {};
    return TakeBack(ledger, *late, aOrderNum, late->lots);
  }
  const std::string message(aMessage);
  if (aResult != 0) {
    // The terminal may have carried it out or never seen it: its order table will tell, and
    // meanwhile nothing more is sent about the entry.
    order->overdue = true;
    order->look_up = true;
    return {What::kUnknownOutcome, *order, message};
  }
  if (aReplyCode == kReplyExecuted) {
    if (order->state == OrderState::kCancelling) return Gone(ledger, *order, What::kEnded, message);
    double number = aOrderNum;
    if (number == 0) {
      const ReplyOrderNumber read = ReadReplyOrderNumber(aMessage);
      // The entry keeps waiting; the order's status report completes it.
      if (!read.number) return {What::kUnreadable, *order, NotAnIntegerText(read.not_an_integer)};
      number = static_cast<double>(*read.number);
    }
    order->TakeOrderNumber(number);
    return {What::kConfirmed, *order, message};
  }
  switch (order->state) {
    case OrderState::kPlacing:
      return Gone(ledger, *order, What::kPlacingRefused, message);
    case OrderState::kMoving:
      // The old order was cancelled meanwhile, and not by the move.
      if (order->cancel_seen) return Gone(ledger, *order, What::kCancelledByOthers, message);
      break;
    case OrderState::kCancelling:
    case OrderState::kLive:
    case OrderState::kClaimed:
      break;
  }
  // The order stays as it was. Whether it is still live the order table tells; it is tried
  // again after the back-off if it is.
  order->Settle();
  order->backoff.Failed();
  order->look_up = true;
  return {What::kRefused, *order, message};
}

LedgerChange ApplyOrderStatus(ExitLedger& ledger, std::uint32_t dwTransID, double dNumber,
                              std::int32_t nBalance, std::int32_t nStatus) {
  if (ExitOrder* order = ledger.ByNumber(dNumber)) {
    if (order->state == OrderState::kClaimed)
      return ApplyClaimReport(ledger, *order, dwTransID, dNumber, nBalance, nStatus);
    if (nStatus == kOrderLive) {
      order->Seen();
      order->lots = std::min(order->lots, std::max(nBalance, 0));
      return {What::kConfirmed, *order, {}};
    }
    if (nStatus != kOrderCancelled) return Gone(ledger, *order, What::kEnded);
    switch (order->state) {
      case OrderState::kMoving:
        // A move takes the old order off: its answer tells whether it did.
        order->cancel_seen = true;
        return {What::kNone, *order, {}};
      case OrderState::kCancelling:
        return Gone(ledger, *order, What::kEnded);
      case OrderState::kPlacing:
      case OrderState::kLive:
      case OrderState::kClaimed:
        break;
    }
    return Gone(ledger, *order, What::kCancelledByOthers);
  }
  // An order made by a placing or a move whose answer has not come yet (a cancel makes no
  // order, and a report carries the identifier of the transaction that made its order).
  ExitOrder* order = ledger.ByTransaction(dwTransID);
  if (order != nullptr && order->state == OrderState::kClaimed && dNumber != 0)
    return ApplyClaimReport(ledger, *order, dwTransID, dNumber, nBalance, nStatus);
  if (order == nullptr && dNumber != 0 && nStatus == kOrderLive) {
    if (std::optional<ExitOrder> late = ledger.TakeGivenUp(dwTransID))
      return TakeBack(ledger, *late, dNumber, std::min(late->lots, std::max(nBalance, 0)));
  }
  if (order == nullptr || order->state == OrderState::kCancelling || dNumber == 0) return {};
  order->TakeOrderNumber(dNumber);
  order->lots = std::max(nBalance, 0);
  if (nStatus == kOrderLive) return {What::kConfirmed, *order, {}};
  if (nStatus == kOrderCancelled) return Gone(ledger, *order, What::kCancelledByOthers);
  return Gone(ledger, *order, What::kEnded);
}

LedgerChange ApplyTrade(ExitLedger& ledger, double dONumber, std::int32_t nQty) {
  ExitOrder* order = ledger.ByNumber(dONumber);
  if (order == nullptr) return {};
  order->lots = std::max(order->lots - std::max(nQty, 0), 0);
  return {What::kConfirmed, *order, {}};
}

}  // namespace velkor
