#include "layouts/layout_check.h"

#include "layouts/market_sense.h"
#include "layouts/table_check.h"
#include "reader/block_cache.h"
#include "reader/lookups.h"
#include "reader/quote_readers.h"
#include "reader/terminal_records.h"

namespace velkor {
namespace {

LayoutCheck Failed(std::string what) {
  return {false, std::move(what), {}};
}

LayoutCheck Unreadable() {
  LayoutCheck check = Failed("квик не читается");
  check.readable = false;
  return check;
}

LayoutCheck Of(TableCheck tables) {
  if (!tables.failed.empty()) return Failed(std::move(tables.failed));
  return {true, {}, tables.taken};
}

std::string QuotesText(const BookQuotes& quotes) {
  return "бид " + std::to_string(quotes.bid) + ", оффер " + std::to_string(quotes.offer);
}

}  // namespace

LayoutCheck CheckLayout(const platform::ProcessMemory* process, const MemoryLayout& layout,
                        const LayoutCheckInput& input) {
  const std::string klass(input.class_code);
  const std::string contract(input.sec_code);
  const int class_index = FindClassIndex(process, input.class_code, layout);
  if (class_index < 0) return Failed("нет класса " + klass);
  const int sec_index = FindSecurityIndex(process, class_index, input.sec_code, layout);
  if (sec_index < 0) return Failed("нет " + contract + " в классе " + klass);
  const int bid_column = FindColumnIndex(process, "bid", layout);
  const int offer_column = FindColumnIndex(process, "offer", layout);
  if (bid_column < 0 || offer_column < 0) {
    return Failed(bid_column < 0 && offer_column < 0 ? "нет столбцов bid и offer"
                  : bid_column < 0                   ? "нет столбца bid"
                                                     : "нет столбца offer");
  }
  const std::int32_t step = ReadPriceStep(process, sec_index, layout);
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
    const bool shown = book.bid != records::kNoBid && book.offer != records::kNoOffer;
    if (shown && (!QuotesMakeSense(book, step) || !QuotesAgree(book, table, step))) {
      return Failed("стакан " + contract + " не сходится с таблицей: " + QuotesText(book));
    }
  }
  TableCheckInput tables;
  tables.sec_code = input.sec_code;
  tables.account = input.account;
  tables.sec_index = sec_index;
  tables.step = step;
  tables.bid_column = bid_column;
  tables.offer_column = offer_column;
  tables.quotes = table;
  tables.evidence = input.evidence;
  return Of(CheckTables(process, layout, tables));
}

LayoutCheck CheckTerminalLayout(const Terminal& terminal, const LayoutCheckInput& input) {
  if (terminal.Layout() == nullptr || terminal.Process() == nullptr) return Unreadable();
  const BlockCache cache(*terminal.Process(), &terminal.Regions());
  LayoutCheck check = CheckLayout(&cache, *terminal.Layout(), input);
  // A read that failed may have hidden what would not pass.
  if (check.passed && cache.Failed()) return Unreadable();
  return check;
}

LayoutCheck RecheckTerminalTables(const Terminal& terminal, const Instrument& instrument,
                                  std::string_view account, const LayoutEvidence* evidence) {
  if (terminal.Layout() == nullptr || terminal.Process() == nullptr ||
      instrument.TerminalGeneration != terminal.Generation() || instrument.SecIndex < 0) {
    return Unreadable();
  }
  const MemoryLayout& layout = *terminal.Layout();
  const BlockCache cache(*terminal.Process(), &terminal.Regions());
  TableCheckInput tables;
  tables.sec_code = instrument.SecCode;
  tables.account = account;
  tables.sec_index = instrument.SecIndex;
  tables.step = instrument.PriceStep;
  tables.bid_column = terminal.BidColumn();
  tables.offer_column = terminal.OfferColumn();
  tables.quotes = {
      ReadTableQuote(&cache, instrument.ClassIndex, instrument.SecIndex, tables.bid_column, layout),
      ReadTableQuote(&cache, instrument.ClassIndex, instrument.SecIndex, tables.offer_column,
                     layout)};
  tables.evidence = evidence;
  // The base was taken with the positions and the trades only where both were read.
  if (terminal.Has(TerminalTable::kPositions) && terminal.Has(TerminalTable::kTrades))
    tables.position_base = instrument.PositionBase;
  LayoutCheck check = Of(CheckTables(&cache, layout, tables));
  // Memory that reads at the terminal's start and not now is the terminal going or changing its
  // tables under the reading, which says nothing of the layout.
  if (cache.Failed()) return Unreadable();
  return check;
}

}  // namespace velkor
