/*
 * Values a contract's day in 64-bit integers and measures it against a loss floor, holding no
 * state between calls.
 */
#include "trading/day_result.h"

#include "reader/terminal_records.h"

namespace velkor {

std::optional<std::int64_t> DayResult(const TradeTotals& trades, const CarriedLots& carried,
                                      std::int32_t bid, std::int32_t offer) {
  // The carried lots as though bought (or sold) at their reference price today.
  const std::int64_t cash = trades.cash - carried.lots * carried.price;
  const std::int64_t open = trades.net_lots + carried.lots;
  if (open == 0) return cash;
  const bool long_open = open > 0;
  const std::int64_t mark = long_open ? bid : offer;
  // Checks just the side that is used, so a flat contract needs no quotes.
  if (long_open ? mark <= 0 : mark <= 0 || mark >= records::kNoOffer) return std::nullopt;
  return cash + open * mark;
}

LossStanding StandAgainst(std::int64_t result, std::int64_t limit, std::int64_t base) {
  // Base -200 and limit 500 put the floor at -700: -650 leaves 50, -700 is reached.
  const std::int64_t floor = base - limit;
  return {result <= floor, result - floor};
}

}  // namespace velkor
