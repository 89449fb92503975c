// A history of past orders and trades: the counts asked for, spread over the contracts and
// twenty accounts, every contract's trades adding up to nothing, the trader's position as it
// was, and the last few orders live and away from the market.
#include <gtest/gtest.h>

#include <map>
#include <set>

#include "practice/market/market.h"

namespace velkor::market {
namespace {

TEST(MarketHistory, AddsOrdersAndTradesThatChangeNoNetAndLeaveTheLastOrdersLive) {
  for (const std::int64_t count : {0, 1, 7, 1000, 1001}) {
    Market market;
    ASSERT_TRUE(market.SetPosition("SPBFUT", "RIZ1", 3).ok());
    ASSERT_TRUE(market.AddHistory(count).ok()) << count;
    EXPECT_EQ(static_cast<std::int64_t>(market.Orders().size()), count);
    const auto trades = static_cast<std::int64_t>(market.Trades().size());
    if (count >= 10) {
      EXPECT_EQ(trades, count - count % 2) << count;
    }
    std::map<int, std::int64_t> net;
    std::set<std::string> accounts;
    for (const Trade& trade : market.Trades()) {
      net[trade.contract] += trade.is_sell ? -trade.quantity : trade.quantity;
      accounts.insert(trade.account);
    }
    for (const auto& [contract, sum] : net)
      EXPECT_EQ(sum, 0) << "contract " << contract << " of " << count;
    EXPECT_EQ(accounts.count("SPBFUT"), 0u);
    EXPECT_EQ(market.PositionOf("SPBFUT", 0), 3);
    if (count >= 1000) {
      EXPECT_EQ(net.size(), 5u);
      EXPECT_EQ(accounts.size(), 20u);
    }
    // The live ones are the last, and rest far enough from the market not to trade.
    std::size_t live = 0;
    for (std::size_t i = 0; i < market.Orders().size(); ++i) {
      const Order& order = market.Orders()[i];
      if (!order.Active()) {
        EXPECT_EQ(live, 0u) << "a done order after a live one";
        continue;
      }
      ++live;
      const Quotes quotes = market.BestQuotes(order.contract);
      EXPECT_TRUE(order.is_sell ? order.price > quotes.offer : order.price < quotes.bid);
    }
    EXPECT_LE(live, 5u);
    if (count > 0) {
      EXPECT_GE(live, 1u);
    }
  }
  Market market;
  EXPECT_FALSE(market.AddHistory(-1).ok());
  EXPECT_FALSE(market.AddHistory(1'000'001).ok());
}

}  // namespace
}  // namespace velkor::market
