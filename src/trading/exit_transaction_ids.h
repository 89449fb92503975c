#pragma once
// The engine's transaction identifiers: unique within a session, so that no late answer can be
// taken for another transaction's. Each reads as the time of day it was made (hhmmss), a two-digit
// count within that second and the digit of what it does; the count carries over into the next
// second when a second has more than a hundred, and the identifiers keep rising after midnight.

#include <algorithm>
#include <cstdint>
#include <optional>

#include "gateway/transaction_texts.h"
#include "platform/system.h"
#include "trading/exit_order.h"

namespace velkor {

// The exit whose order a placing or move under `trans_id` made, read from the identifier's last
// digit; none for a cancel's identifier, and for the hotkeys' and the safety nets' own.
std::optional<ExitKind> EngineKindOf(std::uint32_t trans_id);

class ExitTransactionIds {
 public:
  EngineTransactionId Next(const platform::TimeOfDay& now, EngineAction action);
  // Every later identifier lies above `used` (one an earlier run made, which its orders carry).
  void Above(std::uint32_t used) { next_ = std::max(next_, used / 10 + 1); }

 private:
  // The next count; the hotkeys' identifiers (1 to 1000) lie below the first one.
  std::uint32_t next_ = 1;
};

}  // namespace velkor
