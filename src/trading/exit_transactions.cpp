/*
 * Turns the engine's decisions into transaction texts. Placing and moving first check the price
 * and the lots, then gather the codes and the account through one helper and hand everything to
 * the gateway's text builders. A cancel carries neither price nor lots and goes straight to its
 * builder.
 */
#include "trading/exit_transactions.h"

#include <limits>

namespace velkor {
namespace {

bool FitsInt32(std::int64_t value) {
  return value >= std::numeric_limits<std::int32_t>::min() &&
         value <= std::numeric_limits<std::int32_t>::max();
}

TransactionValues ValuesOf(const ExitTextContext& context, const std::string& class_code,
                           const Instrument& contract) {
  return {class_code, contract.SecCode, context.account, contract.BaseContract,
          context.decimal_separator};
}

// The price as the texts write it; nothing when the price or the scale cannot make one.
bool PriceOf(const Instrument& contract, std::int64_t scaled, double& price) {
  // With a scale of 100, a scaled price of 12345 becomes 123.45. On a refusal `price` keeps its
  // old value, so callers must test the result first.
  if (contract.PriceScale <= 0 || scaled <= 0 || !FitsInt32(scaled)) return false;
  price = static_cast<double>(scaled) / contract.PriceScale;
  return true;
}

// The range is checked on 64 bits because the callers then narrow the lots to 32, where a larger
// count would turn into another number.
bool LotsFit(std::int64_t lots) {
  return lots > 0 && FitsInt32(lots);
}

}  // namespace

// `place` wins over `move`; with neither set the action is a cancel.
EngineAction ActionOf(ExitKind kind, bool place, bool move) {
  if (kind == ExitKind::Stop) {
    return place  ? EngineAction::StopPlaced
           : move ? EngineAction::StopMoved
                  : EngineAction::StopCancelled;
  }
  return place  ? EngineAction::TakePlaced
         : move ? EngineAction::TakeMoved
                : EngineAction::TakeCancelled;
}

Transaction PlaceText(const ExitTextContext& context, const std::string& class_code,
                      const Instrument& contract, const EngineTransactionId& id, Side side,
                      std::int64_t price, std::int64_t lots) {
  double text_price = 0;
  if (!PriceOf(contract, price, text_price) || !LotsFit(lots)) return {};
  return NewOrderText(ValuesOf(context, class_code, contract), id, side, text_price,
                      static_cast<std::int32_t>(lots));
}

Transaction MoveText(const ExitTextContext& context, const ExitOrder& order,
                     const EngineTransactionId& id, std::int64_t price, std::int64_t lots) {
  double text_price = 0;
  if (!PriceOf(*order.contract, price, text_price) || !LotsFit(lots)) return {};
  const TransactionValues values = ValuesOf(context, order.class_code, *order.contract);
  // The lots are compared with those the ledger entry holds: an entry of 3 moved with 3 sends the
  // price alone, with 2 it sends both.
  if (lots == order.lots) return MoveOrdersText(values, id, order.number, text_price);
  return MoveOrdersText(values, id, order.number, text_price, static_cast<std::int32_t>(lots));
}

Transaction CancelText(const ExitTextContext& context, const ExitOrder& order,
                       const EngineTransactionId& id) {
  // The order is named by its number, so the entry must already have one.
  return KillOrderText(ValuesOf(context, order.class_code, *order.contract), id, order.number);
}

}  // namespace velkor
