/*
 * Values a contract's day at the price its open lots would close at, and measures that value
 * against a loss floor.
 */
#include "trading/day_result.h"

#include "reader/terminal_records.h"

namespace velkor {

std::optional<std::int64_t> DayResult(const TradeTotals& trades, std::int32_t bid,
                                      std::int32_t offer) {
  if (trades.net_lots == 0) return trades.cash;
  const bool long_open = trades.net_lots > 0;
  const std::int64_t mark = long_open ? bid : offer;
  if (long_open ? mark <= 0 : mark <= 0 || mark >= records::kNoOffer) return std::nullopt;
  return trades.cash + trades.net_lots * mark;
}

LossStanding StandAgainst(std::int64_t result, std::int64_t limit, std::int64_t base) {
  // With base -300 and limit 500 the floor is -800; a result of -750 leaves 50.
  const std::int64_t floor = base - limit;
  return {result <= floor, result - floor};
}

}  // namespace velkor
