/*
 * Answers questions about positions, trades and orders by walking the record tables in the
 * terminal process's memory. The row of the layout gives the offsets, a RecordList opens the
 * table, and the fields are read record by record; without a row the neutral answer comes back
 * before memory is touched. SumTrades and ReadTradeTotals share one forward walk, while
 * ReadPositionTrades and FindLastActiveOrder go from the newest record back. ReadAveragePrice
 * feeds ReadPositionTrades into AveragePriceOf, which is plain arithmetic and works as well on
 * trades gathered another way. A failed read ends a walk, and what was gathered before it stands.
 */
#include "reader/trade_readers.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "core/cp1251.h"
#include "reader/layout_table.h"
#include "reader/record_list.h"
#include "reader/terminal_memory.h"
#include "reader/terminal_records.h"

namespace velkor {

using namespace records;

namespace {

// Walks the session's trades of the security `sec_index`, oldest first, handing each to
// `visit(record, direction)`; a read that fails, here or in `visit` (which then returns false),
// ends the walk: what follows it cannot be trusted.
template <typename Visit>
void ForEachTradeOf(const TerminalMemory& memory, const LayoutRow& row, const RecordList& trades,
                    int sec_index, Visit visit) {
  for (std::int32_t i = 0; i < trades.size(); ++i) {
    const auto record = trades.At(i);
    if (!record) return;
    const auto security = memory.U16(TerminalAddress{*record} + row[kTradeSecurityOffset]);
    if (!security) return;
    // Filtered before the direction is read: another contract's record costs no further reads, and
    // a bad field in it cannot end the walk.
    if (*security != sec_index) continue;
    const auto direction = memory.U16(TerminalAddress{*record} + row[kTradeDirectionOffset]);
    if (!direction) return;
    if (!visit(TerminalAddress{*record}, *direction)) return;
  }
}

}  // namespace

std::int32_t ReadPositionTable(const platform::ProcessMemory* process, std::string_view sec_code,
                               std::string_view account, LayoutRef layout) {
  const LayoutRow* row = layout.row();
  const std::string wanted_code = Utf8ToCp1251(sec_code);
  const std::string wanted_account = Utf8ToCp1251(account);
  // Only the first 11 bytes of either text are compared, so a longer one never matches.
  if (row == nullptr || wanted_code.size() > kPositionTextLength ||
      wanted_account.size() > kPositionTextLength) {
    // The same 0 stands for a flat position, so a caller cannot tell the two apart by the result.
    return 0;
  }
  const TerminalMemory memory(process);
  const auto positions =
      RecordList::ThroughPointer(memory, (*row)[kPositionCountAt], (*row)[kPositionPointersAt]);
  std::int32_t result = 0;
  for (std::int32_t i = 0; i < positions.size(); ++i) {
    const auto record = positions.At(i);
    if (!record) break;
    const auto code = memory.Text(TerminalAddress{*record} + kPositionCodeOffset,
                                  kPositionTextBytes, kPositionTextLength);
    if (!code) break;
    // The code is compared before the account is read, which saves a read on the records of other
    // contracts.
    if (*code != wanted_code) continue;
    const auto holder = memory.Text(TerminalAddress{*record} + kPositionAccountOffset,
                                    kPositionTextBytes, kPositionTextLength);
    if (!holder) break;
    if (*holder != wanted_account) continue;
    const auto net = memory.I32(TerminalAddress{*record} + kPositionNetOffset);
    if (!net) break;
    // No break here: the walk goes on so that a later match replaces this one. Matches of 3 and
    // then 5 give 5; if a read fails between them, 3 stays.
    result = *net;
  }
  return result;
}

std::int32_t SumTrades(const platform::ProcessMemory* process, int sec_index, LayoutRef layout,
                       std::int32_t base) {
  const LayoutRow* row = layout.row();
  // A trade's security index is 16 bits wide: no trade belongs to an index outside them.
  if (row == nullptr || sec_index < 0 || sec_index > 0xFFFF) return base;
  const TerminalMemory memory(process);
  const auto trades = RecordList::Trades(memory, *layout.get());
  // Kept unsigned because signed overflow is undefined: a base of 2147483647 plus one lot bought
  // comes back as -2147483648.
  std::uint32_t sum = static_cast<std::uint32_t>(base);  // wraps like signed 32-bit
  ForEachTradeOf(memory, *row, trades, sec_index,
                 [&](TerminalAddress record, std::uint16_t direction) {
                   const auto quantity = memory.I32(record + (*row)[kTradeQuantityOffset]);
                   if (!quantity) return false;
                   const auto lots = static_cast<std::uint32_t>(*quantity);
                   // A direction other than kBuy counts as a sell, here and in the other trade
                   // walks.
                   sum = direction == kBuy ? sum + lots : sum - lots;
                   return true;
                 });
  return static_cast<std::int32_t>(sum);
}

TradeTotals ReadTradeTotals(const platform::ProcessMemory* process, int sec_index,
                            LayoutRef layout) {
  const LayoutRow* row = layout.row();
  TradeTotals totals;
  if (row == nullptr || sec_index < 0 || sec_index > 0xFFFF) return totals;
  const TerminalMemory memory(process);
  const auto trades = RecordList::Trades(memory, *layout.get());
  ForEachTradeOf(memory, *row, trades, sec_index,
                 [&](TerminalAddress record, std::uint16_t direction) {
                   const auto price = memory.I32(record + (*row)[kTradePriceOffset]);
                   if (!price) return false;
                   const auto quantity = memory.I32(record + (*row)[kTradeQuantityOffset]);
                   if (!quantity) return false;
                   // Both are read as 32-bit values, so their product and a count of them fit
                   // 64 bits.
                   const std::int64_t lots = *quantity;
                   const std::int64_t amount = lots * std::int64_t{*price};
                   // Buying 2 lots at 100 and selling 2 at 110 leaves net_lots at 0 and cash at
                   // -200 + 220 = 20.
                   if (direction == kBuy) {
                     totals.net_lots += lots;
                     totals.cash -= amount;
                   } else {
                     totals.net_lots -= lots;
                     totals.cash += amount;
                   }
                   // Taken after each trade, not at the end, so that a turn in the middle is kept:
                   // buy 2, sell 5, buy 1 runs through 2, -3, -2 and gives low -3 and high 2. A
                   // position that was 3 lots before the session therefore passed through flat.
                   totals.low = std::min(totals.low, totals.net_lots);
                   totals.high = std::max(totals.high, totals.net_lots);
                   return true;
                 });
  return totals;
}

PositionTrades ReadPositionTrades(const platform::ProcessMemory* process, int sec_index,
                                  std::int32_t position, LayoutRef layout) {
  const LayoutRow* row = layout.row();
  PositionTrades taken;
  // A trade's security index is 16 bits wide, so no trade matches an index outside them.
  if (row == nullptr || position == 0 || sec_index < 0 || sec_index > 0xFFFF) return taken;
  const TerminalMemory memory(process);
  const auto trades = RecordList::Trades(memory, *layout.get());
  const bool long_position = position > 0;
  // Widened before the sign is turned, since -2147483648 has no positive counterpart in 32 bits.
  const std::int64_t lots = long_position ? std::int64_t{position} : -std::int64_t{position};
  // Newest first, stopping once the position is explained, so the cost depends on how far back its
  // trades lie.
  for (std::int32_t i = trades.size() - 1; i >= 0 && taken.lots < lots; --i) {
    const auto record = trades.At(i);
    if (!record) break;
    const auto security = memory.U16(TerminalAddress{*record} + (*row)[kTradeSecurityOffset]);
    if (!security) break;
    if (*security != sec_index) continue;
    const auto direction = memory.U16(TerminalAddress{*record} + (*row)[kTradeDirectionOffset]);
    if (!direction) break;
    // Trades against the position are passed over, not netted: they neither use up lots nor change
    // the price sum.
    if ((*direction == kBuy) != long_position) continue;
    const auto price = memory.I32(TerminalAddress{*record} + (*row)[kTradePriceOffset]);
    if (!price) break;
    const auto quantity = memory.I32(TerminalAddress{*record} + (*row)[kTradeQuantityOffset]);
    if (!quantity) break;
    const std::int64_t left = lots - taken.lots;
    // The oldest trade needed is taken in part. For a position of 5 with the newest buys 3 at 100
    // and, before it, 4 at 90, this takes 3 and then 2, so price_sum is 300 + 180 = 480. A
    // negative quantity counts as 0, and the loop's condition keeps `left` above 0, as clamp needs
    // its bounds in order.
    const std::int64_t quantity_taken = std::clamp<std::int64_t>(*quantity, 0, left);
    taken.price_sum += quantity_taken * std::int64_t{*price};
    taken.lots += quantity_taken;
  }
  return taken;
}

std::int32_t ReadAveragePrice(const platform::ProcessMemory* process, int sec_index,
                              std::int32_t position, LayoutRef layout, std::int32_t price_step) {
  // Answers a flat position without walking the trades.
  if (position == 0) return 0;
  return AveragePriceOf(ReadPositionTrades(process, sec_index, position, layout), position,
                        price_step);
}

std::int32_t AveragePriceOf(const PositionTrades& taken, std::int32_t position,
                            std::int32_t price_step) {
  // Also guards the division below, as callers may come here without ReadAveragePrice.
  if (position == 0) return 0;
  const std::int64_t lots = position > 0 ? std::int64_t{position} : -std::int64_t{position};
  // Divided by the whole position, as the terminal's own average is shown; the sum wraps like a
  // signed 32-bit value, so the rounded quotient fits 32 bits.
  const auto sum = static_cast<std::int32_t>(static_cast<std::uint32_t>(taken.price_sum));
  // With 480 for 5 lots this gives 96. nearbyint follows the current rounding mode, by default
  // halves to even, so 2.5 becomes 2. Lots the trades do not explain still count in the divisor:
  // 300 from 3 explained lots of 5 gives 60, not 100.
  const double average = std::nearbyint(static_cast<double>(sum) / static_cast<double>(lots));
  std::int64_t result = static_cast<std::int64_t>(average);
  // Integer division cuts toward zero: with a step of 10, 1237 becomes 1230 and -1237 becomes
  // -1230. A step of 0 must stay excluded, as it would divide by zero.
  if (price_step != 0 && price_step != 1) result = result / price_step * price_step;
  return static_cast<std::int32_t>(result);
}

double FindLastActiveOrder(const platform::ProcessMemory* process, std::string_view /*sec_code*/,
                           LayoutRef layout) {
  const LayoutRow* row = layout.row();
  if (row == nullptr) return 0;
  const TerminalMemory memory(process);
  const auto orders = RecordList::Orders(memory, *layout.get());
  // Walked from the end, so the first active order met is the last one in the table.
  for (std::int32_t i = orders.size() - 1; i >= 0; --i) {
    const auto record = orders.At(i);
    if (!record) break;
    const auto flags = memory.U32(TerminalAddress{*record} + kOrderFlagsOffset);
    if (!flags) break;
    if ((*flags & kOrderActiveFlag) == 0) continue;
    // The number goes into a cancel transaction: one that is no number cannot name an order.
    const double number = memory.F64(TerminalAddress{*record} + kOrderNumberOffset).value_or(0);
    // An unreadable number has already become 0, so it ends the search like one that is not
    // finite; no earlier active order is tried in its place.
    return std::isfinite(number) ? number : 0;
  }
  return 0;
}

}  // namespace velkor
