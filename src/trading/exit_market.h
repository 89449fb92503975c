#pragma once
// The one seam through which the exit engine sees the terminal: once per cycle it asks for what
// it needs, and gets all of it from one reading, or nothing when any part could not be read.
// Nothing is not a flat position: the engine then sends nothing at all.

#include <cstdint>
#include <memory>
#include <optional>
#include <vector>

#include "reader/order_lookup.h"
#include "reader/quote_readers.h"
#include "state/entry_references.h"
#include "state/instrument.h"

namespace velkor {

struct ContractReading {
  std::int32_t position = 0;  // net lots, long positive, as the trades give them on the base
  // The scaled price the position counts from (trading/entry_price.h): the positions table's
  // position's; 0 when unknown or flat. Read for the current contract only.
  std::int32_t average = 0;
  // What the terminal's positions table holds; the same as `position` where nobody else traded.
  std::int32_t table = 0;
};

struct ExitReadRequest {
  std::shared_ptr<const Instrument> current;
  bool quotes = false;
  // Contracts besides the current one that ledger entries protect.
  std::vector<std::shared_ptr<const Instrument>> others;
  // Orders to find in the terminal's order table, and whether to look for another active one.
  std::vector<double> order_numbers;
  bool find_other_active = false;
  // Active orders that do not count as unknown: those the notifications told of.
  std::vector<double> known_numbers;

  bool WantsOrders() const { return !order_numbers.empty() || find_other_active; }
};

struct ExitSnapshot {
  ContractReading current;
  // The current contract's carried lots, as this reading followed them.
  std::optional<EntryReference> reference;
  bool reference_taken = false;  // taken from the market by this reading
  std::int32_t bid = 0;
  std::int32_t offer = 0;
  std::vector<ContractReading> others;    // one for each of the request's, in its order
  std::optional<OrderTableFacts> orders;  // when the request wants orders
};

class ExitMarket {
 public:
  virtual ~ExitMarket() = default;
  virtual std::optional<ExitSnapshot> Read(const ExitReadRequest& request) = 0;
  // The contract's best prices alone, read as cheaply as they can be: a sign that they moved
  // since the last Read, never prices to act on (they may be read where they lay at that Read).
  // Nothing when they cannot be read (or are not watched this way).
  virtual std::optional<BookQuotes> Quotes(const Instrument& /*contract*/) { return std::nullopt; }
};

}  // namespace velkor
