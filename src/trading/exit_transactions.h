#pragma once
// The texts of the engine's transactions. Each names the contract of the order it is about, so
// an order placed under one contract is moved and cancelled under that contract's codes
// whichever is selected now. An empty transaction means that a value could not go into a
// transaction safely (a price or a lot count out of range, a code that would add a pair); nothing
// is sent.

#include <cstdint>
#include <string>

#include "gateway/transaction_texts.h"
#include "state/instrument.h"
#include "trading/exit_order.h"

namespace velkor {

struct ExitTextContext {
  std::string account;
  char decimal_separator = ',';
};

// What the engine does, as the digit that ends its identifier.
EngineAction ActionOf(ExitKind kind, bool place, bool move);

Transaction PlaceText(const ExitTextContext& context, const std::string& class_code,
                      const Instrument& contract, const EngineTransactionId& id, Side side,
                      std::int64_t price, std::int64_t lots);
// MODE=0 when the lots stay as they are, MODE=1 with the new lots otherwise.
Transaction MoveText(const ExitTextContext& context, const ExitOrder& order,
                     const EngineTransactionId& id, std::int64_t price, std::int64_t lots);
Transaction CancelText(const ExitTextContext& context, const ExitOrder& order,
                       const EngineTransactionId& id);

}  // namespace velkor
