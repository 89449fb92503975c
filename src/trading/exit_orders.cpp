/*
 * Turns one decision about a side's order into a transaction text and notes in the side's fields
 * what was asked. Placing and moving check the values, make an identifier from the cycle's time
 * and the action, build the text, and write the fields only when the text is not empty. A plain
 * cancel writes nothing, while a drop also clears the side. The remaining functions close an ended
 * order and count the cycles a side waits after refusals.
 */
#include "trading/exit_orders.h"

#include <algorithm>
#include <limits>

namespace velkor {
namespace {

bool FitsInt32(std::int64_t value) {
  return value >= std::numeric_limits<std::int32_t>::min() &&
         value <= std::numeric_limits<std::int32_t>::max();
}

// The price as the texts write it, or nothing when the target or the scale cannot make one.
bool PriceOf(const ExitOrderContext& context, std::int64_t target, double& price) {
  // A scale of 0 cannot divide and a negative one would flip the sign. With a scale of 100, a
  // target of 12345 becomes 123.45.
  if (context.price_scale <= 0 || !FitsInt32(target)) return false;
  price = static_cast<double>(target) / context.price_scale;
  return true;
}

}  // namespace

std::string PlaceExitOrder(ExitFields side, const ExitOrderContext& context, EngineAction action,
                           Side order_side, std::int64_t target, std::int64_t size) {
  double price = 0;
  // Both ranges are checked here so that the narrowing casts below cannot change the price or the
  // lots.
  if (!PriceOf(context, target, price) || size <= 0 || !FitsInt32(size)) return {};
  const EngineTransactionId id = MakeEngineTransactionId(context.now, action);
  std::string text =
      NewOrderText(context.values, id, order_side, price, static_cast<std::int32_t>(size));
  if (text.empty()) return text;
  side.Qty = static_cast<std::int32_t>(size);
  side.Pending = 1;
  side.Price = static_cast<std::int32_t>(target);
  side.TransId = static_cast<std::int32_t>(id.value);
  side.Track.OrderSide = order_side;
  side.Track.Moving = false;
  return text;
}

std::string MoveExitOrder(ExitFields side, const ExitOrderContext& context, EngineAction action,
                          std::int64_t target, std::int64_t size) {
  double price = 0;
  if (!PriceOf(context, target, price) || size <= 0 || !FitsInt32(size)) return {};
  const EngineTransactionId id = MakeEngineTransactionId(context.now, action);
  // Must run while Qty still holds the old lots. With 3 lots held, a size of 3 gives the text
  // without a quantity, and a size of 5 the text that carries it.
  std::string text = size == side.Qty ? MoveOrdersText(context.values, id, side.OrderNum, price)
                                      : MoveOrdersText(context.values, id, side.OrderNum, price,
                                                       static_cast<std::int32_t>(size));
  if (text.empty()) return text;
  side.Track.Moving = true;
  side.Track.MovedOrderNum = side.OrderNum;
  // Saved before Price and Qty are overwritten below; afterwards the old price would be lost and
  // the difference in lots would come out as 0.
  side.Track.PriceBeforeMove = side.Price;
  // Going from 5 lots to 3 records -2. The subtraction is done in 64 bits and clamped, since a
  // negative Qty could push the result past 32 bits.
  side.Track.QtyAddedByMove = static_cast<std::int32_t>(
      std::clamp<std::int64_t>(size - side.Qty, std::numeric_limits<std::int32_t>::min(),
                               std::numeric_limits<std::int32_t>::max()));
  side.Pending = 1;
  side.TransId = static_cast<std::int32_t>(id.value);
  side.Price = static_cast<std::int32_t>(target);
  side.Qty = static_cast<std::int32_t>(size);
  return text;
}

std::string CancelExitOrder(const ExitFields& side, const ExitOrderContext& context,
                            EngineAction action) {
  return KillOrderText(context.values, MakeEngineTransactionId(context.now, action), side.OrderNum);
}

std::string DropExitOrder(ExitFields side, const ExitOrderContext& context, EngineAction action) {
  // The text needs OrderNum, so it is built before the fields are cleared.
  std::string text = CancelExitOrder(side, context, action);
  if (text.empty()) return text;
  // Nothing about the cancelled order may match the side any more: its reports would otherwise
  // bar the side as if the trader had cancelled it.
  side.TransId = 0;
  side.OrderNum = 0;
  side.Price = 0;
  side.Pending = 0;
  side.Allowed = 1;
  side.Track.Moving = false;
  return text;
}

void EndExitOrder(ExitFields side) {
  side.Allowed = side.Status == kOrderCancelled ? 0 : 1;
  side.OrderNum = 0;
  side.Price = 0;
}

bool HoldThisCycle(ExitTrack& track) {
  if (track.HoldCycles <= 0) return false;
  // The call itself uses up a cycle, so it belongs once in each cycle: a hold of 1 gives true once
  // and then false.
  --track.HoldCycles;
  return true;
}

void CountRefusal(ExitTrack& track) {
  // 0, 1, 3, 7, ... cycles: the first refusal is tried again at once.
  track.Rejections = std::min(track.Rejections + 1, 7);
  // Three refusals give (1 << 2) - 1 = 3 cycles, and seven give 63. Capping the count at 7 also
  // keeps the shift small however long the refusals go on.
  track.HoldCycles = std::min((1 << (track.Rejections - 1)) - 1, kMaxHoldCycles);
}

void ClearRefusals(ExitTrack& track) {
  track.Rejections = 0;
  track.HoldCycles = 0;
}

std::int64_t PriceDistance(std::int64_t a, std::int64_t b) {
  return a > b ? a - b : b - a;
}

}  // namespace velkor
