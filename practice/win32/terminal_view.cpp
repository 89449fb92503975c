/*
 * Builds the Russian text that shows a TerminalView: one status line, and a page for one contract
 * with its quotes, book, positions, live orders and trades. Both functions work from the view
 * alone, so they need no access to the running market. The lists in the view cover all contracts,
 * and the page picks its own entries by contract index.
 */
#include "practice/win32/terminal_view.h"

#include "core/number_text.h"

namespace velkor::practice {
namespace {

// A std::string and not a literal, so that "text" + kEol compiles as a concatenation.
const std::string kEol = "\r\n";

// Prices are whole numbers in the contract's own scale, so a price must be formatted with the
// contract it belongs to.
std::string Price(std::int64_t scaled, const market::Contract& contract) {
  return FormatScaledPrice(scaled, contract.Scale(), '.');
}

std::string Pad(std::string text, std::size_t width, bool right) {
  // Widths count characters, and the texts here are ASCII but for the account codes.
  std::size_t chars = 0;
  // Skips UTF-8 continuation bytes, those of the form 10xxxxxx: "цена" is 8 bytes but 4
  // characters, so a width of 12 adds 8 spaces.
  for (const char c : text)
    if ((static_cast<unsigned char>(c) & 0xC0) != 0x80) ++chars;
  // Text that is too long is not cut: a wide number pushes its row out of line but stays readable
  // in full.
  if (chars >= width) return text;
  const std::string fill(width - chars, ' ');
  return right ? fill + text : text + fill;
}

}  // namespace

std::string FormatStatusLine(const TerminalView& v) {
  // Layout number 0 is shown as "своя" instead of a number.
  std::string line =
      "Версия " + v.version_text + " (раскладка " +
      (v.layout != 0 ? std::to_string(v.layout) : "своя") + "), порт " + std::to_string(v.port) +
      ". Библиотека: " + (v.library_link_up ? "связь есть" : "связь отключена") + ", подключений " +
      std::to_string(v.library_clients) + ". Сервер: " + (v.server_up ? "подключен" : "нет связи") +
      ". Рынок: " + (v.walking ? "движется" : "на паузе") +
      ". Транзакций: " + std::to_string(v.journal_lines) + ".";
  if (!v.problem.empty()) line += " Сбой: " + v.problem;
  return line;
}

std::string FormatContractView(const TerminalView& v, int contract) {
  // An index outside the list, such as -1 for no selection, gives an empty page.
  if (contract < 0 || contract >= static_cast<int>(v.contracts.size())) return {};
  const ContractView& c = v.contracts[static_cast<std::size_t>(contract)];
  const market::Contract& info = c.contract;
  std::string out = info.sec_code + " (" + info.class_code + ", " + info.base_contract +
                    "), шаг цены " + Price(info.price_step, info) + kEol;
  out += "Спрос " + Price(c.quotes.bid, info) + " / предложение " + Price(c.quotes.offer, info) +
         kEol + kEol;
  out += "Стакан:" + kEol;
  out += Pad("покупка", 10, true) + "  " + Pad("цена", 12, true) + "  " +
         Pad("продажа", 10, false) + kEol;
  // Goes from the book's last level to its first. A quantity of 0 becomes blanks of the same
  // width, so the price column stays in place.
  for (auto level = c.book.rbegin(); level != c.book.rend(); ++level) {
    out += Pad(level->bid_quantity ? std::to_string(level->bid_quantity) : "", 10, true) + "  " +
           Pad(Price(level->price, info), 12, true) + "  " +
           Pad(level->offer_quantity ? std::to_string(level->offer_quantity) : "", 10, false) +
           kEol;
  }
  out += kEol + "Позиции:" + kEol;
  // Tells whether the section printed a row, and is cleared before each following section; an
  // empty one shows "нет".
  bool any = false;
  for (const market::Position& p : v.positions) {
    if (p.contract != contract) continue;
    out += "  " + Pad(p.account, 14, false) + std::to_string(p.net) + kEol;
    any = true;
  }
  if (!any) out += "  нет" + kEol;
  out += kEol + "Активные заявки:" + kEol;
  any = false;
  for (const market::Order& o : v.live_orders) {
    if (o.contract != contract) continue;
    out += "  " + std::to_string(o.number) + "  " + (o.is_sell ? "продажа" : "покупка") + "  " +
           Price(o.price, info) + "  осталось " + std::to_string(o.balance) + " из " +
           std::to_string(o.quantity) + "  " + o.account + kEol;
    any = true;
  }
  if (!any) out += "  нет" + kEol;
  out += kEol + "Последние сделки:" + kEol;
  any = false;
  // Starts from the end of the list. The view keeps the last 20 trades of all contracts together,
  // so a contract that traded earlier can still show "нет" once others have filled the list.
  for (auto t = v.last_trades.rbegin(); t != v.last_trades.rend(); ++t) {
    if (t->contract != contract) continue;
    out += "  " + std::to_string(t->number) + "  " + (t->is_sell ? "продажа" : "покупка") + "  " +
           std::to_string(t->quantity) + " по " + Price(t->price, info) + "  заявка " +
           std::to_string(t->order_number) + "  " + t->account + kEol;
    any = true;
  }
  if (!any) out += "  нет" + kEol;
  return out;
}

}  // namespace velkor::practice
