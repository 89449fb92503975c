#pragma once
// The position the exits work from, and the average price they price from. The trades give the
// position as Velkor follows it; the positions table gives it as the terminal holds it now. When
// they differ (a trade of another account in the contract, a position changed without a trade),
// the exits take the smaller of the two at once (none while they disagree on the side) and, once
// the difference has lasted, the table's, counting the trades from then on on top of it. An average
// price that the session's trades do not explain (part of the position was carried over from an
// earlier day) is never used: those lots count from the position's reference price, the best
// closing price when Velkor first saw them unless the trader typed the real one.

#include <cstdint>
#include <optional>

#include "state/entry_references.h"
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

struct PositionNow {
  std::int32_t position = 0;
  std::int32_t average = 0;  // 0 when there is no price to work from
  // The reference the carried lots count from now; none when every lot is explained or the
  // position is flat.
  std::optional<EntryReference> reference;
  bool reference_taken = false;  // taken in this cycle from the market
};

// `reference` is the contract's stored one; `bid` and `offer` the market's (0 when none).
PositionNow WorkOutPosition(PositionMemory& memory, const ContractReading& reading,
                            const std::optional<EntryReference>& reference, std::int64_t bid,
                            std::int64_t offer, std::int64_t price_step);

}  // namespace velkor
