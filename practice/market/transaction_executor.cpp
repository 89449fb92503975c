/*
 * Parses a transaction text, picks a handler by its ACTION and lets that handler check keys, read
 * fields into a request and call the market. Field readers report a problem by throwing, so
 * handlers read straight through and the market is called only after every field has passed. A
 * refusal returned by the market is thrown the same way, and a single catch at the entry point
 * turns both kinds into a reply. On success the reply comes first and the market's events follow
 * it.
 */
#include "practice/market/transaction_executor.h"

#include <algorithm>
#include <array>
#include <limits>
#include <string>
#include <string_view>
#include <utility>

#include "core/number_text.h"
#include "practice/market/number_reading.h"
#include "practice/market/transaction_text.h"

namespace velkor::market {
namespace {

// Thrown inside this file only, by the readers of single fields, and caught by
// ExecuteTransaction, which turns it into the refusing reply.
struct Refused {
  Refusal refusal;
};

// Being noreturn lets the value readers below end a switch branch in a refusal without returning a
// dummy value.
[[noreturn]] void Refuse(RefusalReason reason, std::string detail = {}) {
  throw Refused{{reason, std::move(detail)}};
}

// The keys each action may carry; anything else could ask for something this market would not do.
template <std::size_t N>
void AllowOnly(const TransactionText& text, const std::array<std::string_view, N>& keys) {
  // The first unlisted key met in the fields is the one named. Handlers run this before reading
  // anything, so an unsupported key is reported ahead of a missing or bad value.
  for (const TransactionField& field : text.fields)
    if (std::find(keys.begin(), keys.end(), field.key) == keys.end())
      Refuse(RefusalReason::kUnsupportedKey, std::string(field.key));
}

// A key that must be there with a value.
std::string_view Required(const TransactionText& text, std::string_view key) {
  const auto value = text.Find(key);
  if (!value || value->empty()) Refuse(RefusalReason::kMissingKey, std::string(key));
  return *value;
}

// An absent key and a key with an empty value look the same to the caller: both give an empty
// view.
std::string_view Optional(const TransactionText& text, std::string_view key) {
  return text.Find(key).value_or(std::string_view{});
}

int RequiredContract(const Market& market, const TransactionText& text) {
  const auto contract = market.FindContract(Required(text, "CLASSCODE"), Required(text, "SECCODE"));
  if (!contract) Refuse(RefusalReason::kUnknownContract);
  return *contract;
}

// Only the form and the magnitude are checked here: "0" and "-5" are returned as they stand and
// travel on in the request.
std::int64_t ReadQuantity(const TransactionText& text, std::string_view key) {
  const std::string_view value = Required(text, key);
  const NumberReading reading = ReadWholeNumber(value);
  switch (reading.error) {
    case NumberError::kNone:
      return reading.value;
    case NumberError::kOutOfRange:
      // An out-of-range reading carries value 0, so the sign has to come from the text:
      // "-2000000000000000" is refused as not positive, the same digits without the minus as too
      // large. front() is valid because Required rejects an empty value.
      Refuse(value.front() == '-' ? RefusalReason::kNonPositiveQuantity
                                  : RefusalReason::kQuantityTooLarge);
    default:
      Refuse(RefusalReason::kBadValue, std::string(key));
  }
}

std::int64_t ReadPrice(const Market& market, int contract, const TransactionText& text,
                       std::string_view key) {
  const std::string_view value = Required(text, key);
  // `contract` must be an index that FindContract returned, as it is used here without a bounds
  // check.
  const Contract& listing = market.Contracts()[static_cast<std::size_t>(contract)];
  const NumberReading reading = ReadScaledPrice(value, listing.decimals);
  switch (reading.error) {
    case NumberError::kNone:
      return reading.value;
    case NumberError::kOutOfRange:
      Refuse(value.front() == '-' ? RefusalReason::kNonPositivePrice
                                  : RefusalReason::kPriceOutOfRange);
    case NumberError::kTooFine:
      // Covers only digits below the last decimal place, such as "1.005" with two decimals. A
      // price that fits the decimals but is no multiple of the step is returned normally.
      Refuse(RefusalReason::kPriceOffStep,
             FormatScaledPrice(listing.price_step, listing.Scale(), '.'));
    default:
      Refuse(RefusalReason::kBadValue, std::string(key));
  }
}

std::uint64_t ReadOrderNumber(const TransactionText& text, std::string_view key) {
  const NumberReading reading = ReadWholeNumber(Required(text, key));
  if (reading.error == NumberError::kMalformed) Refuse(RefusalReason::kBadValue, std::string(key));
  // A number no order can have is an order the market does not know.
  if (reading.error != NumberError::kNone || reading.value <= 0)
    Refuse(RefusalReason::kUnknownOrder, std::string(Required(text, key)));
  return static_cast<std::uint64_t>(reading.value);
}

// "<what>. Номер заявки: <number>, номер транзакции: <id>": the order number stands between the
// first ':' and the ',' after it, and a whole number follows the next ':', the form a client reads
// the order number from when a reply carries none. `what` holds no ':'.
std::string Done(std::string_view what, std::uint64_t order_number, std::uint32_t trans_id) {
  // For order 17 and transaction 5, "Заявка снята" becomes "Заявка снята. Номер заявки: 17, номер
  // транзакции: 5".
  return std::string(what) + ". Номер заявки: " + std::to_string(order_number) +
         ", номер транзакции: " + std::to_string(trans_id);
}

Notifications Carried(const Outcome& outcome, std::uint32_t trans_id, std::string message) {
  // Callers build the success message before this check, so for a refused outcome it is simply
  // dropped, along with any events.
  if (outcome.refusal) throw Refused{*outcome.refusal};
  Notifications out;
  // The reply must be pushed before the events, because the client expects it ahead of the order
  // and trade notifications. The order number becomes a double, which is exact up to 2^53.
  out.push_back(Reply{0, 0, kReplyExecuted, trans_id, static_cast<double>(outcome.order_number),
                      std::move(message)});
  out.insert(out.end(), outcome.events.begin(), outcome.events.end());
  return out;
}

Notifications NewOrder(Market& market, const TransactionText& text, std::uint32_t trans_id) {
  AllowOnly(text,
            std::array<std::string_view, 9>{"TRANS_ID", "ACTION", "CLASSCODE", "SECCODE", "ACCOUNT",
                                            "OPERATION", "PRICE", "QUANTITY", "TYPE"});
  NewOrderRequest request;
  request.trans_id = trans_id;
  request.contract = RequiredContract(market, text);
  request.account = std::string(Required(text, "ACCOUNT"));
  const std::string_view operation = Required(text, "OPERATION");
  if (operation != "B" && operation != "S") Refuse(RefusalReason::kBadValue, "OPERATION");
  request.is_sell = operation == "S";
  const std::string_view type = Optional(text, "TYPE");
  // TYPE may be left out or empty; a limit order is then assumed.
  if (!type.empty() && type != "L") Refuse(RefusalReason::kLimitOrdersOnly);
  request.quantity = ReadQuantity(text, "QUANTITY");
  // The contract has to be resolved by now, since its decimals set the scale: with two decimals
  // "101.5" becomes 10150.
  request.price = ReadPrice(market, request.contract, text, "PRICE");
  const Outcome outcome = market.PlaceOrder(request);
  return Carried(outcome, trans_id,
                 Done("Заявка зарегистрирована", outcome.order_number, trans_id));
}

Notifications KillOrder(Market& market, const TransactionText& text, std::uint32_t trans_id) {
  AllowOnly(text, std::array<std::string_view, 7>{"TRANS_ID", "ACTION", "ORDER_KEY", "CLASSCODE",
                                                  "SECCODE", "ACCOUNT", "TYPE"});
  KillOrderRequest request;
  request.contract = RequiredContract(market, text);
  request.number = ReadOrderNumber(text, "ORDER_KEY");
  request.account = std::string(Optional(text, "ACCOUNT"));
  const Outcome outcome = market.KillOrder(request);
  return Carried(outcome, trans_id, Done("Заявка снята", outcome.order_number, trans_id));
}

Notifications KillAllOrders(Market& market, const TransactionText& text, std::uint32_t trans_id) {
  AllowOnly(text, std::array<std::string_view, 6>{"TRANS_ID", "ACTION", "CLASSCODE", "SECCODE",
                                                  "ACCOUNT", "BASE_CONTRACT"});
  KillAllRequest request;
  request.class_code = std::string(Required(text, "CLASSCODE"));
  // Without a SECCODE, request.contract keeps its default and no single contract is looked up.
  if (const std::string_view sec_code = Optional(text, "SECCODE"); !sec_code.empty()) {
    request.contract = market.FindContract(request.class_code, sec_code);
    if (!request.contract) Refuse(RefusalReason::kUnknownContract);
  }
  request.base_contract = std::string(Optional(text, "BASE_CONTRACT"));
  // A base contract must occur on at least one listed contract of the same class; otherwise the
  // request is refused instead of reporting zero cancelled orders.
  if (!request.base_contract.empty() &&
      std::none_of(market.Contracts().begin(), market.Contracts().end(), [&](const Contract& c) {
        return c.class_code == request.class_code && c.base_contract == request.base_contract;
      }))
    Refuse(RefusalReason::kUnknownContract);
  request.account = std::string(Optional(text, "ACCOUNT"));
  const Outcome outcome = market.KillAllOrders(request);
  // No single order stands for this action, so the message carries 0 as its order number and the
  // count goes into the text before the first ':', for example "снято 3. Номер заявки: 0".
  return Carried(
      outcome, trans_id,
      Done("Снятие заявок выполнено, снято " + std::to_string(outcome.cancelled), 0, trans_id));
}

Notifications MoveOrders(Market& market, const TransactionText& text, std::uint32_t trans_id) {
  AllowOnly(text, std::array<std::string_view, 8>{
                      "TRANS_ID", "ACTION", "CLASSCODE", "SECCODE", "MODE", "FIRST_ORDER_NUMBER",
                      "FIRST_ORDER_NEW_PRICE", "FIRST_ORDER_NEW_QUANTITY"});
  MoveOrderRequest request;
  request.trans_id = trans_id;
  request.contract = RequiredContract(market, text);
  const NumberReading mode = ReadWholeNumber(Required(text, "MODE"));
  if (mode.error == NumberError::kMalformed) Refuse(RefusalReason::kBadValue, "MODE");
  // "2" or a number beyond the readable range is an unsupported mode, while "x" was already
  // refused as a bad value.
  if (mode.error != NumberError::kNone || (mode.value != 0 && mode.value != 1))
    Refuse(RefusalReason::kUnsupportedMode);
  request.number = ReadOrderNumber(text, "FIRST_ORDER_NUMBER");
  request.new_price = ReadPrice(market, request.contract, text, "FIRST_ORDER_NEW_PRICE");
  if (mode.value == 1) {
    request.new_quantity = ReadQuantity(text, "FIRST_ORDER_NEW_QUANTITY");
  } else if (text.Find("FIRST_ORDER_NEW_QUANTITY")) {
    // The result is discarded; the call is there for its refusals, so a malformed quantity still
    // stops the move in mode 0.
    ReadQuantity(text, "FIRST_ORDER_NEW_QUANTITY");  // must read, but the balance stays
  }
  const Outcome outcome = market.MoveOrder(request);
  return Carried(outcome, trans_id, Done("Заявка перемещена", outcome.order_number, trans_id));
}

}  // namespace

Notifications ExecuteTransaction(Market& market, std::string_view text) {
  const TransactionText parsed = SplitTransactionText(text);
  std::uint32_t trans_id = 0;
  try {
    // The identifier is echoed whenever it can be read, even from a text refused for another
    // fault.
    if (const auto id = parsed.Find("TRANS_ID")) {
      // An identifier must fit 32 unsigned bits, so "-1" and "4294967296" are refused. If the
      // split already found a fault, that fault is reported instead and the reply's identifier
      // stays 0.
      const NumberReading reading = ReadWholeNumber(*id);
      if (reading.error == NumberError::kNone && reading.value >= 0 &&
          reading.value <= std::numeric_limits<std::uint32_t>::max())
        trans_id = static_cast<std::uint32_t>(reading.value);
      else if (!parsed.refusal)
        Refuse(RefusalReason::kBadValue, "TRANS_ID");
    }
    if (parsed.refusal) throw Refused{*parsed.refusal};
    // Only an absent key can fail here: an empty TRANS_ID does not read as a number and was
    // refused above as a bad value.
    Required(parsed, "TRANS_ID");
    const std::string_view action = Required(parsed, "ACTION");
    // Handlers are called inside the try block so that their refusals reach the catch below with
    // the identifier already read.
    if (action == "NEW_ORDER") return NewOrder(market, parsed, trans_id);
    if (action == "KILL_ORDER") return KillOrder(market, parsed, trans_id);
    if (action == "KILL_ALL_FUTURES_ORDERS") return KillAllOrders(market, parsed, trans_id);
    if (action == "MOVE_ORDERS") return MoveOrders(market, parsed, trans_id);
    Refuse(RefusalReason::kUnknownAction);
  } catch (const Refused& refused) {
    const RefusalReason reason = refused.refusal.reason;
    // The reason's number goes out as ext_error. For instance, a bad value gives 6 with
    // kReplyInvalid, and a price off the step gives 13 with kReplyRefused.
    return {Reply{0, static_cast<std::int32_t>(reason),
                  IsTextError(reason) ? kReplyInvalid : kReplyRefused, trans_id, 0,
                  RefusalMessage(refused.refusal)}};
  }
}

}  // namespace velkor::market
