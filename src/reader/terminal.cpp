/*
 * Keeps what was learned about a found terminal and answers one pass's questions about it. A
 * Reading hands the address of its block cache and the terminal's layout to the free reader
 * functions, so the lookups and the live values share the same blocks. Questions about the book,
 * positions, trades or orders first ask whether the terminal is read in that table. Trade
 * questions then go either to a fresh walk or, when the caller supplied a tally, to the totals it
 * keeps between readings.
 */
#include "reader/terminal.h"

#include <utility>

#include "reader/lookups.h"
#include "reader/terminal_discovery.h"
#include "reader/terminal_records.h"
#include "reader/trade_readers.h"

namespace velkor {
namespace {

// Stands for a process that could not be opened: nothing can be read.
class NoProcess final : public platform::ProcessMemory {
 public:
  bool Read(std::uint32_t, void*, std::size_t) const override { return false; }
};

const platform::ProcessMemory& ProcessOf(const Terminal& terminal) {
  // One object for the whole program: a Reading keeps a reference to what is returned here, so it
  // must not be a temporary.
  static const NoProcess none;
  return terminal.Process() != nullptr ? *terminal.Process() : none;
}

}  // namespace

// The row number is taken only if the layout was found, which relies on layout_ being declared
// before built_in_row_. An unknown number leaves no layout and row 0, so OwnLayout() stays false.
Terminal::Terminal(platform::WindowHandle window, std::uint32_t process_id,
                   std::shared_ptr<const platform::ProcessMemory> process, int layout,
                   std::uint64_t generation, platform::FileVersion version)
    : window_(window),
      process_id_(process_id),
      process_(std::move(process)),
      layout_(BuiltInLayout(layout) != nullptr ? std::optional(*BuiltInLayout(layout))
                                               : std::nullopt),
      built_in_row_(layout_ ? layout : 0),
      generation_(generation),
      version_(version),
      taken_(TableSet::All()) {}

// Row 0 together with a layout is what makes OwnLayout() true.
Terminal::Terminal(platform::WindowHandle window, std::uint32_t process_id,
                   std::shared_ptr<const platform::ProcessMemory> process,
                   const MemoryLayout& layout, std::uint64_t generation,
                   platform::FileVersion version)
    : window_(window),
      process_id_(process_id),
      process_(std::move(process)),
      layout_(layout),
      built_in_row_(0),
      generation_(generation),
      version_(version),
      taken_(TableSet::All()) {}

// The process is shared with `found`, not opened again. The region cache is left out of the list
// and so starts empty.
Terminal::Terminal(const Terminal& found, TableSet taken, std::uint64_t generation)
    : window_(found.window_),
      process_id_(found.process_id_),
      process_(found.process_),
      layout_(found.layout_),
      built_in_row_(found.built_in_row_),
      generation_(generation),
      version_(found.version_),
      taken_(taken),
      bid_column_(found.bid_column_),
      offer_column_(found.offer_column_) {}

// A process that could not be opened counts as ended.
bool Terminal::Ended() const {
  return process_ == nullptr || process_->Ended();
}

void Terminal::SetQuoteColumns(int bid_column, int offer_column) {
  bid_column_ = bid_column;
  offer_column_ = offer_column;
}

// The cache is built on process_, so process_ must stay declared before cache_.
Reading::Reading(const Terminal& terminal, BlockSizes sizes)
    : terminal_(terminal),
      process_(ProcessOf(terminal)),
      cache_(process_, &terminal.Regions(), sizes) {}

Reading::Reading(const Terminal& terminal, TradeTally& tally, BlockSizes sizes)
    : terminal_(terminal),
      process_(ProcessOf(terminal)),
      cache_(process_, &terminal.Regions(), sizes),
      tally_(&tally) {}

// Call only when tally_ is set; the callers test it first. The tally outlives this reading, so the
// generation goes along to tell which terminal the trades belong to.
const ContractTrades& Reading::Tallied(const Instrument& instrument) const {
  return tally_->Update(&cache_, instrument.SecIndex, Rows(), terminal_.Generation());
}

LayoutRef Reading::Rows() const {
  const MemoryLayout* layout = terminal_.Layout();
  return layout != nullptr ? LayoutRef(*layout) : LayoutRef(0);
}

bool Reading::Needs(TerminalTable table) const {
  // Without a layout the readers find nothing and read nothing, as for an unknown build.
  if (terminal_.Layout() == nullptr || terminal_.Has(table)) return true;
  // Never cleared: one question about a lacking table fails the reading for the rest of its life,
  // whatever is read afterwards.
  lacking_ = true;
  return false;
}

int Reading::ClassIndex(std::string_view class_code) const {
  return FindClassIndex(&cache_, class_code, Rows());
}

int Reading::SecurityIndex(int class_index, std::string_view sec_code) const {
  return FindSecurityIndex(&cache_, class_index, sec_code, Rows());
}

int Reading::ColumnIndex(std::string_view name) const {
  return FindColumnIndex(&cache_, name, Rows());
}

std::int32_t Reading::PriceStep(int sec_index) const {
  return ReadPriceStep(&cache_, sec_index, Rows());
}

int Reading::PriceDecimals(int sec_index) const {
  return ReadPriceDecimals(&cache_, sec_index, Rows());
}

std::string Reading::VersionText() const {
  return ReadTerminalVersion(&cache_, Rows());
}

BookQuotes Reading::BestQuotes(const Instrument& instrument, bool from_book) const {
  const LayoutRef layout = Rows();
  if (from_book) {
    // The book's own values for missing sides, 0 and 99999999, so a caller meets the same pair as
    // for a side that is not found.
    if (!Needs(TerminalTable::kBook)) return {records::kNoBid, records::kNoOffer};
    return ReadBookQuotes(&cache_, instrument.SecIndex, layout);
  }
  return {ReadTableQuote(&cache_, instrument.ClassIndex, instrument.SecIndex, terminal_.BidColumn(),
                         layout),
          ReadTableQuote(&cache_, instrument.ClassIndex, instrument.SecIndex,
                         terminal_.OfferColumn(), layout)};
}

std::optional<QuoteSpot> Reading::BestQuotesSpot(const Instrument& instrument,
                                                 bool from_book) const {
  const LayoutRef layout = Rows();
  if (from_book) {
    // The same test as in BestQuotes, so a lacking book gives no spot and fails the reading here
    // too.
    if (!Needs(TerminalTable::kBook)) return std::nullopt;
    return FindBookQuoteSpot(&cache_, instrument.SecIndex, layout);
  }
  return FindTableQuoteSpot(&cache_, instrument.ClassIndex, instrument.SecIndex,
                            terminal_.BidColumn(), terminal_.OfferColumn(), layout);
}

std::optional<QuoteColumns> Reading::QuoteColumnsOf(const Instrument& instrument) const {
  return FindQuoteColumns(&cache_, instrument.ClassIndex, terminal_.BidColumn(),
                          terminal_.OfferColumn(), Rows());
}

BookQuotes Reading::TableQuotesAt(const Instrument& instrument, const QuoteColumns& columns) const {
  // What the table's readers give for a row or a cell not read: 0.
  return ReadTableQuotes(&cache_, instrument.SecIndex, columns, Rows()).value_or(BookQuotes{0, 0});
}

std::int32_t Reading::Position(const Instrument& instrument, std::string_view account) const {
  // This 0 looks like a flat position; only Failed() or Lacking() tells them apart.
  if (!Needs(TerminalTable::kPositions)) return 0;
  return ReadPositionTable(&cache_, instrument.SecCode, account, Rows());
}

std::int32_t Reading::TradeSum(const Instrument& instrument, std::int32_t base) const {
  // With no trades to add, the base comes back unchanged, and the reading is marked failed.
  if (!Needs(TerminalTable::kTrades)) return base;
  if (tally_ == nullptr) return SumTrades(&cache_, instrument.SecIndex, Rows(), base);
  // Wrapping like signed 32-bit, as the walk adds them.
  const auto net = static_cast<std::uint32_t>(Tallied(instrument).Totals().net_lots);
  // Added as unsigned, since signed overflow is undefined. A base of 5 and a net of -8 give
  // 4294967293, which is -3 again as signed; 2147483647 plus 1 becomes -2147483648.
  return static_cast<std::int32_t>(static_cast<std::uint32_t>(base) + net);
}

std::int32_t Reading::AveragePrice(const Instrument& instrument, std::int32_t position) const {
  // Asked before the position is looked at, so even a flat position fails the reading when the
  // trades are lacking.
  if (!Needs(TerminalTable::kTrades)) return 0;
  if (tally_ == nullptr)
    return ReadAveragePrice(&cache_, instrument.SecIndex, position, Rows(), instrument.PriceStep);
  // A flat position has no average price, and the tally is not brought up to date for it.
  if (position == 0) return 0;
  return AveragePriceOf(Tallied(instrument).OfPosition(position), position, instrument.PriceStep);
}

PositionTrades Reading::TradesOfPosition(const Instrument& instrument,
                                         std::int32_t position) const {
  if (!Needs(TerminalTable::kTrades)) return {};
  if (tally_ == nullptr) return ReadPositionTrades(&cache_, instrument.SecIndex, position, Rows());
  // No lots to explain, so the empty result is given without touching the tally.
  if (position == 0) return {};
  return Tallied(instrument).OfPosition(position);
}

TradeTotals Reading::Trades(const Instrument& instrument) const {
  if (!Needs(TerminalTable::kTrades)) return {};
  if (tally_ == nullptr) return ReadTradeTotals(&cache_, instrument.SecIndex, Rows());
  return Tallied(instrument).Totals();
}

double Reading::LastActiveOrder(const Instrument& instrument) const {
  // 0 stands for no order number here, and the reading fails along with it.
  if (!Needs(TerminalTable::kOrders)) return 0;
  return FindLastActiveOrder(&cache_, instrument.SecCode, Rows());
}

}  // namespace velkor
