// The day the practice terminal keeps across its restart, and the first report of a library's
// subscription.
#include "practice/market/market_day.h"

#include <gtest/gtest.h>

#include "unit/market/market_test_helpers.h"

namespace velkor::market {
namespace {

using testing::OfKind;

// Builds a small trading day on one market, then checks that its state survives being encoded to
// text, decoded and restored into another market, and that order and trade reports can be produced
// from it. The fixture's orders give the tests a filled, a resting and a cancelled case, and their
// saved numbers are what later numbering is compared with. Damaged text has to fail in decoding,
// while a well-formed day that breaks the market's own rules has to fail in restoring.
constexpr int kRiz = 0;  // RIZ1, step 10

// RIZ1 at 150000 / 150010: a buy of 2 that filled, a sell of 3 resting at 150100 of an account
// whose code holds every kind of byte, one cancelled, and a position set by hand.
class DayTest : public ::testing::Test {
 protected:
  // Quotes come first because the buy at 150010 fills by meeting the offer, while the sell at
  // 150100 stays above the bid of 150000. The cancelled order is placed last, so its number is the
  // highest given out.
  DayTest() {
    EXPECT_TRUE(market.SetQuotes("RIZ1", 150000, 150010, 5).ok());
    filled = market.PlaceOrder({11, "ACC1", kRiz, false, 150010, 2}).order_number;
    resting = market.PlaceOrder({12, kOddAccount, kRiz, true, 150100, 3}).order_number;
    cancelled = market.PlaceOrder({13, "ACC1", kRiz, false, 149000, 1}).order_number;
    EXPECT_FALSE(market.KillOrder({cancelled, kRiz, ""}).refusal);
    EXPECT_TRUE(market.SetPosition("ACC2", "LKZ1", -4).ok());
  }

