#pragma once
// The running terminal as one object: its window, its process's memory and the layout row of its
// build, made when the terminal is found (at start-up, and again whenever it is found anew), and
// never changed once it is shared. A Reading borrows it for one pass (a poller pass, an engine
// cycle, a hotkey press, a start-up lookup) and answers in the callers' words through a block
// cache that lives exactly as long as the reading, so every value of the pass is no older than
// its start, and each block of memory is read once in it.

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "platform/process_memory.h"
#include "platform/system.h"
#include "platform/window.h"
#include "reader/block_cache.h"
#include "reader/layout_table.h"
#include "reader/quote_readers.h"
#include "reader/region_cache.h"
#include "reader/trade_readers.h"
#include "reader/trade_tally.h"
#include "state/instrument.h"

namespace velkor {

class Terminal {
 public:
  // `generation` tells this terminal from the ones found before it; `version` is its
  // executable's. `layout` is the number of a built-in row (0 when its build has none) ...
  Terminal(platform::WindowHandle window, std::uint32_t process_id,
           std::shared_ptr<const platform::ProcessMemory> process, int layout,
           std::uint64_t generation, platform::FileVersion version = {});
  // ... or a layout of its own, from the layout file.
  Terminal(platform::WindowHandle window, std::uint32_t process_id,
           std::shared_ptr<const platform::ProcessMemory> process, const MemoryLayout& layout,
           std::uint64_t generation, platform::FileVersion version = {});
  // The same terminal as `found`, read only in the tables `taken` of its layout: those its check
  // found records in and read right. The quote columns are kept; the regions are asked anew.
  Terminal(const Terminal& found, TableSet taken, std::uint64_t generation);

  platform::WindowHandle Window() const { return window_; }
  std::uint32_t ProcessId() const { return process_id_; }
  // The layout its memory is read by; null when its build has none.
  const MemoryLayout* Layout() const { return layout_ ? &*layout_ : nullptr; }
  // The number of its built-in row; 0 for a layout of its own, or none.
  int BuiltInRow() const { return built_in_row_; }
  // Read by a layout of its own (the layout file's), which the program has no proof of.
  bool OwnLayout() const { return layout_ && built_in_row_ == 0; }
  // Whether the table is read: the layout has it and, for a layout of its own, its check took
  // it. A reading of a table that is not read fails (see Reading::Lacking).
  bool Has(TerminalTable table) const { return InLayout(table) && taken_.Contains(table); }
  // Whether the layout has the table's columns at all.
  bool InLayout(TerminalTable table) const { return layout_ && HasTable(*layout_, table); }
  TableSet Taken() const { return taken_; }
  std::uint64_t Generation() const { return generation_; }
  const platform::FileVersion& Version() const { return version_; }
  // The process's memory; null when it could not be opened (every read then fails).
  const platform::ProcessMemory* Process() const { return process_.get(); }
  // True once the terminal's process has ended.
  bool Ended() const;

  // The columns of the best bid and offer in the current-parameters table, looked up once the
  // terminal was found and set before it is shared.
  void SetQuoteColumns(int bid_column, int offer_column);
  int BidColumn() const { return bid_column_; }
  int OfferColumn() const { return offer_column_; }

  RegionCache& Regions() const { return regions_; }

 private:
  const platform::WindowHandle window_;
  const std::uint32_t process_id_;
  const std::shared_ptr<const platform::ProcessMemory> process_;
  const std::optional<MemoryLayout> layout_;
  const int built_in_row_;
  const std::uint64_t generation_;
  const platform::FileVersion version_;
  const TableSet taken_;
  int bid_column_ = -1;
  int offer_column_ = -1;
  mutable RegionCache regions_;
};

// One pass's view of the terminal. It belongs to one thread and must not outlive the terminal.
class Reading {
 public:
  explicit Reading(const Terminal& terminal, BlockSizes sizes = {});
  // The trades are read through `tally`, which the caller's thread keeps from one reading to
  // the next: only the trades added since its last reading are read.
  Reading(const Terminal& terminal, TradeTally& tally, BlockSizes sizes = {});
  Reading(const Reading&) = delete;
  Reading& operator=(const Reading&) = delete;

  // --- the lookups: -1 (or 0 for the two parameters) when not found
  int ClassIndex(std::string_view class_code) const;
  int SecurityIndex(int class_index, std::string_view sec_code) const;
  int ColumnIndex(std::string_view name) const;
  std::int32_t PriceStep(int sec_index) const;
  int PriceDecimals(int sec_index) const;
  // The 12 bytes of the version text, NULs included; empty when it cannot be read.
  std::string VersionText() const;

  // --- the contract's live values
  // From the order book or from the current-parameters table.
  BookQuotes BestQuotes(const Instrument& instrument, bool from_book) const;
  // Where those quotes lie, for a later look at them alone (reader/quote_readers.h); read after
  // BestQuotes, it is served from this reading's blocks.
  std::optional<QuoteSpot> BestQuotesSpot(const Instrument& instrument, bool from_book) const;
  // Where the table's bid and offer columns lie in a value row (reader/quote_readers.h).
  std::optional<QuoteColumns> QuoteColumnsOf(const Instrument& instrument) const;
  // The table's bid and offer at `columns` of the instrument's value row, found anew: what
  // BestQuotes reads from the table while the columns' descriptors say the same, without
  // reading them.
  BookQuotes TableQuotesAt(const Instrument& instrument, const QuoteColumns& columns) const;
  // The net position of the account in the positions table.
  std::int32_t Position(const Instrument& instrument, std::string_view account) const;
  // `base` plus the contract's trades.
  std::int32_t TradeSum(const Instrument& instrument, std::int32_t base) const;
  std::int32_t AveragePrice(const Instrument& instrument, std::int32_t position) const;
  // The lots of `position` that the session's trades explain, and their prices.
  PositionTrades TradesOfPosition(const Instrument& instrument, std::int32_t position) const;
  // The lots and the money of the contract's trades in the session.
  TradeTotals Trades(const Instrument& instrument) const;
  double LastActiveOrder(const Instrument& instrument) const;

  // Some read of this reading failed: its values may be incomplete (a walk cut short, a count
  // never read) and tell nothing, not even a flat position. Asking for a table the layout
  // lacks fails the reading too, without reading anything.
  bool Failed() const { return cache_.Failed() || lacking_; }
  // A table asked for is one the layout lacks.
  bool Lacking() const { return lacking_; }
  // The calls of the terminal's process made so far.
  std::uint64_t Calls() const { return cache_.Calls(); }
  // The terminal's memory as this reading sees it, for readers of its own: what they read comes
  // through the reading's blocks, and what they cannot read fails the reading.
  const platform::ProcessMemory& Memory() const { return cache_; }

 private:
  // The terminal's layout; empty when it has none, and every reader then finds nothing.
  LayoutRef Rows() const;
  // False, and the reading failed, when the layout lacks `table`.
  bool Needs(TerminalTable table) const;
  // The contract's trades brought up to date in the tally.
  const ContractTrades& Tallied(const Instrument& instrument) const;

  const Terminal& terminal_;
  const platform::ProcessMemory& process_;
  BlockCache cache_;
  TradeTally* const tally_ = nullptr;
  mutable bool lacking_ = false;
};

}  // namespace velkor
