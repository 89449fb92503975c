/*
 * Takes the larger of the clock's count and the one after the last used, so identifiers rise even
 * when the clock stands still or goes back.
 */
#include "trading/exit_transaction_ids.h"

#include <algorithm>
#include <string>

namespace velkor {

EngineTransactionId ExitTransactionIds::Next(const platform::TimeOfDay& now, EngineAction action) {
  const auto hour = static_cast<std::uint32_t>(std::clamp(now.hour, 0, 23));
  const auto minute = static_cast<std::uint32_t>(std::clamp(now.minute, 0, 59));
  const auto second = static_cast<std::uint32_t>(std::clamp(now.second, 0, 59));
  // 14:03:27 gives 14032700; a second call within that second gives 14032701.
  const std::uint32_t count = std::max(next_, ((hour * 100 + minute) * 100 + second) * 100);
  next_ = count + 1;
  EngineTransactionId id;
  id.value = count * 10 + static_cast<std::uint32_t>(action);
  id.text = std::to_string(id.value);
  return id;
}

}  // namespace velkor
