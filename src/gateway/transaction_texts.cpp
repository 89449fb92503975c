/*
 * Builds the texts that place, cancel and move orders. The public functions turn their identifier
 * into text and pass it to one shared builder per action, while the cancel-all text is built
 * directly. Each text is checked before its first pair is written, so a caller gets either a whole
 * text or an empty one. Engine identifiers are made separately, from the time of day and an
 * action, and then passed in.
 */
#include "gateway/transaction_texts.h"

#include <algorithm>
#include <cmath>
#include <initializer_list>
#include <string_view>

#include "core/number_text.h"

namespace velkor {
namespace {

// A value that cannot end its pair early or start another one.
bool IsPlainValue(std::string_view value) {
  // The cast to unsigned matters: where char is signed, the bytes of non-ASCII UTF-8 letters are
  // negative and would count as control characters. An empty value passes.
  return std::none_of(value.begin(), value.end(), [](char c) {
    const auto byte = static_cast<unsigned char>(c);
    return c == ';' || c == '=' || byte < 0x20;
  });
}

bool AllPlain(std::initializer_list<std::string_view> values) {
  return std::all_of(values.begin(), values.end(), IsPlainValue);
}

// The separator goes into every price: it must neither split a pair nor pass for a digit.
bool IsPlainSeparator(char separator) {
  // With '5' as the separator, a price of 1.2 would read as 152, a different but valid number.
  return IsPlainValue(std::string_view(&separator, 1)) && (separator < '0' || separator > '9');
}

bool AllFinite(std::initializer_list<double> numbers) {
  return std::all_of(numbers.begin(), numbers.end(), [](double x) { return std::isfinite(x); });
}

// Works for 0 to 99 only; a larger value would give a character beyond '9'. The callers clamp
// their values first.
std::string TwoDigits(int value) {
  return std::string{static_cast<char>('0' + value / 10), static_cast<char>('0' + value % 10)};
}

// The quantity goes out as given, zero and negative numbers included; only the texts, the
// separator and the price are checked.
std::string NewOrder(const TransactionValues& v, std::string_view id, Side side, double price,
                     std::int32_t quantity) {
  if (!AllPlain({id, v.ClassCode, v.SecCode, v.Account}) || !IsPlainSeparator(v.DecimalSeparator) ||
      !AllFinite({price})) {
    return {};
  }
  std::string text = "TRANS_ID=";
  text += id;
  text += ";ACTION=NEW_ORDER;CLASSCODE=";
  text += v.ClassCode;
  text += ";SECCODE=";
  text += v.SecCode;
  text += ";ACCOUNT=";
  text += v.Account;
  // The side changes nothing but OPERATION, and a value other than Buy is written as a sale.
  text += side == Side::Buy ? ";OPERATION=B;PRICE=" : ";OPERATION=S;PRICE=";
  text += FormatNumber(price, v.DecimalSeparator);
  text += ";QUANTITY=";
  text += std::to_string(quantity);
  text += ";TYPE=L;";
  return text;
}

// The order number is a double and is written by FormatNumber, as prices are, so the separator is
// checked here too.
std::string KillOrder(const TransactionValues& v, std::string_view id, double order_number) {
  if (!AllPlain({id, v.ClassCode, v.SecCode, v.Account}) || !IsPlainSeparator(v.DecimalSeparator) ||
      !AllFinite({order_number})) {
    return {};
  }
  std::string text = "TRANS_ID=";
  text += id;
  text += ";ACTION=KILL_ORDER;ORDER_KEY=";
  text += FormatNumber(order_number, v.DecimalSeparator);
  text += ";CLASSCODE=";
  text += v.ClassCode;
  text += ";SECCODE=";
  text += v.SecCode;
  text += ";ACCOUNT=";
  text += v.Account;
  text += ";TYPE=L;";
  return text;
}

// `mode` is "0" (quantity kept, `quantity_text` "0") or "1" (`quantity_text` the new quantity).
std::string MoveOrders(const TransactionValues& v, const EngineTransactionId& id,
                       std::string_view mode, double order_number, double new_price,
                       std::string_view quantity_text) {
  // The account is not part of this text, so it is not checked. Neither are mode and
  // quantity_text, which the two wrappers below supply as literals or as the digits of an integer;
  // a new caller must keep to that.
  if (!AllPlain({id.text, v.ClassCode, v.SecCode}) || !IsPlainSeparator(v.DecimalSeparator) ||
      !AllFinite({order_number, new_price})) {
    return {};
  }
  std::string text = "TRANS_ID=";
  text += id.text;
  text += ";ACTION=MOVE_ORDERS;CLASSCODE=";
  text += v.ClassCode;
  text += ";SECCODE=";
  text += v.SecCode;
  text += ";MODE=";
  text += mode;
  // The blank after ';' becomes part of the next key for a reader that splits at ';'.
  // TransactionValue trims it, so the key is still found.
  text += "; FIRST_ORDER_NUMBER=";
  text += FormatNumber(order_number, v.DecimalSeparator);
  text += ";FIRST_ORDER_NEW_PRICE=";
  text += FormatNumber(new_price, v.DecimalSeparator);
  text += "; FIRST_ORDER_NEW_QUANTITY=";
  text += quantity_text;
  text += ";";
  return text;
}

}  // namespace

// At 09:05:07 StopPlaced gives the text "0905072" and the value 905072. The same action twice
// within one second gives the same identifier.
EngineTransactionId MakeEngineTransactionId(const platform::TimeOfDay& time, EngineAction action) {
  // Clamping keeps the text at seven characters and the two forms in step: a leap second of 60 is
  // written as 59. The largest value, 2359596, fits easily in 32 bits.
  const int hour = std::clamp(time.hour, 0, 23);
  const int minute = std::clamp(time.minute, 0, 59);
  const int second = std::clamp(time.second, 0, 59);
  const int digit = static_cast<int>(action);
  EngineTransactionId id;
  id.text =
      TwoDigits(hour) + TwoDigits(minute) + TwoDigits(second) + static_cast<char>('0' + digit);
  // Each factor shifts the digits to make room for the next part: 9, 905, 90507, then 905072.
  id.value = static_cast<std::uint32_t>(((hour * 100 + minute) * 100 + second) * 10 + digit);
  return id;
}

std::string NewOrderText(const TransactionValues& values, std::uint32_t hotkey_trans_id, Side side,
                         double price, std::int32_t quantity) {
  return NewOrder(values, std::to_string(hotkey_trans_id), side, price, quantity);
}

std::string NewOrderText(const TransactionValues& values, const EngineTransactionId& id, Side side,
                         double price, std::int32_t quantity) {
  return NewOrder(values, id.text, side, price, quantity);
}

std::string KillOrderText(const TransactionValues& values, std::uint32_t hotkey_trans_id,
                          double order_number) {
  return KillOrder(values, std::to_string(hotkey_trans_id), order_number);
}

std::string KillOrderText(const TransactionValues& values, const EngineTransactionId& id,
                          double order_number) {
  return KillOrder(values, id.text, order_number);
}

// Has no price or order number, so neither the separator nor finiteness is checked. BaseContract
// is checked only here because no other text carries it.
std::string KillAllFuturesOrdersText(const TransactionValues& v) {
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
  return text;
}

std::string MoveOrdersText(const TransactionValues& values, const EngineTransactionId& id,
                           double order_number, double new_price) {
  // Mode "0" and quantity "0" belong together; the overload with a quantity passes "1" and the
  // real number.
  return MoveOrders(values, id, "0", order_number, new_price, "0");
}

std::string MoveOrdersText(const TransactionValues& values, const EngineTransactionId& id,
                           double order_number, double new_price, std::int32_t new_quantity) {
  return MoveOrders(values, id, "1", order_number, new_price, std::to_string(new_quantity));
}

}  // namespace velkor
