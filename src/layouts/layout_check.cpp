/*
 * Tries a layout by reading one contract through it, from the class down to its quotes.
 * CheckLayout goes in order of need, as each step uses indexes or the price step from those before
 * it, and returns at the first failure with a text for the trader. It takes any ProcessMemory, so
 * the finder can run it over its survey, while CheckTerminalLayout runs it over a live terminal
 * through a cache.
 */
#include "layouts/layout_check.h"

#include "layouts/market_sense.h"
#include "reader/block_cache.h"
#include "reader/lookups.h"
#include "reader/quote_readers.h"
#include "reader/terminal_records.h"

namespace velkor {
namespace {

LayoutCheck Failed(std::string what) {
  return {false, std::move(what)};
}

std::string QuotesText(const BookQuotes& quotes) {
  return "бид " + std::to_string(quotes.bid) + ", оффер " + std::to_string(quotes.offer);
}

}  // namespace

LayoutCheck CheckLayout(const platform::ProcessMemory* process, const MemoryLayout& layout,
                        std::string_view class_code, std::string_view sec_code) {
  const std::string klass(class_code);
  const std::string contract(sec_code);
  const int class_index = FindClassIndex(process, class_code, layout);
  // A negative index means not found, and it must stop here because the next lookups use it to
  // compute addresses.
  if (class_index < 0) return Failed("нет класса " + klass);
  const int sec_index = FindSecurityIndex(process, class_index, sec_code, layout);
  if (sec_index < 0) return Failed("нет " + contract + " в классе " + klass);
  const int bid_column = FindColumnIndex(process, "bid", layout);
  const int offer_column = FindColumnIndex(process, "offer", layout);
  // Both columns are tested together so that the message can name the two at once when neither is
  // there.
  if (bid_column < 0 || offer_column < 0) {
    return Failed(bid_column < 0 && offer_column < 0 ? "нет столбцов bid и offer"
                  : bid_column < 0                   ? "нет столбца bid"
                                                     : "нет столбца offer");
  }
  const std::int32_t step = ReadPriceStep(process, sec_index, layout);
  // The step has to be sound before any quote is judged, since QuotesMakeSense and QuotesAgree
  // both measure prices with it.
  if (!StepMakesSense(step)) return Failed("шаг цены " + contract + ": " + std::to_string(step));
  const int decimals = ReadPriceDecimals(process, sec_index, layout);
  if (!DecimalsMakeSense(decimals)) {
    return Failed("знаков после запятой у " + contract + ": " + std::to_string(decimals));
  }
  const BookQuotes table{ReadTableQuote(process, class_index, sec_index, bid_column, layout),
                         ReadTableQuote(process, class_index, sec_index, offer_column, layout)};
  if (!QuotesMakeSense(table, step)) {
    return Failed("котировки " + contract + " не похожи на рынок: " + QuotesText(table));
  }
  if (HasTable(layout, TerminalTable::kBook)) {
    // A book the terminal does not show reads as no bid and no offer; one it shows agrees.
    const BookQuotes book = ReadBookQuotes(process, sec_index, layout);
    // Both sides must be present: a book with only a bid or only an offer counts as not shown and
    // is not compared.
    const bool shown = book.bid != records::kNoBid && book.offer != records::kNoOffer;
    if (shown && (!QuotesMakeSense(book, step) || !QuotesAgree(book, table, step))) {
      return Failed("стакан " + contract + " не сходится с таблицей: " + QuotesText(book));
    }
  }
  return {true, {}};
}

LayoutCheck CheckTerminalLayout(const Terminal& terminal, std::string_view class_code,
                                std::string_view sec_code) {
  if (terminal.Layout() == nullptr || terminal.Process() == nullptr) {
    return Failed("квик не читается");
  }
  // The cache is built for this one check, so the next check reads the terminal's memory afresh.
  const BlockCache cache(*terminal.Process(), &terminal.Regions());
  return CheckLayout(&cache, *terminal.Layout(), class_code, sec_code);
}

}  // namespace velkor
