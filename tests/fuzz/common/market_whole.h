#pragma once
// What holds of the practice market after anything at all was done to it: every book stays
// uncrossed, the trader's own live buys stay below the own live sells, every balance lies within
// its order and an order is active exactly while it is live.

#include <algorithm>

#include "fuzz_input.h"
#include "practice/market/market.h"

namespace fuzz {

inline void RequireMarketWhole(const velkor::market::Market& market) {
  using velkor::market::Order;
  const int contracts = static_cast<int>(market.Contracts().size());
  for (const Order& o : market.Orders()) {
    Require(o.balance >= 0 && o.balance <= o.quantity, "a balance within its order");
    Require(o.Active() == (o.status == velkor::market::kStatusLive), "active exactly while live");
    Require(!o.Active() || o.balance > 0, "a live order has lots left");
    Require(o.contract >= 0 && o.contract < contracts, "an order of a listed contract");
  }
  for (int c = 0; c < contracts; ++c) {
    const velkor::market::Quotes quotes = market.BestQuotes(c);
    Require(quotes.bid < quotes.offer, "an uncrossed book");
    std::int32_t best_buy = 0;
    std::int32_t best_sell = 0;
    for (const Order& o : market.Orders()) {
      if (!o.Active() || o.contract != c) continue;
      if (o.is_sell) {
        best_sell = best_sell == 0 ? o.price : std::min(best_sell, o.price);
      } else {
        best_buy = std::max(best_buy, o.price);
      }
    }
    Require(best_buy == 0 || best_sell == 0 || best_buy < best_sell, "own buys below own sells");
  }
}

}  // namespace fuzz
