#pragma once
// One cycle's decisions of the automatic exits, as a pure function of what the terminal showed
// and what the ledger holds. The rules, for every entry of the ledger whatever the switches say:
// when the position it protects is flat, or has turned to the other side, it is cancelled (as
// soon as its number is known); when it holds more lots than the position, it is brought down to
// the position. Every price lies on the contract's price grid. For the selected
// contract, each side that is switched on also keeps its own order: the take-profit at once,
// the stop from the moment the market reaches its trigger (the activation distance from the
// average price, or where breakeven and trailing moved it); each follows the position's size
// and average price. The exit orders live at once never add up to more than the position: a
// stop comes to rest only once the take-profit is gone, and the take-profit stands aside while
// a stop rests. Nor do they exceed it together with the trader's own orders resting on the
// closing side. No exit is placed while any other exit of the contract is still in the ledger, on
// either side. Nothing is decided for an entry whose transaction waits for an answer or whose
// retry waits out its back-off.

#include <array>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "trading/exit_ledger.h"
#include "trading/exit_market.h"
#include "trading/exit_side.h"
#include "trading/stop_trigger.h"

namespace velkor {

// The difference of the average price and an order's price beyond which the order is moved.
inline constexpr std::int64_t kMoveThreshold = 500;

enum class ActionType : std::uint8_t { kPlace, kMove, kCancel };

enum class ActionReason : std::uint8_t {
  kProtect,   // a new order for the position
  kFollow,    // the position's size or average price moved away from the order
  kShrink,    // the order holds more lots than the position
  kFlat,      // the position it protects is closed
  kTurned,    // the position turned to the other side
  kMakeRoom,  // the take-profit makes way for the stop
  kHalted,    // the day's loss limit cancels every order of ours
  kRunAway,   // the market ran past a stop at the market: it follows to stay marketable
};

struct ExitAction {
  ActionType type = ActionType::kPlace;
  ExitKind kind = ExitKind::Stop;
  std::uint64_t key = 0;   // the ledger entry moved or cancelled
  Side side = Side::Sell;  // of a placing
  std::int64_t price = 0;  // of a placing or a move
  std::int64_t lots = 0;   // of a placing or a move
  std::int64_t basis = 0;  // of a placing or a move: the price `price` was worked out from
  ActionReason reason = ActionReason::kProtect;
  // Of the stop's placing: the trigger the market reached.
  StopTrigger trigger;
};

struct PlanInput {
  std::string_view sec_code;  // the selected contract
  const ExitSnapshot& snapshot;
  // The contracts of snapshot.others, in the same order.
  const std::vector<std::string>& other_codes;
  ExitDistances distances;
  std::array<ExitSide, 2> sides;  // indexed by IndexOf(kind)
  const ExitLedger& ledger;
  StopTriggerSettings trigger_settings;
  std::int64_t price_step = 0;  // the selected contract's
  StopFill stop_fill;
  // The lots of the trader's own orders (the hotkeys') resting on the selected contract's
  // closing side: the exits leave them room, so that together they never exceed the position.
  std::int64_t trader_lots = 0;
};

struct ExitPlan {
  std::vector<ExitAction> actions;
  std::array<ExitSide, 2> sides;  // as this cycle leaves them
  // The lots the selected contract's exits may hold beside the trader's own closing orders.
  std::int64_t room = 0;
};

ExitPlan Plan(const PlanInput& input);

// The exit side of a position that is not flat: long positions are closed by selling.
inline Side ExitSideOf(std::int64_t position) {
  return position > 0 ? Side::Sell : Side::Buy;
}

}  // namespace velkor
