#pragma once
// One side of the automatic exits (the stop or the take-profit) for the selected contract: its
// switch and what it remembers between cycles. The orders themselves live in the ledger.

#include <cstdint>

#include "gateway/transaction_texts.h"
#include "trading/exit_backoff.h"
#include "trading/stop_trigger.h"

namespace velkor {

// The positions of the three distance up-downs, scaled prices.
struct ExitDistances {
  std::int32_t Activation = 0;
  std::int32_t Stop = 0;
  std::int32_t Take = 0;
};

// How a stop whose trigger the market reached is priced. At the market (the default) it is a
// sell at the lower of its own price and the bid less the slippage allowance (a buy at the
// higher of its price and the offer plus it), moved while the market runs more than the
// allowance past it, so that it fills in a gap; otherwise a limit at its own price.
struct StopFill {
  bool at_market = true;
  std::int32_t slippage = 50;  // scaled price
};

struct ExitSide {
  bool enabled = false;
  // The trader cancelled this side's order while the position was open: no new one until the
  // position has been flat or the side is switched on again.
  bool barred = false;
  // The stop: the market has passed the activation for this position. It stays so until the
  // position is flat or turns, so that a stop waiting for the take-profit to go is not lost
  // because the market stepped back meanwhile.
  bool triggered = false;
  Side trigger_side = Side::Sell;  // the exit side of the position that triggered it
  // The stop: where its trigger lies for the open position, as breakeven and trailing move it.
  StopTriggerMemory trigger;
  // Placings that failed in a row.
  Backoff backoff;
};

}  // namespace velkor
