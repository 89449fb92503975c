#pragma once
// The exit engine's view of the terminal, over the readers of the terminal's memory. Each
// reading also follows the current contract's carried lots in the shared state. It is read on
// one thread, the engine's.

#include "reader/order_tally.h"
#include "reader/trade_tally.h"
#include "state/shared_state.h"
#include "trading/exit_market.h"

namespace velkor {

class TerminalExitMarket final : public ExitMarket {
 public:
  explicit TerminalExitMarket(SharedState& state) : state_(state) {}
  std::optional<ExitSnapshot> Read(const ExitReadRequest& request) override;
  std::optional<BookQuotes> Quotes(const Instrument& contract) override;

 private:
  SharedState& state_;
  // The engine's own: its readings read only the trades and orders added since the last (and the
  // orders still active then).
  TradeTally tally_;
  OrderTally orders_;
};

}  // namespace velkor
