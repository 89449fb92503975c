#pragma once
// Where the stop goes out: the price the market must reach against the position before the stop
// order is sent. Without breakeven or trailing it lies the activation distance from the average
// price. Breakeven and trailing move it towards the market as the position gains, and never back
// while the position keeps its size and average price; when either changes, it is worked out
// again from the new average price and the best price seen since the position opened. Moving
// the trigger sends nothing: the stop stays Velkor's own until the market reaches it.

#include <cstdint>
#include <optional>

#include "gateway/transaction_texts.h"

namespace velkor {

// The positions of the breakeven and trailing controls (distances are scaled prices).
struct StopTriggerSettings {
  // Once the best price has gained `breakeven_after` over the average price (0: never), the
  // trigger moves to the average price plus `breakeven_offset` in the position's favour (0 is
  // the average price itself, a negative offset lies on the losing side).
  std::int32_t breakeven_after = 0;
  std::int32_t breakeven_offset = 0;
  // The trigger follows the best price at `trailing_distance`, moving in whole
  // `trailing_step`s counted from the average price (a step of 1 or less follows every tick).
  bool trailing = false;
  std::int32_t trailing_distance = 0;
  std::int32_t trailing_step = 0;
};

enum class TriggerSource : std::uint8_t { kActivation, kBreakeven, kTrailing };

struct StopTrigger {
  std::int64_t price = 0;
  TriggerSource source = TriggerSource::kActivation;
};

// What the trigger keeps of the open position from one cycle to the next.
struct StopTriggerMemory {
  bool open = false;  // it follows a position
  Side side = Side::Sell;
  // The best price to close into seen since the position opened: the highest bid of a long,
  // the lowest offer of a short; 0 while none was seen.
  std::int64_t best = 0;
  // The position the moved trigger was worked out for, and where breakeven or trailing moved it.
  std::int64_t size = 0;
  std::int64_t average = 0;
  std::optional<StopTrigger> moved;
  StopTrigger in_use;  // as the last cycle left it
};

struct TriggerInput {
  std::int64_t position = 0;  // signed lots, not 0
  std::int64_t average = 0;   // the scaled average price, above 0
  // The bid of a long, the offer of a short; 0 when it shows no market (it then counts for
  // nothing).
  std::int64_t quote = 0;
  std::int64_t activation = 0;
  std::int64_t price_step = 0;  // moved triggers lie on the contract's price grid
  StopTriggerSettings settings;
};

// One cycle: takes the quote into the best price, moves the trigger where breakeven or trailing
// say, and gives the trigger in use (the more protective of the activation's and the moved one).
StopTrigger FollowTrigger(StopTriggerMemory& memory, const TriggerInput& input);

// Where breakeven and trailing alone would put the trigger for `best`; none when neither does.
std::optional<StopTrigger> MovedTrigger(std::int64_t position, std::int64_t average,
                                        std::int64_t best, const StopTriggerSettings& settings,
                                        std::int64_t price_step);

}  // namespace velkor
