/*
 * Keeps two queues of price levels, best price in front, for the crowd's bids and asks. Lay
 * rebuilds both around new best prices and reads the old queues just to carry quantities over.
 * Take eats from the front and refills at the back, so neighbouring levels stay one step apart.
 * Random quantities come from the generator the caller passes in, so the order of calls decides
 * which level gets which number.
 */
#include "practice/market/crowd_book.h"

#include <algorithm>

#include "practice/market/market_limits.h"

namespace velkor::market {

CrowdBook::CrowdBook(std::int32_t price_step, int depth, std::int32_t max_level_quantity)
    : step_(std::max(price_step, 1)),
      depth_(std::max(depth, 1)),
      max_level_quantity_(std::clamp<std::int32_t>(max_level_quantity, 1, kMaxLevelQuantity)) {}

bool CrowdBook::PriceAllowed(std::int64_t price) {
  return price > 0 && price <= kMaxPrice;
}

std::int32_t CrowdBook::RandomQuantity(SeededRandom& random) const {
  return random.Between(1, max_level_quantity_);
}

// The clamp keeps a level from vanishing or outgrowing the crowd. A level fixed at 1000 lots in a
// contract whose maximum is 60 drops to 60 at its first stir.
std::int32_t CrowdBook::Stirred(std::int32_t quantity, SeededRandom& random) const {
  return std::clamp(quantity + random.Between(-2, 2), 1, max_level_quantity_);
}

std::deque<Level> CrowdBook::LaySide(const std::deque<Level>& old, std::int32_t best,
                                     std::int32_t toward, Quantities quantities,
                                     SeededRandom& random) const {
  std::deque<Level> side;
  for (int i = 0; i < depth_; ++i) {
    const std::int64_t price = static_cast<std::int64_t>(best) + std::int64_t{toward} * step_ * i;
    // Prices move steadily outwards, so once one is out of range the rest would be too. With a
    // best bid of 3 and a step of 1, the side ends after 3, 2 and 1, whatever the depth.
    if (!PriceAllowed(price)) break;
    Level level{static_cast<std::int32_t>(price), quantities.fixed};
    if (level.quantity <= 0) {
      const auto kept = std::find_if(old.begin(), old.end(),
                                     [&](const Level& l) { return l.price == level.price; });
      if (kept == old.end())
        level.quantity = RandomQuantity(random);
      else
        level.quantity = quantities.stir ? Stirred(kept->quantity, random) : kept->quantity;
    }
    side.push_back(level);
  }
  return side;
}

void CrowdBook::Lay(std::int32_t best_bid, std::int32_t best_ask, Quantities quantities,
                    SeededRandom& random) {
  quantities.fixed = std::min<std::int64_t>(quantities.fixed, kMaxLevelQuantity);
  bids_ = LaySide(bids_, best_bid, -1, quantities, random);
  asks_ = LaySide(asks_, best_ask, +1, quantities, random);
}

std::optional<std::int32_t> CrowdBook::BestBid() const {
  if (bids_.empty()) return std::nullopt;
  return bids_.front().price;
}

std::optional<std::int32_t> CrowdBook::BestAsk() const {
  if (asks_.empty()) return std::nullopt;
  return asks_.front().price;
}

std::vector<Fill> CrowdBook::Take(BookSide side, std::int32_t limit, std::int64_t wanted,
                                  SeededRandom& random) {
  std::deque<Level>& levels = side == BookSide::kBid ? bids_ : asks_;
  const std::int32_t outward = side == BookSide::kBid ? -step_ : step_;
  const auto reachable = [&](std::int32_t price) {
    return side == BookSide::kBid ? price >= limit : price <= limit;
  };
  std::vector<Fill> fills;
  // Every pass takes at least one lot, so the loop ends within `wanted` passes.
  while (wanted > 0 && !levels.empty() && reachable(levels.front().price)) {
    Level& best = levels.front();
    const auto taken = static_cast<std::int32_t>(std::min<std::int64_t>(wanted, best.quantity));
    fills.push_back({best.price, taken});
    wanted -= taken;
    best.quantity -= taken;
    if (best.quantity > 0) continue;
    // Read before the pop: at a depth of 1 the level being removed is also the last one, and the
    // queue would have no back afterwards.
    const std::int64_t far = std::int64_t{levels.back().price} + outward;
    levels.pop_front();
    if (PriceAllowed(far))
      levels.push_back({static_cast<std::int32_t>(far), RandomQuantity(random)});
  }
  return fills;
}

}  // namespace velkor::market
