#pragma once
// Prices on the contract's grid: every price Velkor sends is a multiple of the price step. Which
// way a price between two steps goes depends on what the order is for: a limit that must not
// fill worse than asked goes away from the market (a sell up, a buy down), a stop that must fill
// goes towards it (a sell down, a buy up).

#include <cstdint>

#include "gateway/transaction_texts.h"

namespace velkor {

inline std::int64_t FloorToGrid(std::int64_t price, std::int64_t step) {
  if (step <= 1) return price;
  const std::int64_t quotient = price / step;
  return (price % step != 0 && price < 0 ? quotient - 1 : quotient) * step;
}

inline std::int64_t CeilToGrid(std::int64_t price, std::int64_t step) {
  const std::int64_t down = FloorToGrid(price, step);
  return down == price ? down : down + step;
}

// A sell at no less, a buy at no more than `price`.
inline std::int64_t NoWorseThan(Side side, std::int64_t price, std::int64_t step) {
  return side == Side::Sell ? CeilToGrid(price, step) : FloorToGrid(price, step);
}

// A sell at no more, a buy at no less than `price`.
inline std::int64_t NoLessMarketable(Side side, std::int64_t price, std::int64_t step) {
  return side == Side::Sell ? FloorToGrid(price, step) : CeilToGrid(price, step);
}

}  // namespace velkor
