#pragma once
// What the stop and the take-profit steps share: building one transaction for a side's order
// and recording it in the side's fields, and the transitions that are the same for both sides.
// All of it runs under the reply lock. An empty text means that a value could not go into a
// transaction safely; then nothing is recorded, as if the transaction had not been decided.

#include <cstdint>
#include <string>

#include "gateway/transaction_texts.h"
#include "platform/system.h"
#include "trading/take_tread.h"

namespace velkor {

// The difference of the average price and an order's price beyond which the order is moved.
inline constexpr std::int64_t kMoveThreshold = 500;

// The longest wait, in cycles, after the terminal refused a side's transactions many times in a
// row.
inline constexpr int kMaxHoldCycles = 63;

// What every transaction of a cycle is built from.
struct ExitOrderContext {
  const TransactionValues& values;
  std::int32_t price_scale;
  platform::TimeOfDay now;
};

// NEW_ORDER for `size` lots at `target`; records the quantity, the price, the identifier, the
// side and the pending flag.
std::string PlaceExitOrder(ExitFields side, const ExitOrderContext& context, EngineAction action,
                           Side order_side, std::int64_t target, std::int64_t size);

// MOVE_ORDERS of the side's order to `target`, keeping its quantity when it equals `size` and
// giving it `size` lots otherwise; records the new price and quantity and what they were.
std::string MoveExitOrder(ExitFields side, const ExitOrderContext& context, EngineAction action,
                          std::int64_t target, std::int64_t size);

// KILL_ORDER of the side's order. Its identifier is not kept, so its reply matches no side.
std::string CancelExitOrder(const ExitFields& side, const ExitOrderContext& context,
                            EngineAction action);

// The side's order sits on the wrong side of a reversed position: it is cancelled and forgotten,
// and the side starts afresh.
std::string DropExitOrder(ExitFields side, const ExitOrderContext& context, EngineAction action);

// The side's order is no longer live: a new one may be placed unless it was cancelled.
void EndExitOrder(ExitFields side);

// Counts one cycle of a side's wait after a refusal; true while the side must not place or move.
bool HoldThisCycle(ExitTrack& track);

// The terminal refused the side's last placing or move: the next attempt waits the longer the
// more refusals came in a row (none after the first).
void CountRefusal(ExitTrack& track);
// The terminal carried out, or reported on, the side's order: the waiting is over.
void ClearRefusals(ExitTrack& track);

// |a - b| without overflow.
std::int64_t PriceDistance(std::int64_t a, std::int64_t b);

}  // namespace velkor
