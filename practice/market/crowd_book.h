#pragma once
// The other participants' resting orders in one contract: a few price levels a side, one price
// step apart, from the best price outwards. The trader's orders take liquidity from it; the
// market's walk lays it out afresh around new best prices.

#include <cstdint>
#include <deque>
#include <optional>
#include <vector>

#include "practice/market/seeded_random.h"

namespace velkor::market {

struct Level {
  std::int32_t price = 0;
  std::int32_t quantity = 0;
};

struct Fill {
  std::int32_t price = 0;
  std::int32_t quantity = 0;
};

enum class BookSide { kBid, kAsk };

class CrowdBook {
 public:
  // `depth` levels a side (at least 1), quantities of 1 to `max_level_quantity` lots.
  CrowdBook(std::int32_t price_step, int depth, std::int32_t max_level_quantity);

  // How the quantities of a new layout are chosen.
  struct Quantities {
    std::int32_t fixed = 0;  // when above 0, every level gets this quantity
    bool stir = false;       // otherwise: a level kept at its price and side changes a little
  };

  // Lays the levels from `best_bid` down and from `best_ask` up, within the prices the market
  // allows. A level at a price its side had before keeps its quantity (stirred if asked); a new
  // level gets a random one. `best_bid` must be below `best_ask`, both on the price step.
  void Lay(std::int32_t best_bid, std::int32_t best_ask, Quantities quantities,
           SeededRandom& random);

  std::optional<std::int32_t> BestBid() const;
  std::optional<std::int32_t> BestAsk() const;
  // Best first: bids from the highest price down, asks from the lowest up.
  const std::deque<Level>& Bids() const { return bids_; }
  const std::deque<Level>& Asks() const { return asks_; }

  // Takes up to `wanted` lots from the bids (for a sell, at prices at or above `limit`) or the
  // asks (for a buy, at or below `limit`), best level first; one fill per level touched. A level
  // taken empty gives way to a new one at the far end, so the depth stays.
  std::vector<Fill> Take(BookSide side, std::int32_t limit, std::int64_t wanted,
                         SeededRandom& random);

 private:
  std::int32_t RandomQuantity(SeededRandom& random) const;
  std::int32_t Stirred(std::int32_t quantity, SeededRandom& random) const;
  std::deque<Level> LaySide(const std::deque<Level>& old, std::int32_t best, std::int32_t toward,
                            Quantities quantities, SeededRandom& random) const;
  static bool PriceAllowed(std::int64_t price);

  std::int32_t step_;
  int depth_;
  std::int32_t max_level_quantity_;
  std::deque<Level> bids_;
  std::deque<Level> asks_;
};

}  // namespace velkor::market
