/*
 * Drives one simulated market directly through its calls and checks the events, orders, trades,
 * positions and book levels that result. Each test starts from a fresh fixture that has quoted
 * RIZ1, places orders through a shared shortcut, and compares the outcome with figures worked out
 * from 2 lots a level and a price step of 10. Order numbers returned by one call are the keys for
 * later lookups, moves and kills, so the statements within a test depend on their order. Two
 * parameterised suites run a single body over a table, one for incoming orders and one for mass
 * cancellation.
 */
#include "practice/market/market.h"

#include <gtest/gtest.h>

#include <utility>
#include <vector>

#include "practice/market/market_limits.h"
#include "unit/market/market_test_helpers.h"

namespace velkor::market {
namespace {

using testing::Kinds;
using testing::OfKind;

// Orders and queries take these contract numbers, while the quote and position controls take the
// code, so the two forms must keep naming the same contract.
constexpr int kRiz = 0;  // RIZ1, step 10
constexpr int kLkz = 1;  // LKZ1, step 1

// RIZ1 at 150000 / 150010 with 2 lots at every crowd level.
class MarketTest : public ::testing::Test {
 protected:
  // EXPECT is used because GoogleTest's ASSERT macros return from the function, which a
  // constructor does not allow.
  MarketTest() { EXPECT_TRUE(market.SetQuotes("RIZ1", 150000, 150010, 2).ok()); }

  // The leading 77 is the transaction id that other tests expect back in order events.
  Outcome Place(bool is_sell, std::int64_t price, std::int64_t quantity,
                const std::string& account = "ACC1", int contract = kRiz) {
    return market.PlaceOrder({77, account, contract, is_sell, price, quantity});
  }

  // Filters the market's whole trade list and keeps its sequence, so a comparison checks the order
  // of the fills as well as their prices and lots.
  std::vector<std::pair<std::int32_t, std::int32_t>> TradesOf(std::uint64_t order) const {
    std::vector<std::pair<std::int32_t, std::int32_t>> found;
    for (const Trade& trade : market.Trades())
      if (trade.order_number == order) found.emplace_back(trade.price, trade.quantity);
    return found;
  }

