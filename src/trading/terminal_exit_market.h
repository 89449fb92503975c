#pragma once
// The exit engine's view of the terminal, over the readers of the terminal's memory. Each
// reading also follows the current contract's carried lots in the shared state.

#include "state/shared_state.h"
#include "trading/exit_market.h"

namespace velkor {

class TerminalExitMarket final : public ExitMarket {
 public:
  explicit TerminalExitMarket(SharedState& state) : state_(state) {}
  std::optional<ExitSnapshot> Read(const ExitReadRequest& request) override;

 private:
  SharedState& state_;
};

}  // namespace velkor
