/*
 * Drives the practice market with random transaction texts and checks its rules after each one.
 * Every round builds one text for one contract, hands it to ExecuteTransaction, may let the market
 * step, and then goes through the orders of all five contracts. After the last round the positions
 * are worked out again from the trade list and compared with those the market keeps.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <string>
#include <utility>

#include "practice/market/seeded_random.h"
#include "practice/market/transaction_executor.h"

namespace velkor::market {
namespace {

// A seeded mix of orders, cancels and moves around the market while it walks: every step, the
// books stay uncrossed, the trader's own buys stay below the own sells, balances stay within
// their orders, and each position is the sum of its trades.
TEST(Consistency, RandomTradingKeepsTheMarketWhole) {
  Market market{MarketOptions{.seed = 77}};
  SeededRandom random(2024);
  const char* const accounts[] = {"A1", "A2"};
  for (int round = 0; round < 2000; ++round) {
    const int contract = static_cast<int>(random.Below(5));
    const Contract& listing = market.Contracts()[static_cast<std::size_t>(contract)];
    const Quotes quotes = market.BestQuotes(contract);
    const std::int64_t price = quotes.bid + listing.price_step * random.Between(-6, 7);
    const std::string head =
        "TRANS_ID=" + std::to_string(round) + ";CLASSCODE=SPBFUT;SECCODE=" + listing.sec_code + ";";
    const auto orders = static_cast<std::uint32_t>(market.Orders().size());
    // The pick may be a finished order or one of another contract, and with no orders yet it is
    // number 1, which does not exist. Such requests belong to the mix.
    const std::string order =
        orders == 0 ? "1" : std::to_string(market.Orders()[random.Below(orders)].number);
    std::string text;
    switch (random.Below(4)) {
      case 0:
      case 1:
        text = head + "ACTION=NEW_ORDER;ACCOUNT=" + accounts[random.Below(2)] +
               ";OPERATION=" + (random.Below(2) ? "B" : "S") + ";PRICE=" + std::to_string(price) +
               ";QUANTITY=" + std::to_string(random.Between(1, 400)) + ";TYPE=L;";
        break;
      case 2:
        text = head + "ACTION=MOVE_ORDERS;MODE=1; FIRST_ORDER_NUMBER=" + order +
               ";FIRST_ORDER_NEW_PRICE=" + std::to_string(price) +
               "; FIRST_ORDER_NEW_QUANTITY=" + std::to_string(random.Between(1, 50)) + ";";
        break;
      default:
        text = head + "ACTION=KILL_ORDER;ORDER_KEY=" + order + ";";
    }
    // The outcome is not looked at: a refused transaction must leave the market just as whole as
    // an accepted one.
    ExecuteTransaction(market, text);
    if (random.Below(2)) market.Step();

    for (int c = 0; c < 5; ++c) {
      const Quotes now = market.BestQuotes(c);
      ASSERT_LT(now.bid, now.offer) << "round " << round;
      // Zero stands for no live order on that side, so the lowest sell needs a special case for
      // its first price, while the highest buy does not.
      std::int32_t best_buy = 0;
      std::int32_t best_sell = 0;
      for (const Order& o : market.Orders()) {
        ASSERT_GE(o.balance, 0);
        ASSERT_LE(o.balance, o.quantity);
        ASSERT_EQ(o.Active(), o.status == kStatusLive);
        if (!o.Active() || o.contract != c) continue;
        ASSERT_GT(o.balance, 0);
        if (o.is_sell)
          best_sell = best_sell == 0 ? o.price : std::min(best_sell, o.price);
        else
          best_buy = std::max(best_buy, o.price);
      }
      // Both accounts are taken together here, so a buy of A1 must also stay below a sell of A2.
      if (best_buy != 0 && best_sell != 0) {
        ASSERT_LT(best_buy, best_sell) << "round " << round;
      }
    }
  }
  std::map<std::pair<std::string, int>, std::int64_t> traded;
  for (const Trade& trade : market.Trades())
    traded[{trade.account, trade.contract}] += trade.is_sell ? -trade.quantity : trade.quantity;
  // Without a single trade the loop below would pass having compared nothing.
  ASSERT_FALSE(traded.empty());
  for (const auto& [key, net] : traded)
    EXPECT_EQ(market.PositionOf(key.first, key.second), net);
}

}  // namespace
}  // namespace velkor::market
