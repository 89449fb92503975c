/*
 * Follows 32-bit pointers through the terminal's memory to a security's bid and offer, by two
 * routes. The table route takes a cell's offset from the column's descriptor and adds it to the
 * address of the security's value row. The book route walks a linked list to the security's node
 * and scans its price levels. The Find functions go along a route and hand back offsets or
 * addresses, which ReadTableQuotes and LookAtQuoteSpot use to skip the steps already taken.
 * Nothing is cached here, so the caller decides how long such a result is used.
 */
#include "reader/quote_readers.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <limits>
#include <optional>

#include "reader/layout_table.h"
#include "reader/terminal_memory.h"
#include "reader/terminal_records.h"

namespace velkor {

using namespace records;

namespace {

// A double cell as an integer price; values without one become 0.
std::int32_t RoundCell(double value) {
  // Under the default rounding mode 2.5 becomes 2 and 3.5 becomes 4; nearbyint follows the
  // thread's current mode, so changing that mode changes prices.
  const double rounded = std::nearbyint(value);
  // The test is written as a negated range so that NaN, which fails both comparisons, also ends up
  // as 0. It has to come before the cast, because converting a double outside the range to an
  // integer is undefined.
  if (!(rounded >= std::numeric_limits<std::int32_t>::min() &&
        rounded <= std::numeric_limits<std::int32_t>::max())) {
    return 0;
  }
  return static_cast<std::int32_t>(rounded);
}

// Where the cell of `column` lies in the row of security `sec_index`.
std::optional<ColumnCell> ColumnCellOf(const TerminalMemory& memory, const LayoutRow& row,
                                       int class_index, int column) {
  // Two arrays of 4-byte pointers are followed: the class picks a list of descriptors, the column
  // picks one of them. The indexes are widened before the multiplication so that a large one
  // cannot overflow an int. Negative indexes are turned away by the public functions, not here.
  const auto descriptors =
      memory.U32(TerminalAddress{row[kColumnDescriptorsAt]} + 4 * TerminalAddress{class_index});
  if (!descriptors) return std::nullopt;
  const auto descriptor = memory.U32(TerminalAddress{*descriptors} + 4 * TerminalAddress{column});
  if (!descriptor) return std::nullopt;
  const auto type = memory.U16(TerminalAddress{*descriptor} + kDescriptorTypeOffset);
  if (!type) return std::nullopt;
  const auto slot = memory.I16(TerminalAddress{*descriptor} + kDescriptorSlotOffset);
  if (!slot) return std::nullopt;
  const bool is_double = (*type & kDoubleColumnType) != 0;
  // The type bit chooses both the area of the row and the width of a slot: slot 3 is the integer
  // at 36 + 12 = 48, or the double at 296 + 24 = 320.
  return ColumnCell{is_double ? kValueDoublesOffset + 8 * std::int32_t{*slot}
                              : kValueIntegersOffset + 4 * std::int32_t{*slot},
                    is_double};
}

std::optional<std::uint32_t> ValueRowOf(const TerminalMemory& memory, const LayoutRow& row,
                                        int sec_index) {
  // The layout gives the address of a pointer to the row array, not of the array itself, so that
  // pointer is read afresh before indexing by security.
  const auto rows = memory.U32(row[kValueRowsAt]);
  if (!rows) return std::nullopt;
  return memory.U32(TerminalAddress{*rows} + 4 * TerminalAddress{sec_index});
}

// The cell's value in the value row at `values`; a cell computed outside the address space is
// unreadable, as any read there is.
std::optional<std::int32_t> ReadAt(const TerminalMemory& memory, std::uint32_t values,
                                   const ColumnCell& cell) {
  // The sum is formed in the wider address type, so an offset made negative by a negative slot
  // does not wrap around in 32 bits.
  const TerminalAddress address = TerminalAddress{values} + cell.offset;
  if (!cell.is_double) return memory.I32(address);
  const auto value = memory.F64(address);
  if (!value) return std::nullopt;
  return RoundCell(*value);
}

std::optional<std::int32_t> ReadCell(const TerminalMemory& memory, const LayoutRow& row,
                                     int class_index, int sec_index, int column) {
  const auto cell = ColumnCellOf(memory, row, class_index, column);
  if (!cell) return std::nullopt;
  const auto values = ValueRowOf(memory, row, sec_index);
  if (!values) return std::nullopt;
  return ReadAt(memory, *values, *cell);
}

std::optional<BookQuotes> ReadRow(const TerminalMemory& memory, std::uint32_t values,
                                  const QuoteColumns& columns) {
  // The cells are fetched by separate calls, and a failure of either gives nothing, so a bid is
  // never returned without its offer.
  const auto bid = ReadAt(memory, values, columns.bid);
  if (!bid) return std::nullopt;
  const auto offer = ReadAt(memory, values, columns.offer);
  if (!offer) return std::nullopt;
  return BookQuotes{*bid, *offer};
}

// The two cells of a row read in one call when they lie as close as a row's cells do, as the
// few bytes they span: a look at them costs one call, and no page.
std::optional<BookQuotes> ReadCellsAtOnce(const TerminalMemory& memory, std::uint32_t values,
                                          const QuoteColumns& columns) {
  constexpr std::int32_t kMostSpan = 1024;
  const auto end_of = [](const ColumnCell& cell) { return cell.offset + (cell.is_double ? 8 : 4); };
  const std::int32_t first = std::min(columns.bid.offset, columns.offer.offset);
  // The span runs from the start of the lower cell to the end of the higher one, whichever is the
  // bid. Integer cells at 48 and 56 span 12 bytes; an integer at 48 with a double at 320 spans 328
  // - 48 = 280.
  const std::int32_t span = std::max(end_of(columns.bid), end_of(columns.offer)) - first;
  if (span > kMostSpan) return ReadRow(memory, values, columns);
  const auto bytes = memory.Bytes(TerminalAddress{values} + first, span);
  if (!bytes) return std::nullopt;
  const auto cell_value = [&](const ColumnCell& cell) {
    // The buffer begins at the lower cell, so its offset is subtracted. Copying with memcpy avoids
    // relying on the alignment of a cell inside the buffer.
    const char* at = bytes->data() + (cell.offset - first);
    if (!cell.is_double) {
      std::int32_t value = 0;
      std::memcpy(&value, at, sizeof value);
      return value;
    }
    double value = 0;
    std::memcpy(&value, at, sizeof value);
    return RoundCell(value);
  };
  return BookQuotes{cell_value(columns.bid), cell_value(columns.offer)};
}

// Walks the book list to the node of `sec_index`. The list may be cyclic in a memory that
// changes under the reader, so the walk keeps one saved node and moves it to the current node
// after 1, 2, 4, 8 ... steps; coming back to it ends the walk (Brent's cycle detection). That
// costs no extra reads and bounds the walk to a few times the list's distinct nodes.
std::optional<std::uint32_t> FindBookNode(const TerminalMemory& memory, const LayoutRow& row,
                                          int sec_index) {
  auto node = memory.U32(row[kBookFirstNodeAt]);
  if (!node) return std::nullopt;
  // For nodes A, B, C with C leading back to B, saved starts at A and moves to B after one step.
  // The walk checks B and C, then meets B again and ends, having compared each node once.
  std::uint32_t saved = *node;
  std::uint64_t steps_allowed = 1;
  std::uint64_t steps = 0;
  while (*node != 0) {
    const auto security = memory.I32(TerminalAddress{*node} + kBookSecurityOffset);
    if (!security) return std::nullopt;
    if (*security == sec_index) return node;
    node = memory.U32(TerminalAddress{*node} + kBookNextOffset);
    // This comparison must come before saved is moved below; otherwise the current node would
    // always equal the saved one right after a move and a sound list would end early.
    if (!node || *node == saved) return std::nullopt;
    if (++steps == steps_allowed) {
      saved = *node;
      steps_allowed *= 2;
      steps = 0;
    }
  }
  return std::nullopt;
}

std::optional<BookQuotes> ReadBook(const TerminalMemory& memory, std::uint32_t node) {
  const auto count = memory.I32(TerminalAddress{node} + kBookLevelCountOffset);
  if (!count) return std::nullopt;
  // An empty book is a successful reading with no quotes, kept apart from a failed read, which
  // gives nothing.
  if (*count <= 0) return BookQuotes{kNoBid, kNoOffer};
  const auto levels = memory.U32(TerminalAddress{node} + kBookLevelsOffset);
  if (!levels) return std::nullopt;
  // Levels run from the lowest price up: the bids (nothing offered), then the offers.
  std::optional<std::uint32_t> below;  // the level under the current one
  for (std::int32_t i = 0; i < *count; ++i) {
    const auto level = memory.U32(TerminalAddress{*levels} + 4 * TerminalAddress{i});
    if (!level) return std::nullopt;
    const auto offered = memory.U32(TerminalAddress{*level} + kLevelOfferedOffset);
    if (!offered) return std::nullopt;
    // The first level with something offered holds the best offer, and the level just under it the
    // best bid. With prices 100, 101, 103 and offered amounts 0, 0, 5, the result is bid 101 and
    // offer 103. Prices are read only for those two levels.
    if (*offered != 0) {
      const auto offer = memory.I32(TerminalAddress{*level} + kLevelPriceOffset);
      if (!offer) return std::nullopt;
      if (!below) return BookQuotes{kNoBid, *offer};
      const auto bid = memory.I32(TerminalAddress{*below} + kLevelPriceOffset);
      if (!bid) return std::nullopt;
      return BookQuotes{*bid, *offer};
    }
    below = level;
  }
  // At least one level was passed without returning, so below is set here: it is the top level,
  // and with nothing offered anywhere it is the best bid.
  const auto bid = memory.I32(TerminalAddress{*below} + kLevelPriceOffset);
  if (!bid) return std::nullopt;
  return BookQuotes{*bid, kNoOffer};
}

}  // namespace

std::int32_t ReadTableQuote(const platform::ProcessMemory* process, int class_index, int sec_index,
                            int column, LayoutRef layout) {
  const LayoutRow* row = layout.row();
  // The index lookups report not found as -1, so their results can be passed in unchecked and end
  // here as 0.
  if (row == nullptr || class_index < 0 || sec_index < 0 || column < 0) return 0;
  const TerminalMemory memory(process);
  return ReadCell(memory, *row, class_index, sec_index, column).value_or(0);
}

BookQuotes ReadBookQuotes(const platform::ProcessMemory* process, int sec_index, LayoutRef layout) {
  constexpr BookQuotes kNotFound{kNoBid, kNoOffer};
  const LayoutRow* row = layout.row();
  if (row == nullptr || sec_index < 0) return kNotFound;
  const TerminalMemory memory(process);
  const auto node = FindBookNode(memory, *row, sec_index);
  if (!node) return kNotFound;
  // A missing book, an unreadable one and an empty one all give the same pair here.
  // FindBookQuoteSpot with LookAtQuoteSpot tells an empty book from a failure.
  return ReadBook(memory, *node).value_or(kNotFound);
}

std::optional<QuoteColumns> FindQuoteColumns(const platform::ProcessMemory* process,
                                             int class_index, int bid_column, int offer_column,
                                             LayoutRef layout) {
  const LayoutRow* row = layout.row();
  if (row == nullptr || class_index < 0 || bid_column < 0 || offer_column < 0) return std::nullopt;
  const TerminalMemory memory(process);
  // No security takes part in this, so one result serves every security read through that class
  // until its descriptors change.
  const auto bid = ColumnCellOf(memory, *row, class_index, bid_column);
  if (!bid) return std::nullopt;
  const auto offer = ColumnCellOf(memory, *row, class_index, offer_column);
  if (!offer) return std::nullopt;
  return QuoteColumns{*bid, *offer};
}

std::optional<BookQuotes> ReadTableQuotes(const platform::ProcessMemory* process, int sec_index,
                                          const QuoteColumns& columns, LayoutRef layout) {
  const LayoutRow* row = layout.row();
  if (row == nullptr || sec_index < 0) return std::nullopt;
  const TerminalMemory memory(process);
  // The row pointer is looked up on each call, so a row that has moved is followed; only the
  // column offsets are taken on trust from the caller.
  const auto values = ValueRowOf(memory, *row, sec_index);
  if (!values) return std::nullopt;
  return ReadRow(memory, *values, columns);
}

std::optional<QuoteSpot> FindTableQuoteSpot(const platform::ProcessMemory* process, int class_index,
                                            int sec_index, int bid_column, int offer_column,
                                            LayoutRef layout) {
  const auto columns = FindQuoteColumns(process, class_index, bid_column, offer_column, layout);
  if (!columns || sec_index < 0) return std::nullopt;
  const TerminalMemory memory(process);
  // The row of the layout is not null at this point, because FindQuoteColumns returns nothing
  // without one.
  const auto values = ValueRowOf(memory, *layout.row(), sec_index);
  if (!values) return std::nullopt;
  // The book fields keep their defaults, so comparing two table spots with == depends only on the
  // row and the cells.
  QuoteSpot spot;
  spot.row = *values;
  spot.columns = *columns;
  return spot;
}

std::optional<QuoteSpot> FindBookQuoteSpot(const platform::ProcessMemory* process, int sec_index,
                                           LayoutRef layout) {
  const LayoutRow* row = layout.row();
  if (row == nullptr || sec_index < 0) return std::nullopt;
  const TerminalMemory memory(process);
  const auto node = FindBookNode(memory, *row, sec_index);
  if (!node) return std::nullopt;
  QuoteSpot spot;
  spot.from_book = true;
  spot.node = *node;
  // The security is stored with the node so that a later look can tell whether the node still
  // belongs to it.
  spot.sec_index = sec_index;
  return spot;
}

std::optional<BookQuotes> LookAtQuoteSpot(const platform::ProcessMemory* process,
                                          const QuoteSpot& spot) {
  const TerminalMemory memory(process);
  // A value row is read without any check of whose it is, whereas a book node carries its
  // security's index and is compared first.
  if (!spot.from_book) return ReadCellsAtOnce(memory, spot.row, spot.columns);
  const auto security = memory.I32(TerminalAddress{spot.node} + kBookSecurityOffset);
  if (!security || *security != spot.sec_index) return std::nullopt;
  return ReadBook(memory, spot.node);
}

}  // namespace velkor
