/*
 * Builds the texts of the terminal's transactions, runs of KEY=value pairs split by semicolons,
 * and returns each with its words for the journal and its id. The public overloads turn the id
 * into text or pick the mode and pass the work to one internal builder per action; the kill-all
 * text is built in place. A builder first checks the values that could break the pairs and returns
 * an empty Transaction when one fails, so no half-built text leaves it. Nothing is sent or
 * remembered here.
 */
#include "gateway/transaction_texts.h"

#include <algorithm>
#include <cmath>
#include <initializer_list>
#include <string_view>
#include <utility>

#include "core/filled_text.h"
#include "core/number_text.h"
#include "gateway/gateway_messages.h"

namespace velkor {
namespace {

// A value that cannot end its pair early or start another one.
bool IsPlainValue(std::string_view value) {
  // An empty value passes, since only forbidden bytes are looked for.
  return std::none_of(value.begin(), value.end(), [](char c) {
    // The cast keeps UTF-8 bytes of 0x80 and above out of the control range: as a signed char they
    // would be negative and fail the 0x20 test.
    const auto byte = static_cast<unsigned char>(c);
    return c == ';' || c == '=' || byte < 0x20;
  });
}

bool AllPlain(std::initializer_list<std::string_view> values) {
  return std::all_of(values.begin(), values.end(), IsPlainValue);
}

// The separator goes into every price: it must neither split a pair nor pass for a digit.
bool IsPlainSeparator(char separator) {
  return IsPlainValue(std::string_view(&separator, 1)) && (separator < '0' || separator > '9');
}

bool AllFinite(std::initializer_list<double> numbers) {
  // Refuses NaN and both infinities, which have no digits to put into a pair.
  return std::all_of(numbers.begin(), numbers.end(), [](double x) { return std::isfinite(x); });
}

// Needs a value from 0 to 99: 7 gives "07" and 42 gives "42", while 100 would give a character
// that is no digit.
std::string TwoDigits(int value) {
  return std::string{static_cast<char>('0' + value / 10), static_cast<char>('0' + value % 10)};
}

Transaction NewOrder(const TransactionValues& v, std::string_view id, Side side, double price,
                     std::int32_t quantity) {
  if (!AllPlain({id, v.ClassCode, v.SecCode, v.Account}) || !IsPlainSeparator(v.DecimalSeparator) ||
      !AllFinite({price})) {
    return {};
  }
  // Formatted once and used twice, so the journal's words show the same price as the transaction.
  const std::string price_text = FormatNumber(price, v.DecimalSeparator);
  std::string text = "TRANS_ID=";
  text += id;
  text += ";ACTION=NEW_ORDER;CLASSCODE=";
  text += v.ClassCode;
  text += ";SECCODE=";
  text += v.SecCode;
  text += ";ACCOUNT=";
  text += v.Account;
  text += side == Side::Buy ? ";OPERATION=B;PRICE=" : ";OPERATION=S;PRICE=";
  text += price_text;
  text += ";QUANTITY=";
  text += std::to_string(quantity);
  text += ";TYPE=L;";
  std::string words = Filled((side == Side::Buy ? kSentBuy : kSentSell).words,
                             {std::to_string(quantity), v.SecCode, price_text, id});
  // The copy of the id is needed: the view may point into a temporary string of the calling
  // overload, which is gone once that returns.
  return {std::move(text), std::move(words), std::string(id)};
}

Transaction KillOrder(const TransactionValues& v, std::string_view id, double order_number) {
  // The separator is checked although no price is sent, because the order number is a double and
  // is formatted with it too.
  if (!AllPlain({id, v.ClassCode, v.SecCode, v.Account}) || !IsPlainSeparator(v.DecimalSeparator) ||
      !AllFinite({order_number})) {
    return {};
  }
  const std::string number_text = FormatNumber(order_number, v.DecimalSeparator);
  std::string text = "TRANS_ID=";
  text += id;
  text += ";ACTION=KILL_ORDER;ORDER_KEY=";
  text += number_text;
  text += ";CLASSCODE=";
  text += v.ClassCode;
  text += ";SECCODE=";
  text += v.SecCode;
  text += ";ACCOUNT=";
  text += v.Account;
  text += ";TYPE=L;";
  return {std::move(text), Filled(kSentCancel.words, {number_text, id}), std::string(id)};
}

// `mode` is "0" (quantity kept, `quantity_text` "0") or "1" (`quantity_text` the new quantity).
Transaction MoveOrders(const TransactionValues& v, const EngineTransactionId& id,
                       std::string_view mode, double order_number, double new_price,
                       std::string_view quantity_text) {
  // The account is not checked because this text does not carry it. The mode and the quantity text
  // are not either: they come from literals or std::to_string in the two callers below.
  if (!AllPlain({id.text, v.ClassCode, v.SecCode}) || !IsPlainSeparator(v.DecimalSeparator) ||
      !AllFinite({order_number, new_price})) {
    return {};
  }
  const std::string number_text = FormatNumber(order_number, v.DecimalSeparator);
  const std::string price_text = FormatNumber(new_price, v.DecimalSeparator);
  std::string text = "TRANS_ID=";
  text += id.text;
  text += ";ACTION=MOVE_ORDERS;CLASSCODE=";
  text += v.ClassCode;
  text += ";SECCODE=";
  text += v.SecCode;
  text += ";MODE=";
  text += mode;
  text += "; FIRST_ORDER_NUMBER=";
  text += number_text;
  text += ";FIRST_ORDER_NEW_PRICE=";
  text += price_text;
  text += "; FIRST_ORDER_NEW_QUANTITY=";
  text += quantity_text;
  text += ";";
  // Only a move that changes the quantity names it in the words; the "0" sent with the other mode
  // is left out.
  std::string words = mode == "1" ? Filled(kSentMoveResized.words,
                                           {number_text, price_text, quantity_text, id.text})
                                  : Filled(kSentMove.words, {number_text, price_text, id.text});
  return {std::move(text), std::move(words), id.text};
}

}  // namespace

// The id is the time as HHMMSS plus one digit for the action, which must lie in 0 to 9. At
// 09:05:07 with action 3 the text is "0905073" and the value 905073, so the two differ by the
// leading zero before ten o'clock. The same action within the same second gives the same id.
EngineTransactionId MakeEngineTransactionId(const platform::TimeOfDay& time, EngineAction action) {
  // Clamping keeps each part at two digits, as TwoDigits needs; a second of 60 becomes 59.
  const int hour = std::clamp(time.hour, 0, 23);
  const int minute = std::clamp(time.minute, 0, 59);
  const int second = std::clamp(time.second, 0, 59);
  const int digit = static_cast<int>(action);
  EngineTransactionId id;
  id.text =
      TwoDigits(hour) + TwoDigits(minute) + TwoDigits(second) + static_cast<char>('0' + digit);
  // The largest result, 2359599 at 23:59:59 with digit 9, fits an int with room to spare.
  id.value = static_cast<std::uint32_t>(((hour * 100 + minute) * 100 + second) * 10 + digit);
  return id;
}

Transaction NewOrderText(const TransactionValues& values, std::uint32_t hotkey_trans_id, Side side,
                         double price, std::int32_t quantity) {
  return NewOrder(values, std::to_string(hotkey_trans_id), side, price, quantity);
}

Transaction NewOrderText(const TransactionValues& values, const EngineTransactionId& id, Side side,
                         double price, std::int32_t quantity) {
  return NewOrder(values, id.text, side, price, quantity);
}

Transaction KillOrderText(const TransactionValues& values, std::uint32_t hotkey_trans_id,
                          double order_number) {
  return KillOrder(values, std::to_string(hotkey_trans_id), order_number);
}

Transaction KillOrderText(const TransactionValues& values, const EngineTransactionId& id,
                          double order_number) {
  return KillOrder(values, id.text, order_number);
}

// Every call carries the same constant id, so replies to two of these cannot be told apart by it.
// There is no number to format, hence no separator check.
Transaction KillAllFuturesOrdersText(const TransactionValues& v) {
  if (!AllPlain({v.ClassCode, v.SecCode, v.Account, v.BaseContract})) return {};
  std::string text = "TRANS_ID=" + std::to_string(kKillAllTransId);
  text += ";ACTION=KILL_ALL_FUTURES_ORDERS;CLASSCODE=";
  text += v.ClassCode;
  text += ";SECCODE=";
  text += v.SecCode;
  text += ";ACCOUNT=";
  text += v.Account;
  text += ";BASE_CONTRACT=";
  text += v.BaseContract;
  text += ";";
  const std::string id = std::to_string(kKillAllTransId);
  return {std::move(text), Filled(kSentCancelAll.words, {v.BaseContract, id}), id};
}

Transaction MoveOrdersText(const TransactionValues& values, const EngineTransactionId& id,
                           double order_number, double new_price) {
  return MoveOrders(values, id, "0", order_number, new_price, "0");
}

Transaction MoveOrdersText(const TransactionValues& values, const EngineTransactionId& id,
                           double order_number, double new_price, std::int32_t new_quantity) {
  // The temporary quantity string lives until MoveOrders returns, and by then its characters have
  // been copied into the text.
  return MoveOrders(values, id, "1", order_number, new_price, std::to_string(new_quantity));
}

}  // namespace velkor
