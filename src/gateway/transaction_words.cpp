/*
 * Reads a transaction text back, pair by pair, and phrases its action in Russian.
 * DescribeTransaction first looks up ACTION, then fetches the values that action's wording needs,
 * each by a fresh scan of the text. A missing key gives an empty string, so an incomplete text
 * still gets a description.
 */
#include "gateway/transaction_words.h"

#include <string_view>

namespace velkor {
namespace {

std::string_view Trim(std::string_view s) {
  while (!s.empty() && s.front() == ' ')
    s.remove_prefix(1);
  while (!s.empty() && s.back() == ' ')
    s.remove_suffix(1);
  return s;
}

}  // namespace

std::string TransactionValue(const std::string& text, const std::string& key) {
  std::string_view rest(text);
  while (!rest.empty()) {
    const std::size_t end = rest.find(';');
    // Without a closing ';' end is npos, and substr then takes everything left, so an unterminated
    // last pair is read too.
    const std::string_view pair = rest.substr(0, end);
    const std::size_t equals = pair.find('=');
    if (equals != std::string_view::npos && Trim(pair.substr(0, equals)) == key) {
      // The first matching key wins. Blanks are trimmed from the key but kept in the value.
      return std::string(pair.substr(equals + 1));
    }
    if (end == std::string_view::npos) break;
    rest.remove_prefix(end + 1);
  }
  return {};
}

std::string DescribeTransaction(const std::string& text) {
  const auto value = [&text](const char* key) { return TransactionValue(text, key); };
  const std::string action = value("ACTION");
  std::string words;
  if (action == "NEW_ORDER") {
    // An OPERATION other than "B", or none, is worded as a sale.
    words = (value("OPERATION") == "B" ? "купить " : "продать ") + value("QUANTITY") + " " +
            value("SECCODE") + " по " + value("PRICE");
  } else if (action == "KILL_ORDER") {
    words = "снять заявку " + value("ORDER_KEY");
  } else if (action == "KILL_ALL_FUTURES_ORDERS") {
    words = "снять все заявки по " + value("BASE_CONTRACT");
  } else if (action == "MOVE_ORDERS") {
    words = "передвинуть заявку " + value("FIRST_ORDER_NUMBER") + " на " +
            value("FIRST_ORDER_NEW_PRICE");
    if (value("MODE") == "1") words += ", количество " + value("FIRST_ORDER_NEW_QUANTITY");
  } else {
    words = "действие " + (action.empty() ? std::string("не указано") : action);
  }
  return words + " (транзакция " + value("TRANS_ID") + ")";
}

}  // namespace velkor
