#pragma once
// The exit engine's view of the terminal, over the readers of the terminal's memory. Each
// reading also follows the current contract's carried lots in the shared state. It is read on
// one thread, the engine's. Its look at the quotes alone reads them where the last reading found
// them, one call for the table's two cells, and goes the whole way only when that spot is not
// known or cannot be read: the look only tells the engine to read again.

#include <cstdint>
#include <optional>

#include "reader/order_tally.h"
#include "reader/quote_readers.h"
#include "reader/trade_tally.h"
#include "state/shared_state.h"
#include "trading/exit_market.h"

namespace velkor {

class Reading;
class Terminal;

class TerminalExitMarket final : public ExitMarket {
 public:
  explicit TerminalExitMarket(SharedState& state) : state_(state) {}
  std::optional<ExitSnapshot> Read(const ExitReadRequest& request) override;
  std::optional<BookQuotes> Quotes(const Instrument& contract) override;

 private:
  // Where the last whole reading found a contract's quotes, and in which terminal and source.
  struct KnownSpot {
    std::uint64_t generation = 0;
    int class_index = -1;
    int sec_index = -1;
    bool from_book = false;
    QuoteSpot spot;
  };
  void Remember(const Reading& reading, const Terminal& terminal, const Instrument& contract,
                bool from_book);

  SharedState& state_;
  std::optional<KnownSpot> spot_;
  // The engine's own: its readings read only the trades and orders added since the last (and the
  // orders still active then).
  TradeTally tally_;
  OrderTally orders_;
};

}  // namespace velkor
