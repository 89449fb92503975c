#include "layouts/layout_check.h"

#include <algorithm>
#include <optional>

#include "layouts/market_sense.h"
#include "layouts/table_check.h"
#include "reader/block_cache.h"
#include "reader/lookups.h"
#include "reader/quote_readers.h"
#include "reader/record_list.h"
#include "reader/terminal_memory.h"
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

// A book the terminal does not show reads as no bid and no offer.
bool BookShown(const BookQuotes& book) {
  return book.bid != records::kNoBid && book.offer != records::kNoOffer;
}

std::string BookDisagrees(std::string_view contract, const BookQuotes& book) {
  return "стакан " + std::string(contract) + " не сходится с таблицей: " + QuotesText(book);
}

constexpr std::int32_t kMostClasses = 4096;
constexpr std::int32_t kMostColumns = 4096;
constexpr std::int16_t kMostSlot = 4096;

// A text the terminal keeps as a code or a name: not empty, and no control character in it.
bool TextLike(const std::optional<std::string>& text) {
  return text && !text->empty() && std::none_of(text->begin(), text->end(), [](char c) {
           return static_cast<unsigned char>(c) < 0x20;
         });
}

// What is wrong with the class list: every entry up to its count is a class record.
std::string ClassListProblem(const TerminalMemory& memory, const LayoutRow& row) {
  const RecordList classes = RecordList::AtArray(memory, row[kClassCountAt], row[kClassPointersAt]);
  if (classes.size() > kMostClasses) return "число классов " + std::to_string(classes.size());
  for (std::int32_t i = 0; i < classes.size(); ++i) {
    const auto record = classes.At(i);
    if (!record || !TextLike(memory.Text(TerminalAddress{*record} + records::kClassCodeOffset,
                                         records::kClassCodeBytes, records::kClassCodeLength)))
      return "класс " + std::to_string(i) + " не похож на запись класса";
  }
  return {};
}

// What is wrong with the columns: every name up to their count reads as one, and has a
// descriptor of its own in the class's array.
std::string ColumnsProblem(const TerminalMemory& memory, const LayoutRow& row, int class_index) {
  const RecordList names =
      RecordList::ThroughPointer(memory, row[kColumnCountAt], row[kColumnNamesAt]);
  if (names.size() > kMostColumns) return "число столбцов " + std::to_string(names.size());
  const auto descriptors = memory.U32(TerminalAddress{row[kColumnDescriptorsAt]} + 4 * class_index);
  for (std::int32_t i = 0; i < names.size(); ++i) {
    const auto record = names.At(i);
    const auto name =
        record ? memory.Text(*record, records::kColumnNameBytes, records::kColumnNameBytes)
               : std::nullopt;
    if (!TextLike(name)) return "столбец " + std::to_string(i) + " не похож на имя столбца";
    const auto descriptor =
        descriptors ? memory.U32(TerminalAddress{*descriptors} + 4 * i) : std::nullopt;
    const auto type =
        descriptor ? memory.U16(TerminalAddress{*descriptor} + records::kDescriptorTypeOffset)
                   : std::nullopt;
    const auto slot =
        descriptor ? memory.I16(TerminalAddress{*descriptor} + records::kDescriptorSlotOffset)
                   : std::nullopt;
    if (!type || !slot || *slot < 0 || *slot >= kMostSlot)
      return "у столбца " + *name + " нет описания в классе";
  }
  return {};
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
  const TerminalMemory memory(process);
  if (std::string wrong = ClassListProblem(memory, layout.row); !wrong.empty())
    return Failed(std::move(wrong));
  const int bid_column = FindColumnIndex(process, "bid", layout);
  const int offer_column = FindColumnIndex(process, "offer", layout);
  if (bid_column < 0 || offer_column < 0) {
    return Failed(bid_column < 0 && offer_column < 0 ? "нет столбцов bid и offer"
                  : bid_column < 0                   ? "нет столбца bid"
                                                     : "нет столбца offer");
  }
  if (std::string wrong = ColumnsProblem(memory, layout.row, class_index); !wrong.empty())
    return Failed(std::move(wrong));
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
    if (BookShown(book) && (!QuotesMakeSense(book, step) || !QuotesAgree(book, table, step)))
      return Failed(BookDisagrees(contract, book));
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
                                  std::string_view account, const LayoutEvidence* evidence,
                                  TradeTally* tally) {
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
  tables.tally = tally;
  tables.generation = terminal.Generation();
  // The value rows the layout reads follow the market the book shows, where it shows one: an
  // old copy of them does not.
  if (terminal.Has(TerminalTable::kBook) && QuotesMakeSense(tables.quotes, instrument.PriceStep)) {
    const BookQuotes book = ReadBookQuotes(&cache, instrument.SecIndex, layout);
    if (BookShown(book) && !QuotesAgree(book, tables.quotes, instrument.PriceStep))
      return Failed(BookDisagrees(instrument.SecCode, book));
  }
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
