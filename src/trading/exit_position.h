#pragma once
// The position the exits work from. The trades give the position as Velkor follows it; the
// positions table gives it as the terminal holds it now. When they differ (a trade of another
// account in the contract, a position changed without a trade) the exits take the smaller of
// the two at once (none while they disagree on the side) and, once the difference has lasted,
// the table's, counting the trades from then on on top of it. The price it counts from is the
// table position's entry price (trading/entry_price.h).

#include <cstdint>

#include "trading/exit_market.h"

namespace velkor {

// Cycles a difference of the trades and the table must last before the table's position is
// taken (about a second).
inline constexpr int kOutsideChangeCycles = 7;

// What the position's reading remembers from one cycle to the next.
struct PositionMemory {
  // The lots the table holds beyond the trades, taken once a difference had lasted.
  std::int32_t offset = 0;
  // The difference being watched, and for how many cycles it has lasted.
  std::int32_t trades = 0;
  std::int32_t table = 0;
  int cycles = 0;
};

// The position's lots, long positive, as the exits take them this cycle.
std::int32_t PositionNow(PositionMemory& memory, const ContractReading& reading);

}  // namespace velkor
