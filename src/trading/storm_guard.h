#pragma once
// The exit engine's storm guard: it switches an exit side off when the side loops, sending
// transaction after transaction that nothing called for. A transaction counts only when the
// positions, their average prices and the market it was decided from are all as they were at
// the side's transaction before it: the same order sent again and again, moved back and forth,
// a refusal repeated. What a change called for (the trader's own round trips at any pace, the
// market running) never counts. More than the limit counted in any rolling minute is a loop.
// Not locked: the engine that owns it guards it.

#include <array>
#include <cstdint>
#include <optional>
#include <vector>

#include "trading/event_times.h"

namespace velkor {

// What a transaction was decided from: every position the engine read with its average price,
// and the best quotes.
struct StormCause {
  std::vector<std::int32_t> positions;  // each contract read: its position, then its average
  std::int32_t bid = 0;
  std::int32_t offer = 0;

  bool operator==(const StormCause&) const = default;
};

class StormGuard {
 public:
  // More than `per_minute` counted transactions of one side in any rolling minute stop it (0:
  // never).
  void SetLimit(int per_minute) { limit_ = per_minute; }
  int Limit() const { return limit_; }

  // A transaction of side `side` (0 or 1) went at `now` (milliseconds), decided from `cause`:
  // how many the side has counted in the last minute when that is more than the limit.
  std::optional<int> Sent(std::size_t side, const StormCause& cause, std::uint32_t now);

 private:
  struct Side {
    EventTimes looped{60'000};
    std::optional<StormCause> last;  // what its transaction before was decided from
  };
  int limit_ = 0;
  std::array<Side, 2> sides_;
};

}  // namespace velkor
