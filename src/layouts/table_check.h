#pragma once
// The part of a layout's check that reads the tables the position, the average price, the exits,
// the hotkeys and the loss limit trade on: the positions, the trades and the orders, each by the
// walk the readers use.
//
// - Every record looked at must read as one of its kind: a position an account and a code with a
//   net position in lots; a trade a direction of 0 or 1, a number of lots, a security of the
//   list and a price on that security's step near its quotes; an order a whole order number.
// - What the trading interface reported must be there: each order it named, with its number,
//   and not active once it was said to have ended; each trade at its price, lots and side; and
//   no empty positions table once it reported trades.
// - Once the program follows the position as the trades on top of a base (taken when the
//   terminal was found), the positions table's net for the account must still be that sum.
//
// A table without records cannot be told from any other zeros: it is not taken, and what needs
// it stays off until it holds records that pass.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "layouts/layout_evidence.h"
#include "platform/process_memory.h"
#include "reader/layout_table.h"
#include "reader/quote_readers.h"
#include "reader/trade_tally.h"

namespace velkor {

// The traded contract as the lookups found it, and what the tables are held to.
struct TableCheckInput {
  std::string_view sec_code;
  std::string_view account;
  int sec_index = -1;
  std::int32_t step = 0;
  int bid_column = -1;
  int offer_column = -1;
  BookQuotes quotes{0, 0};  // the contract's, from the current-parameters table
  const LayoutEvidence* evidence = nullptr;
  // The part of the position the trades do not explain, as it was taken with the positions and
  // trades of this layout; nothing while they are not both taken.
  std::optional<std::int32_t> position_base;
  // When given, the trades are read through it (only those added since its last reading), as
  // those of the terminal of `generation`.
  TradeTally* tally = nullptr;
  std::uint64_t generation = 0;
};

struct TableCheck {
  std::string failed;  // what failed, in the trader's words; empty when nothing did
  TableSet taken;      // the tables of the layout that hold records and read right
};

TableCheck CheckTables(const platform::ProcessMemory* process, const MemoryLayout& layout,
                       const TableCheckInput& input);

}  // namespace velkor
