#pragma once
// The best bid and offer of a security: one cell of the current-parameters table, or both from
// the terminal's order book. Prices are integers in units of the last decimal place.

#include <cstdint>
#include <optional>

#include "platform/process_memory.h"
#include "reader/layout_table.h"

namespace velkor {

// The value of column `column` in the row of security `sec_index`, as a signed 32-bit integer;
// a double cell is rounded to the nearest integer, halves to even. 0 when not found, and 0 for a
// double that is not a number, infinite, or outside the 32-bit range.
std::int32_t ReadTableQuote(const platform::ProcessMemory* process, int class_index, int sec_index,
                            int column, LayoutRef layout);

struct BookQuotes {
  std::int32_t bid;
  std::int32_t offer;
};

// The best bid and offer of the security's order book. Bid 0 and offer 99999999 when the
// security has no book, or when its book cannot be read whole.
BookQuotes ReadBookQuotes(const platform::ProcessMemory* process, int sec_index, LayoutRef layout);

// Where a column's cell lies in each security's value row, as the class's column descriptor says:
// an integer at 36 + 4 x slot, or a double at 296 + 8 x slot.
struct ColumnCell {
  std::int32_t offset = 0;
  bool is_double = false;

  friend bool operator==(const ColumnCell&, const ColumnCell&) = default;
};
struct QuoteColumns {
  ColumnCell bid;
  ColumnCell offer;

  friend bool operator==(const QuoteColumns&, const QuoteColumns&) = default;
};

// The cells of the two columns in the class; nothing when an index is below 0 or a descriptor
// cannot be read.
std::optional<QuoteColumns> FindQuoteColumns(const platform::ProcessMemory* process,
                                             int class_index, int bid_column, int offer_column,
                                             LayoutRef layout);
// The security's bid and offer at `columns` of its value row, the row found the whole way: what
// ReadTableQuote reads for the two columns while their descriptors say the same, without reading
// the descriptors. Nothing when the row or a cell cannot be read.
std::optional<BookQuotes> ReadTableQuotes(const platform::ProcessMemory* process, int sec_index,
                                          const QuoteColumns& columns, LayoutRef layout);

// Where a security's best bid and offer lay when a full reading went the whole way to them: its
// value row and the two columns' cells in it, or its order-book node. A look at the spot reads
// only that (one call for the two cells, the node and its levels for a book) instead of the way
// there. The way may have changed since, a row or node made anew elsewhere, so what a look finds
// is only a sign that the quotes moved, to be read again the whole way before anything is done
// with them.
struct QuoteSpot {
  bool from_book = false;
  std::uint32_t row = 0;   // the table's value row
  QuoteColumns columns;    // the table's cells in it
  std::uint32_t node = 0;  // the book's
  int sec_index = -1;      // the book's: the node must still name it

  friend bool operator==(const QuoteSpot&, const QuoteSpot&) = default;
};

// The spot of the two columns' cells in the security's row; nothing when a column or the row
// cannot be found or read.
std::optional<QuoteSpot> FindTableQuoteSpot(const platform::ProcessMemory* process, int class_index,
                                            int sec_index, int bid_column, int offer_column,
                                            LayoutRef layout);
// The spot of the security's book node; nothing when it has none or it cannot be read.
std::optional<QuoteSpot> FindBookQuoteSpot(const platform::ProcessMemory* process, int sec_index,
                                           LayoutRef layout);
// The quotes at `spot`, read as the full readers read them there; nothing when they cannot be
// read or a book's node names another security now.
std::optional<BookQuotes> LookAtQuoteSpot(const platform::ProcessMemory* process,
                                          const QuoteSpot& spot);

}  // namespace velkor