  Market market{MarketOptions{.seed = 11}};
};

// One incoming order and the state expected after matching. The lots in `trades` plus `balance`
// must add up to `quantity`, as in 2 + 2 traded and 1 left of 5.
struct MatchCase {
  const char* name;
  bool is_sell;
  std::int64_t price;
  std::int64_t quantity;
  std::vector<std::pair<std::int32_t, std::int32_t>> trades;  // price, lots
  std::int32_t status;
  std::int32_t balance;
};

class IncomingOrderTest : public MarketTest, public ::testing::WithParamInterface<MatchCase> {};

TEST_P(IncomingOrderTest, TradesAtTheBookAndRestsTheRest) {
  const MatchCase& c = GetParam();
  const Outcome outcome = Place(c.is_sell, c.price, c.quantity);
  ASSERT_FALSE(outcome.refusal);
  // The refusal check above has to stop the test first, since the lookup result is dereferenced
  // without a test of its own.
  const Order& order = *market.FindOrder(outcome.order_number);
  EXPECT_EQ(TradesOf(order.number), c.trades);
  EXPECT_EQ(order.status, c.status);
  EXPECT_EQ(order.balance, c.balance);
  EXPECT_EQ(order.Flags() & kOrderActiveFlag, c.status == kStatusLive ? 1u : 0u);
  // Positions are signed: lots sold count below zero, so the sell that trades 2 + 1 lots must end
  // at -3.
  std::int64_t traded = 0;
  for (const auto& trade : c.trades)
    traded += trade.second;
  EXPECT_EQ(market.PositionOf("ACC1", kRiz), c.is_sell ? -traded : traded);
}

// There are 2 lots at each step away from the spread. A buy of 5 at 150030 therefore takes 2 at
// 150010, 2 at 150020 and 1 at 150030, while the same 5 limited to 150020 stops after 4 and leaves
// 1 resting. The case names become part of the test names, so each must be unique and made of
// letters and digits.
INSTANTIATE_TEST_SUITE_P(
    Table, IncomingOrderTest,
    ::testing::Values(
        MatchCase{"BuyAtTheOffer", false, 150010, 1, {{150010, 1}}, kStatusFilled, 0},
        MatchCase{"BuyWalksLevels",
                  false,
                  150030,
                  5,
                  {{150010, 2}, {150020, 2}, {150030, 1}},
                  kStatusFilled,
                  0},
        MatchCase{
            "BuyBeyondWhatItReaches", false, 150020, 5, {{150010, 2}, {150020, 2}}, kStatusLive, 1},
        MatchCase{"BuyBelowTheOffer", false, 150000, 1, {}, kStatusLive, 1},
        MatchCase{"SellWalksLevels", true, 149990, 3, {{150000, 2}, {149990, 1}}, kStatusFilled, 0},
        MatchCase{"SellAboveTheBid", true, 150010, 3, {}, kStatusLive, 3}),
    [](const auto& info) { return info.param.name; });

// Five lots at 150020 meet 2 + 2 crowd lots. One order event is expected, already showing balance
// 1, and not an entry event followed by an update for each fill.
TEST_F(MarketTest, EnteredOrderReportsItsFinalStateThenItsTrades) {
  const Outcome outcome = Place(false, 150020, 5);
  EXPECT_EQ(Kinds(outcome.events), "OTT");
  const auto order = OfKind<OrderEvent>(outcome.events).at(0);
  EXPECT_EQ(order.number, static_cast<double>(outcome.order_number));
  EXPECT_EQ(order.trans_id, 77u);
  EXPECT_EQ(order.status, kStatusLive);
  EXPECT_EQ(order.balance, 1);
  EXPECT_EQ(order.sec_code, "RIZ1");
  EXPECT_EQ(order.class_code, "SPBFUT");
  const auto trades = OfKind<TradeEvent>(outcome.events);
  EXPECT_EQ(trades[0].order_number, order.number);
  // Fills of one order take consecutive trade numbers.
  EXPECT_EQ(trades[1].number, trades[0].number + 1);
  EXPECT_EQ(trades[1].price, 150020);
  EXPECT_EQ(trades[1].qty, 2);
  EXPECT_EQ(trades[1].is_sell, 0);
}

TEST_F(MarketTest, BookShowsTheTradersRestingLotsLowToHigh) {
  Place(true, 150010, 3);   // joins the crowd's best offer
  Place(false, 150000, 4);  // joins the best bid
  Place(false, 149960, 1);  // joins the fifth bid level
  const std::vector<BookLevel> book = market.Book(kRiz);
  // The levels rise in price with ten bids below ten offers, so the best bid sits at index 9 and
  // the best offer at index 10. Levels are one step of 10 apart, which puts 149960 four places
  // lower, at index 5.
  ASSERT_EQ(book.size(), 20u);
  for (std::size_t i = 1; i < book.size(); ++i)
    EXPECT_LT(book[i - 1].price, book[i].price);
  EXPECT_EQ(book[9].price, 150000);
  // Crowd lots and the trader's own lots are summed in one level, written here as crowd + own.
  EXPECT_EQ(book[9].bid_quantity, 2 + 4);
  EXPECT_EQ(book[9].offer_quantity, 0);
  EXPECT_EQ(book[5].price, 149960);
  EXPECT_EQ(book[5].bid_quantity, 2 + 1);
  EXPECT_EQ(book[10].price, 150010);
  EXPECT_EQ(book[10].offer_quantity, 2 + 3);
  EXPECT_EQ(book[10].bid_quantity, 0);
  EXPECT_EQ(market.BestQuotes(kRiz).bid, 150000);
  EXPECT_EQ(market.BestQuotes(kRiz).offer, 150010);
}

TEST_F(MarketTest, OrderInsideTheSpreadBecomesTheBestPrice) {
  // The fixture's spread is a single step with no price inside it, so it is widened to leave
  // 150010 to 150040 free. The buy stays below the sell, so neither trades.
  ASSERT_TRUE(market.SetQuotes("RIZ1", 150000, 150050, 2).ok());
  Place(false, 150020, 1);
  Place(true, 150040, 1);
  EXPECT_EQ(market.BestQuotes(kRiz).bid, 150020);
  EXPECT_EQ(market.BestQuotes(kRiz).offer, 150040);
}

TEST_F(MarketTest, RestingOrdersTradeAtTheirPriceWhenTheMarketReachesThem) {
  // Neither order trades on entry: 149990 is below the offer of 150010, and 150100 is above the
  // bid of 150000.
  const std::uint64_t buy = Place(false, 149990, 3).order_number;
  const std::uint64_t sell = Place(true, 150100, 1).order_number;
  const ControlResult down = market.SetQuotes("RIZ1", 149970, 149980, 2);
  // The crowd's 2 lots at 149980 and 1 of its lots at 149990 meet the buy at its own price.
  EXPECT_EQ(Kinds(down.events), "OTT");
  EXPECT_EQ(TradesOf(buy),
            (std::vector<std::pair<std::int32_t, std::int32_t>>{{149990, 2}, {149990, 1}}));
  EXPECT_EQ(market.FindOrder(buy)->status, kStatusFilled);
  EXPECT_EQ(OfKind<OrderEvent>(down.events)[0].trans_id, 77u);

  // The bid jumps past the sell at 150100, and its single lot fits within the 5 at the best bid,
  // so one trade at the resting price finishes it.
  const ControlResult up = market.SetQuotes("RIZ1", 150200, 150210, 5);
  EXPECT_EQ(Kinds(up.events), "OT");
  EXPECT_EQ(TradesOf(sell), (std::vector<std::pair<std::int32_t, std::int32_t>>{{150100, 1}}));
  // 3 lots bought less 1 sold.
  EXPECT_EQ(market.PositionOf("ACC1", kRiz), 2);
  // Untouched markets say nothing.
  EXPECT_TRUE(market.SetQuotes("RIZ1", 150200, 150210, 5).events.empty());
}

// The new offer of 149990 reaches only the higher buy, whose 2 lots use it up. The lower buy is
// placed first on purpose: going by time of entry alone would pick the wrong order.
TEST_F(MarketTest, BetterPricedRestingOrderTradesFirst) {
  const std::uint64_t low = Place(false, 149980, 2).order_number;
  const std::uint64_t high = Place(false, 149990, 2).order_number;
  market.SetQuotes("RIZ1", 149980, 149990, 2);  // the crowd offers only 2 lots at 149990
  EXPECT_EQ(market.FindOrder(high)->balance, 0);
  EXPECT_EQ(market.FindOrder(low)->balance, 2);  // not reached
}

// Eight of the nine lots could fill from the crowd, yet the order is refused in full, with no
// trade, because the ninth would reach the resting sell. The buy comes from ACC2 and the sell from
// ACC1, so the rule looks across accounts.
TEST_F(MarketTest, RefusesAnOrderThatWouldTradeWithItsOwnOrder) {
  Place(true, 150050, 1);  // the crowd offers 8 lots below it, at 150010 to 150040
  const std::vector<BookLevel> before = market.Book(kRiz);
  const Outcome crossing = Place(false, 150060, 9, "ACC2");
  ASSERT_TRUE(crossing.refusal);
  EXPECT_EQ(crossing.refusal->reason, RefusalReason::kCrossTrade);
  EXPECT_EQ(market.Book(kRiz).size(), before.size());
  EXPECT_EQ(market.BestQuotes(kRiz).offer, 150010);
  EXPECT_TRUE(market.Trades().empty());

  // Filled by the crowd before it gets there: fine.
  const Outcome short_of_it = Place(false, 150040, 9);
  ASSERT_FALSE(short_of_it.refusal);
  // The 8 lots from 150010 to 150040 are taken, and the ninth stays as a buy at 150040.
  EXPECT_EQ(market.FindOrder(short_of_it.order_number)->balance, 1);
  // Now only the own offer stands between 150040 and the crowd's 150050.
  EXPECT_EQ(Place(false, 150050, 1).refusal->reason, RefusalReason::kCrossTrade);
  // The buy left at 150040 now blocks a sell at that same price.
  EXPECT_EQ(Place(true, 150040, 1).refusal->reason, RefusalReason::kCrossTrade);
  // Refused orders are not stored, so only the first sell and the partly filled buy are counted.
  EXPECT_EQ(market.Orders().size(), 2u);
}

// Starting 150 lots under the limit leaves room for 150 more. The resting 100 count as if already
// bought, so another 51 would make 151 and is refused, while another 50 lands exactly on the limit
// and passes.
TEST_F(MarketTest, HoldsEachAccountToThePositionLimit) {
  ASSERT_TRUE(market.SetPosition("ACC1", "RIZ1", kPositionLimit - 150).ok());
  EXPECT_FALSE(Place(false, 140000, 100).refusal);  // rests
  const Outcome over = Place(false, 140000, 51);
  ASSERT_TRUE(over.refusal);
  EXPECT_EQ(over.refusal->reason, RefusalReason::kPositionLimit);
  EXPECT_FALSE(Place(false, 140000, 50).refusal);
  EXPECT_FALSE(Place(false, 140000, 51, "ACC2").refusal);        // another account
  EXPECT_FALSE(Place(true, 160000, kMaxOrderQuantity).refusal);  // selling reduces
}

// A live order asked for under the wrong contract or account is reported as unknown, while a
// finished one is reported as not active. An empty account applies no account filter, since the
// filled order is still found with it. Contract numbers 5 and -1 get a reason of their own.
TEST_F(MarketTest, KillsOnlyLiveOrdersOfTheNamedContractAndAccount) {
  const std::uint64_t live = Place(false, 149000, 1).order_number;
  const std::uint64_t filled = Place(false, 150010, 1).order_number;
  EXPECT_EQ(market.KillOrder({live, kLkz, ""}).refusal->reason, RefusalReason::kUnknownOrder);
  EXPECT_EQ(market.KillOrder({live, kRiz, "OTHER"}).refusal->reason, RefusalReason::kUnknownOrder);
  EXPECT_EQ(market.KillOrder({filled, kRiz, ""}).refusal->reason, RefusalReason::kOrderNotActive);
  EXPECT_EQ(market.KillOrder({4, kRiz, ""}).refusal->reason, RefusalReason::kUnknownOrder);
  EXPECT_EQ(market.KillOrder({live, 5, ""}).refusal->reason, RefusalReason::kUnknownContract);
  EXPECT_EQ(Place(false, 149000, 1, "ACC1", -1).refusal->reason, RefusalReason::kUnknownContract);
  // The failed kills above must have left the order live for this one to succeed.
  const Outcome killed = market.KillOrder({live, kRiz, "ACC1"});
  ASSERT_FALSE(killed.refusal);
  EXPECT_EQ(Kinds(killed.events), "O");
  EXPECT_EQ(OfKind<OrderEvent>(killed.events)[0].status, kStatusCancelled);
  EXPECT_EQ(market.FindOrder(live)->Flags(), 0u);
}

struct KillAllCase {
  const char* name;
  KillAllRequest request;
  std::vector<int> cancelled;  // indices of the orders placed below
};

class KillAllTest : public MarketTest, public ::testing::WithParamInterface<KillAllCase> {};

TEST_P(KillAllTest, CancelsWhatTheFiltersLetThrough) {
  // Places in this list are the indices used in the table, so these calls, the loop bound of 3 and
  // the table have to change together.
  std::vector<std::uint64_t> numbers{
      Place(false, 149000, 1, "ACC1", kRiz).order_number,
      Place(false, 149000, 1, "ACC2", kRiz).order_number,
      Place(false, 6000, 1, "ACC1", kLkz).order_number,
  };
  const Outcome outcome = market.KillAllOrders(GetParam().request);
  ASSERT_FALSE(outcome.refusal);
  std::vector<int> cancelled;
  for (int i = 0; i < 3; ++i)
    if (market.FindOrder(numbers[static_cast<std::size_t>(i)])->status == kStatusCancelled)
      cancelled.push_back(i);
  EXPECT_EQ(cancelled, GetParam().cancelled);
  EXPECT_EQ(outcome.cancelled, static_cast<int>(cancelled.size()));
  // Each cancelled order gives one order event. A request that matches nothing gives an empty list
  // and is still not refused.
  EXPECT_EQ(Kinds(outcome.events), std::string(cancelled.size(), 'O'));
}

// The request fields are class, contract, base contract and account, and one left empty does not
// filter. Filters combine: RIZ1 with base RTS and ACC1 leaves only order 0, while RIZ1 with base
// LKOH matches no order.
INSTANTIATE_TEST_SUITE_P(
    Table, KillAllTest,
    ::testing::Values(KillAllCase{"Everything", {"SPBFUT", {}, "", ""}, {0, 1, 2}},
                      KillAllCase{"OneContract", {"SPBFUT", kRiz, "RTS", ""}, {0, 1}},
                      KillAllCase{"ContractAndAccount", {"SPBFUT", kRiz, "RTS", "ACC1"}, {0}},
                      KillAllCase{"BaseContract", {"SPBFUT", {}, "LKOH", ""}, {2}},
                      KillAllCase{"Account", {"SPBFUT", {}, "", "ACC1"}, {0, 2}},
                      KillAllCase{"Disagreeing", {"SPBFUT", kRiz, "LKOH", ""}, {}}),
    [](const auto& info) { return info.param.name; });

TEST_F(MarketTest, MoveReplacesTheOrderWithANewNumber) {
  // 2 of 5 lots trade, 3 rest at 150010.
  const Outcome placed = market.PlaceOrder({5, "ACC1", kRiz, false, 150010, 5});
  const std::uint64_t old = placed.order_number;

  // Without a quantity the new order takes the old balance, 5 - 2 = 3. The cancelled order's event
  // comes first and keeps the id 5 it was placed with, while the new order carries the move's id,
  // 41.
  const Outcome kept = market.MoveOrder({41, old, kRiz, 149950, std::nullopt});
  ASSERT_FALSE(kept.refusal);
  EXPECT_GT(kept.order_number, old);
  EXPECT_EQ(Kinds(kept.events), "OO");
  const auto events = OfKind<OrderEvent>(kept.events);
  EXPECT_EQ(events[0].number, static_cast<double>(old));
  EXPECT_EQ(events[0].status, kStatusCancelled);
  EXPECT_EQ(events[0].trans_id, 5u);
  EXPECT_EQ(events[1].trans_id, 41u);
  const Order& moved = *market.FindOrder(kept.order_number);
  EXPECT_EQ(moved.price, 149950);
  EXPECT_EQ(moved.quantity, 3);  // the balance, not the first quantity
  EXPECT_EQ(moved.account, "ACC1");

  // The crowd's lots at 150010 went to the first order and have not come back, so these 4 lots
  // find only 2 at 150020 and 2 stay open.
  const Outcome resized = market.MoveOrder({44, moved.number, kRiz, 150020, 4});
  ASSERT_FALSE(resized.refusal);
  // Into the market: the crowd's 2 lots at 150020 trade at once.
  EXPECT_EQ(Kinds(resized.events), "OOT");
  EXPECT_EQ(market.FindOrder(resized.order_number)->quantity, 4);
  EXPECT_EQ(market.FindOrder(resized.order_number)->balance, 2);
  // 2 lots came from the first order and 2 from the resized one; the move in between traded
  // nothing.
  EXPECT_EQ(market.PositionOf("ACC1", kRiz), 4);

  EXPECT_EQ(market.MoveOrder({45, old, kRiz, 149950, std::nullopt}).refusal->reason,
            RefusalReason::kOrderNotActive);
  EXPECT_EQ(
      market.MoveOrder({45, resized.order_number, kRiz, 149955, std::nullopt}).refusal->reason,
      RefusalReason::kPriceOffStep);
  // An explicit 0 is an error, whereas an absent quantity means that the balance is kept.
  EXPECT_EQ(market.MoveOrder({45, resized.order_number, kRiz, 149950, 0}).refusal->reason,
            RefusalReason::kNonPositiveQuantity);
  EXPECT_TRUE(market.FindOrder(resized.order_number)->Active());  // a refused move leaves it
}

// FillOrder completes the sell in one trade of 3 at its own price, although 150500 is far from the
// quotes and a crowd level holds only 2 lots.
TEST_F(MarketTest, ControlsFillAndCancelLiveOrders) {
  const std::uint64_t first = Place(true, 150500, 3).order_number;
  const std::uint64_t second = Place(false, 149000, 2).order_number;
  const ControlResult filled = market.FillOrder(first);
  ASSERT_TRUE(filled.ok());
  EXPECT_EQ(Kinds(filled.events), "OT");
  EXPECT_EQ(TradesOf(first), (std::vector<std::pair<std::int32_t, std::int32_t>>{{150500, 3}}));
  EXPECT_EQ(market.PositionOf("ACC1", kRiz), -3);
  const ControlResult cancelled = market.CancelOrder(second);
  ASSERT_TRUE(cancelled.ok());
  EXPECT_EQ(Kinds(cancelled.events), "O");
  EXPECT_EQ(market.FindOrder(second)->status, kStatusCancelled);

  EXPECT_FALSE(market.FillOrder(first).ok());
  EXPECT_FALSE(market.CancelOrder(second).ok());
  EXPECT_FALSE(market.FillOrder(1).ok());
}

// Each quote call breaks one rule: an unknown code, no gap between bid and offer, a bid off the
// step, a bid of 0, an offer above the maximum, a negative lot count.
TEST_F(MarketTest, ControlsRefuseWhatTheMarketCannotShow) {
  EXPECT_FALSE(market.SetQuotes("XXZ1", 100, 110).ok());
  EXPECT_FALSE(market.SetQuotes("RIZ1", 150010, 150010).ok());
  EXPECT_FALSE(market.SetQuotes("RIZ1", 150005, 150010).ok());
  EXPECT_FALSE(market.SetQuotes("RIZ1", 0, 10).ok());
  EXPECT_FALSE(market.SetQuotes("RIZ1", 150000, kMaxPrice + 10).ok());
  EXPECT_FALSE(market.SetQuotes("RIZ1", 150000, 150010, -1).ok());
  EXPECT_FALSE(market.MoveMarket("RIZ1", -15000).ok());  // the bid would reach 0
  // Steps are turned into a price change, so a count this large has to be refused and must not
  // wrap round into a plausible price.
  EXPECT_FALSE(market.MoveMarket("RIZ1", INT64_MAX).ok());
  EXPECT_FALSE(market.SetPosition("ACC1", "RIZ1", kPositionLimit + 1).ok());
  EXPECT_FALSE(market.SetPosition("", "RIZ1", 1).ok());
  EXPECT_FALSE(market.SetPosition("ACCOUNT_13_BY", "RIZ1", 1).ok());
  // A refused control leaves the quotes and positions as they were.
  EXPECT_EQ(market.BestQuotes(kRiz).bid, 150000);
  EXPECT_TRUE(market.Positions().empty());
}

// 3 steps of 10 raise both prices by 30 and keep the spread at 10. A position may also be set
// below zero.
TEST_F(MarketTest, MovingTheMarketShiftsBothPricesBySteps) {
  ASSERT_TRUE(market.MoveMarket("RIZ1", 3).ok());
  EXPECT_EQ(market.BestQuotes(kRiz).bid, 150030);
  EXPECT_EQ(market.BestQuotes(kRiz).offer, 150040);
  ASSERT_TRUE(market.SetPosition("ACC1", "RIZ1", -7).ok());
  EXPECT_EQ(market.PositionOf("ACC1", kRiz), -7);
  ASSERT_EQ(market.Positions().size(), 1u);
  EXPECT_EQ(market.Positions()[0].account, "ACC1");
}

}  // namespace
}  // namespace velkor::market
