#pragma once
// The day's result of one contract, in scaled price units times lots: what its trades of the
// session brought in and paid out, plus what the lots open now would fetch at the best price (a
// long position sold at the bid, a short one bought back at the offer). The part of the position
// the session's trades do not explain (carried over from an earlier day) is not in the trade
// table with a price: it counts from the reference price it was given.

#include <cstdint>
#include <optional>

#include "reader/trade_readers.h"

namespace velkor {

// The lots of the position that the session's trades do not explain, long positive, and the
// scaled price they count from.
struct CarriedLots {
  std::int64_t lots = 0;
  std::int64_t price = 0;
};

// Nothing when lots are open and the side they would close at shows no market.
std::optional<std::int64_t> DayResult(const TradeTotals& trades, const CarriedLots& carried,
                                      std::int32_t bid, std::int32_t offer);

// How the day stands against its loss limit.
struct LossStanding {
  bool reached = false;
  std::int64_t left = 0;  // how much more may be lost before the limit acts
};

// `limit` above 0; `base` the result the limit counts from (0, or the result when the trader
// lifted an earlier lock of the day). The limit acts once the result has fallen `limit` below
// the base.
LossStanding StandAgainst(std::int64_t result, std::int64_t limit, std::int64_t base);

}  // namespace velkor
