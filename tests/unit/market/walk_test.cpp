/*
 * Drives the simulated market one step at a time from fixed seeds and checks what its random walk
 * does to the books, resting orders and the pause. Each test builds its own market, so nothing
 * carries over between them. Because the seeds are fixed, checks that depend on chance, such as
 * both orders filling within the step limit, rely on the paths those seeds produce.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "practice/market/market.h"
#include "unit/market/market_test_helpers.h"

namespace velkor::market {
namespace {

using testing::Kinds;

// Flattens each book to three numbers per level, in contract order, so that plain vector equality
// compares whole markets. A bid of 3 at 100 becomes 100, 3, 0.
std::vector<std::vector<std::int32_t>> Snapshot(const Market& market) {
  std::vector<std::vector<std::int32_t>> books;
  for (int c = 0; c < static_cast<int>(market.Contracts().size()); ++c) {
    std::vector<std::int32_t> flat;
    for (const BookLevel& level : market.Book(c))
      flat.insert(flat.end(), {level.price, level.bid_quantity, level.offer_quantity});
    books.push_back(flat);
  }
  return books;
}

TEST(Walk, IsReproducibleForASeed) {
  Market a{MarketOptions{.seed = 42}};
  Market b{MarketOptions{.seed = 42}};
  Market other{MarketOptions{.seed = 43}};
  bool differs = false;
  for (int step = 0; step < 300; ++step) {
    a.Step();
    b.Step();
    other.Step();
    ASSERT_EQ(Snapshot(a), Snapshot(b)) << "step " << step;
    // One differing step is enough, since two seeds may coincide at some steps.
    differs = differs || Snapshot(a) != Snapshot(other);
  }
  EXPECT_TRUE(differs);
}

TEST(Walk, KeepsEveryBookWellFormed) {
  Market market{MarketOptions{.seed = 5}};
  std::vector<std::int32_t> first_bids;
  for (int c = 0; c < 5; ++c)
    first_bids.push_back(market.BestQuotes(c).bid);
  for (int step = 0; step < 2000; ++step) {
    market.Step();
    for (int c = 0; c < 5; ++c) {
      const Contract& contract = market.Contracts()[static_cast<std::size_t>(c)];
      const std::vector<BookLevel> book = market.Book(c);
      int bids = 0;
      int offers = 0;
      for (std::size_t i = 0; i < book.size(); ++i) {
        const BookLevel& level = book[i];
        ASSERT_EQ(level.price % contract.price_step, 0);
        if (i > 0) {
          ASSERT_LT(book[i - 1].price, level.price);
        }
        // Bids first, each level on one side only.
        ASSERT_NE(level.bid_quantity > 0, level.offer_quantity > 0);
        // Exactly one side is positive by now, so the else branch is an offer, and a bid found
        // above any offer fails.
        if (level.bid_quantity > 0) {
          ASSERT_EQ(offers, 0);
          ++bids;
        } else {
          ++offers;
        }
      }
      ASSERT_GE(bids, 5);
      ASSERT_GE(offers, 5);
      const Quotes quotes = market.BestQuotes(c);
      ASSERT_LT(quotes.bid, quotes.offer);
      // With a price step of 10, the spread may be 10 or 20 but not 30.
      ASSERT_LE(quotes.offer - quotes.bid, 2 * contract.price_step);
    }
  }
  // It moved, and about as far as a random walk of a step at a time goes.
  for (int c = 0; c < 5; ++c) {
    const std::int32_t step = market.Contracts()[static_cast<std::size_t>(c)].price_step;
    const std::int32_t moved = market.BestQuotes(c).bid - first_bids[static_cast<std::size_t>(c)];
    EXPECT_NE(moved, 0) << c;
    // For 2000 independent moves of one price step either way, the standard deviation is about 45
    // steps, so 300 leaves a wide margin.
    EXPECT_LT(std::abs(moved), 300 * step) << c;
  }
}

TEST(Walk, ReachesRestingOrdersAndTradesThem) {
  Market market{MarketOptions{.seed = 9}};
  const Quotes quotes = market.BestQuotes(0);
  // Both orders start 20 away from the best quotes, so the walk has to travel down to one and up
  // to the other.
  const Outcome buy = market.PlaceOrder({1, "ACC1", 0, false, quotes.bid - 20, 1});
  const Outcome sell = market.PlaceOrder({2, "ACC1", 0, true, quotes.offer + 20, 1});
  std::string seen;
  // The cap ends the loop even if an order is never reached; the checks below then fail.
  for (int step = 0; step < 20000 && (market.Orders()[0].Active() || market.Orders()[1].Active());
       ++step)
    seen += Kinds(market.Step());
  // The same pair of letters appears twice, so either order may fill first, but any extra event
  // fails.
  EXPECT_EQ(seen, "OTOT");
  for (const Trade& trade : market.Trades())
    EXPECT_EQ(trade.price, market.FindOrder(trade.order_number)->price);
  // One lot bought and one sold cancel out.
  EXPECT_EQ(market.PositionOf("ACC1", 0), 0);
  EXPECT_EQ(market.FindOrder(buy.order_number)->status, kStatusFilled);
  EXPECT_EQ(market.FindOrder(sell.order_number)->status, kStatusFilled);
}

TEST(Walk, StandsStillWhilePaused) {
  Market market{MarketOptions{.seed = 3}};
  market.Pause();
  // Taken after the pause, so it is the state that must hold through all 50 steps.
  const auto before = Snapshot(market);
  for (int step = 0; step < 50; ++step)
    EXPECT_TRUE(market.Step().empty());
  EXPECT_EQ(Snapshot(market), before);
  market.Resume();
  for (int step = 0; step < 50; ++step)
    market.Step();
  EXPECT_NE(Snapshot(market), before);
}

}  // namespace
}  // namespace velkor::market
