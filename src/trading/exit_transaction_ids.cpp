/*
 * Makes the engine's transaction identifiers as a rising count followed by the action's digit, and
 * reads the exit kind back from that digit.
 */
#include "trading/exit_transaction_ids.h"

#include <algorithm>
#include <string>

namespace velkor {

std::optional<ExitKind> EngineKindOf(std::uint32_t trans_id) {
  // These fixed identifiers go first, since their last digit could pass for an action's.
  switch (trans_id) {
    case kBuyAtOfferTransId:
    case kSellAtBidTransId:
    case kHotkeyOrderTransId:
    case kPlaceSellTransId:
    case kGuardCancelTransId:
    case kGuardCloseTransId:
    case kKillAllTransId:
      return std::nullopt;
    default:
      break;
  }
  switch (static_cast<EngineAction>(trans_id % 10)) {
    case EngineAction::StopMoved:
    case EngineAction::StopPlaced:
      return ExitKind::Stop;
    case EngineAction::TakeMoved:
    case EngineAction::TakePlaced:
      return ExitKind::Take;
    case EngineAction::StopCancelled:
    case EngineAction::TakeCancelled:
      break;
  }
  return std::nullopt;
}

EngineTransactionId ExitTransactionIds::Next(const platform::TimeOfDay& now, EngineAction action) {
  const auto hour = static_cast<std::uint32_t>(std::clamp(now.hour, 0, 23));
  const auto minute = static_cast<std::uint32_t>(std::clamp(now.minute, 0, 59));
  const auto second = static_cast<std::uint32_t>(std::clamp(now.second, 0, 59));
  // At 10:15:30 the clock gives 10153000; a second call in that second takes next_, 10153001. When
  // the clock falls back at midnight, next_ is the larger and the count still rises.
  const std::uint32_t count = std::max(next_, ((hour * 100 + minute) * 100 + second) * 100);
  next_ = count + 1;
  EngineTransactionId id;
  id.value = count * 10 + static_cast<std::uint32_t>(action);
  id.text = std::to_string(id.value);
  return id;
}

}  // namespace velkor