  // Tab, space, backslash and newline could each be mistaken for structure in a line-based text,
  // and the last two bytes lie outside ASCII.
  static constexpr const char* kOddAccount = "A\tB \\n\xD0\x96";
  Market market{MarketOptions{.seed = 3}};
  std::uint64_t filled = 0;
  std::uint64_t resting = 0;
  std::uint64_t cancelled = 0;
};

TEST_F(DayTest, ADayComesBackWholeAndGoesOnWhereItStopped) {
  const std::string text = EncodeDay(market.Day());
  const auto day = DecodeDay(text);
  ASSERT_TRUE(day);
  EXPECT_EQ(*day, market.Day());

  // A different seed shows that the restored state comes from the day and not from the market's
  // options.
  Market restarted{MarketOptions{.seed = 99}};
  ASSERT_EQ(restarted.RestoreDay(*day), "");
  EXPECT_EQ(restarted.Day(), market.Day());
  EXPECT_EQ(restarted.BestQuotes(kRiz).bid, 150000);
  EXPECT_EQ(restarted.PositionOf("ACC1", kRiz), 2);
  EXPECT_EQ(restarted.PositionOf(kOddAccount, kRiz), 0);
  // The resting order still trades at its price, and the numbers go on.
  EXPECT_TRUE(restarted.SetQuotes("RIZ1", 150100, 150110, 5).ok());
  // Raising the bid to 150100 meets the resting sell's price, so its 3 lots fill and the account
  // goes from 0 to -3.
  EXPECT_EQ(restarted.FindOrder(resting)->status, kStatusFilled);
  EXPECT_EQ(restarted.PositionOf(kOddAccount, kRiz), -3);
  const Outcome next = restarted.PlaceOrder({14, "ACC1", kRiz, false, 140000, 1});
  EXPECT_EQ(next.order_number, cancelled + 1);
  ASSERT_EQ(restarted.Trades().size(), 2u);
  EXPECT_EQ(restarted.Trades().back().number, market.Trades().back().number + 1);
}

TEST_F(DayTest, OnlyAWholeDayThatFitsTheMarketIsTaken) {
  const std::string text = EncodeDay(market.Day());
  EXPECT_FALSE(DecodeDay(text.substr(0, text.size() - 4))) << "cut short";
  // Keeping the text up to the first order line leaves the replacement line as the thing to
  // reject.
  EXPECT_FALSE(DecodeDay(text.substr(0, text.find("\nO ") + 1) + "X 1\nEND\n")) << "unknown line";
  EXPECT_FALSE(DecodeDay(text.substr(0, text.find("\nO ") + 1) + "O 1 2 zz 0 0 1 1 1 1\nEND\n"));
  EXPECT_FALSE(DecodeDay("O 1 2 3\nEND\n"));
  EXPECT_FALSE(DecodeDay(""));

  DayState out_of_turn = market.Day();
  // Only the second order's number moves, which breaks the run of numbers while the rest of the
  // day stays valid.
  out_of_turn.orders[1].number += 7;
  DayState unknown = market.Day();
  unknown.trades[0].contract = 40;
  Market other;
  const DayState before = other.Day();
  EXPECT_NE(other.RestoreDay(out_of_turn), "");
  EXPECT_NE(other.RestoreDay(unknown), "");
  // A refused restore must leave the market exactly as it was, with nothing partly applied.
  EXPECT_EQ(other.Day(), before);
}

TEST_F(DayTest, ANewDayHasNothingAndItsNumbersGoOn) {
  market.ClearDay();
  EXPECT_TRUE(market.Orders().empty());
  EXPECT_TRUE(market.Trades().empty());
  EXPECT_TRUE(market.Positions().empty());
  EXPECT_EQ(market.PlaceOrder({15, "ACC1", kRiz, false, 140000, 1}).order_number, cancelled + 1);
  // With no orders left to count from, the encoded day must itself carry where the numbering
  // stands.
  const auto day = DecodeDay(EncodeDay(market.Day()));
  ASSERT_TRUE(day);
  Market restarted;
  EXPECT_EQ(restarted.RestoreDay(*day), "");
  EXPECT_EQ(restarted.Orders().front().number, cancelled + 1);
}

TEST_F(DayTest, TheFirstReportNamesEveryOrderAndTradeThenItsEnd) {
  const auto orders = OfKind<OrderEvent>(InitialOrderReport(market));
  // Three orders plus one closing event, which carries zero for its number and transaction.
  ASSERT_EQ(orders.size(), 4u);
  for (std::size_t i = 0; i < 3; ++i)
    EXPECT_EQ(orders[i].mode, kModeInitial);
  EXPECT_EQ(orders[0].number, static_cast<double>(filled));
  EXPECT_EQ(orders[0].trans_id, 11u);
  EXPECT_EQ(orders[1].trans_id, 12u);
  EXPECT_EQ(orders[1].status, kStatusLive);
  EXPECT_EQ(orders[1].balance, 3);
  EXPECT_EQ(orders[2].status, kStatusCancelled);
  EXPECT_EQ(orders[3].mode, kModeInitialEnd);
  EXPECT_EQ(orders[3].number, 0);
  EXPECT_EQ(orders[3].trans_id, 0u);

  const auto trades = OfKind<TradeEvent>(InitialTradeReport(market));
  ASSERT_EQ(trades.size(), 2u);
  EXPECT_EQ(trades[0].mode, kModeInitial);
  EXPECT_EQ(trades[0].order_number, static_cast<double>(filled));
  EXPECT_EQ(trades[0].qty, 2);
  EXPECT_EQ(trades[1].mode, kModeInitialEnd);
  EXPECT_EQ(trades[1].number, 0);

  // A market with nothing yet says only that the report has ended.
  const Market empty;
  EXPECT_EQ(OfKind<OrderEvent>(InitialOrderReport(empty)).size(), 1u);
  EXPECT_EQ(OfKind<TradeEvent>(InitialTradeReport(empty)).size(), 1u);
}

}  // namespace
}  // namespace velkor::market
