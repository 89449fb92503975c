#pragma once
// The trader's position, trades and orders as the terminal holds them. Codes and the account
// are UTF-8, compared byte for byte in Windows-1251. Each call reads afresh and keeps no state.

#include <cstdint>
#include <string_view>

#include "platform/process_memory.h"
#include "reader/layout_table.h"

namespace velkor {

// The net position of `sec_code` on `account` in the positions table; the last matching record
// wins; 0 when none matches.
std::int32_t ReadPositionTable(const platform::ProcessMemory* process, std::string_view sec_code,
                               std::string_view account, LayoutRef layout);

// `base` plus the quantities of the trades of security `sec_index`, buys added and sells
// subtracted, in wrapping signed 32-bit arithmetic: the net position that the trades explain.
// Trades of other contracts are passed over, so trading one contract never moves another's
// position. (A trade record carries no account: every account's trades in the contract count.)
std::int32_t SumTrades(const platform::ProcessMemory* process, int sec_index, LayoutRef layout,
                       std::int32_t base);

// What the trades of one security add up to: the net lots bought (sells negative) and the money
// they moved, in scaled price units times lots: what the sells brought in less what the buys
// paid. `low` and `high` are the least and the most the net lots came to along the way, 0 before
// the first trade included: a position that was some lots before the session's first trade went
// through flat during the session exactly when minus those lots lies between them.
struct TradeTotals {
  std::int64_t net_lots = 0;
  std::int64_t cash = 0;
  std::int64_t low = 0;
  std::int64_t high = 0;
};

// The totals of every trade of `sec_index` in the trade table (which holds the session's
// trades), walked to its end; a walk cut short by a read that fails gives what it read so far.
TradeTotals ReadTradeTotals(const platform::ProcessMemory* process, int sec_index,
                            LayoutRef layout);

// What the session's latest trades in the position's direction say of `position` lots: how many
// of its lots they explain (fewer than the position's when part of it was carried over from an
// earlier day, or came about without a trade of this session) and the sum of those lots' prices.
struct PositionTrades {
  std::int64_t lots = 0;
  std::int64_t price_sum = 0;  // scaled price times lots
};
PositionTrades ReadPositionTrades(const platform::ProcessMemory* process, int sec_index,
                                  std::int32_t position, LayoutRef layout);

// The average entry price of `position` lots, rebuilt from the last trades of `sec_index` in the
// position's direction, rounded halves to even and, for a step other than 0 and 1, truncated to
// a multiple of `price_step`. 0 for a flat position.
std::int32_t ReadAveragePrice(const platform::ProcessMemory* process, int sec_index,
                              std::int32_t position, LayoutRef layout, std::int32_t price_step);
// The same average from what the trades say of the position.
std::int32_t AveragePriceOf(const PositionTrades& taken, std::int32_t position,
                            std::int32_t price_step);

// The number of the last active order in the table, as the terminal stores it; 0 when no order
// is active (or the number is not a finite value).
double FindLastActiveOrder(const platform::ProcessMemory* process, std::string_view sec_code,
                           LayoutRef layout);

}  // namespace velkor
