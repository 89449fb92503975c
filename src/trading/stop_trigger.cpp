#include "trading/stop_trigger.h"

#include <algorithm>

namespace velkor {
namespace {

// +1 for a long position, whose gains are rises; -1 for a short one.
std::int64_t Direction(std::int64_t position) {
  return position > 0 ? 1 : -1;
}

std::int64_t FloorDiv(std::int64_t value, std::int64_t divisor) {
  const std::int64_t quotient = value / divisor;
  return value % divisor != 0 && value < 0 ? quotient - 1 : quotient;
}

// The price on the contract's grid, moved away from the market if it lies between two steps:
// down for a long position's trigger, up for a short one's.
std::int64_t OnGrid(std::int64_t price, std::int64_t price_step, std::int64_t direction) {
  if (price_step <= 1) return price;
  const std::int64_t down = FloorDiv(price, price_step) * price_step;
  return direction > 0 || down == price ? down : down + price_step;
}

// Whether `a` protects more than `b`: higher for a long position, lower for a short one.
bool Tighter(const StopTrigger& a, const StopTrigger& b, std::int64_t direction) {
  return direction * (a.price - b.price) > 0;
}

std::optional<StopTrigger> TighterOf(const std::optional<StopTrigger>& a,
                                     const std::optional<StopTrigger>& b, std::int64_t direction) {
  if (!a) return b;
  return b && Tighter(*b, *a, direction) ? b : a;
}

}  // namespace

std::optional<StopTrigger> MovedTrigger(std::int64_t position, std::int64_t average,
                                        std::int64_t best, const StopTriggerSettings& settings,
                                        std::int64_t price_step) {
  if (best <= 0) return std::nullopt;
  const std::int64_t direction = Direction(position);
  const std::int64_t gain = direction * (best - average);
  std::optional<StopTrigger> moved;
  if (settings.breakeven_after > 0 && gain >= settings.breakeven_after) {
    moved =
        StopTrigger{OnGrid(average + direction * settings.breakeven_offset, price_step, direction),
                    TriggerSource::kBreakeven};
  }
  if (settings.trailing) {
    // Counted from the average price, so that the same average and best price always give the
    // same trigger.
    const std::int64_t step = std::max<std::int64_t>(settings.trailing_step, 1);
    const std::int64_t price =
        average - direction * settings.trailing_distance + direction * FloorDiv(gain, step) * step;
    moved = TighterOf(moved,
                      StopTrigger{OnGrid(price, price_step, direction), TriggerSource::kTrailing},
                      direction);
  }
  return moved;
}

StopTrigger FollowTrigger(StopTriggerMemory& memory, const TriggerInput& in) {
  const std::int64_t direction = Direction(in.position);
  const Side side = direction > 0 ? Side::Sell : Side::Buy;
  const std::int64_t size = direction * in.position;
  if (!memory.open || memory.side != side) {
    memory = {};
    memory.open = true;
    memory.side = side;
  }
  if (in.quote > 0 && (memory.best == 0 || direction * (in.quote - memory.best) > 0)) {
    memory.best = in.quote;
  }
  const std::optional<StopTrigger> now =
      MovedTrigger(in.position, in.average, memory.best, in.settings, in.price_step);
  if (size != memory.size || in.average != memory.average) {
    // Another position than the one the trigger was moved for: worked out afresh.
    memory.size = size;
    memory.average = in.average;
    memory.moved = now;
  } else {
    memory.moved = TighterOf(memory.moved, now, direction);
  }
  const StopTrigger activation{in.average - direction * in.activation, TriggerSource::kActivation};
  memory.in_use =
      memory.moved && Tighter(*memory.moved, activation, direction) ? *memory.moved : activation;
  return memory.in_use;
}

}  // namespace velkor
