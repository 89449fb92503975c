#pragma once
// The best bid and offer of a security: one cell of the current-parameters table, or both from
// the terminal's order book. Prices are integers in units of the last decimal place.

#include <cstdint>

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

}  // namespace velkor
