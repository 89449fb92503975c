// The day's result: the session's trades of the contract, both ways, the lots carried over from
// an earlier day counted from their reference price, and the open lots at the price they would
// close at; and where it stands against the loss limit.

#include "trading/day_result.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "reader/terminal_records.h"
#include "unit/reader/terminal_fixture.h"

namespace velkor {
namespace {

constexpr std::uint16_t kSell = 1;

struct ResultCase {
  const char* name;
  TradeTotals trades;
  CarriedLots carried;
  std::int32_t bid;
  std::int32_t offer;
  std::optional<std::int64_t> result;
};

class Result : public ::testing::TestWithParam<ResultCase> {};

TEST_P(Result, IsTheTradesMoneyPlusTheOpenLotsAtTheirClosingPrice) {
  const ResultCase& c = GetParam();
  EXPECT_EQ(DayResult(c.trades, c.carried, c.bid, c.offer), c.result);
}

INSTANTIATE_TEST_SUITE_P(
    Table, Result,
    ::testing::Values(
        ResultCase{"Flat", {0, 250}, {}, 1500, 1510, 250},
        ResultCase{"FlatWithoutAMarket", {0, -40}, {}, 0, records::kNoOffer, -40},
        // Long 2 bought at 1500: sold at the bid.
        ResultCase{"LongAtTheBid", {2, -3000}, {}, 1490, 1500, -20},
        // Short 3 sold at 1510: bought back at the offer.
        ResultCase{"ShortAtTheOffer", {-3, 4530}, {}, 1500, 1520, -30},
        ResultCase{"LongWithoutABid", {2, -3000}, {}, 0, 1500, std::nullopt},
        ResultCase{"ShortWithoutAnOffer", {-1, 1510}, {}, 1500, records::kNoOffer, std::nullopt},
        ResultCase{"ShortWithAnOfferOfZero", {-1, 1510}, {}, 1500, 0, std::nullopt},
        // Long 2 from yesterday at 1500, nothing traded: the market 50 lower.
        ResultCase{"CarriedLongFalls", {0, 0}, {2, 1500}, 1450, 1460, -100},
        // Of it, one sold today at 1480: the rest at the bid, both counted from
        // the reference, so a falling market loses, never gains.
        ResultCase{"CarriedLongHalfSold", {-1, 1480}, {2, 1500}, 1450, 1460, -70},
        ResultCase{"CarriedLongHalfSoldLower", {-1, 1480}, {2, 1500}, 1400, 1410, -120},
        // Short 1 from yesterday at 1500, bought back today at 1490.
        ResultCase{"CarriedShortClosed", {1, -1490}, {-1, 1500}, 0, 0, 10},
        ResultCase{"CarriedShortWithoutAnOffer",
                   {0, 0},
                   {-1, 1500},
                   1400,
                   records::kNoOffer,
                   std::nullopt}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(DayResultTest, OverATradeTableOfSeveralContractsBothWays) {
  TerminalFixture terminal(30);
  auto& image = terminal.image;
  const int spbfut = image.AddClass("SPBFUT");
  const int riz = image.AddSecurity(spbfut, "RIZ1", 10, 0);
  const int edz = image.AddSecurity(spbfut, "EDZ1", 1, 4);
  image.AddColumn("bid", image::ColumnType::kInteger, 0);
  image.AddColumn("offer", image::ColumnType::kDouble, 1);
  // RIZ1 bought 2, sold 3 and bought 2: long 1. EDZ1 sold 5 and bought 2: short 3.
  image.AddTrade({static_cast<std::uint16_t>(riz), records::kBuy, 150000, 2});
  image.AddTrade({static_cast<std::uint16_t>(edz), kSell, 11710, 5});
  image.AddTrade({static_cast<std::uint16_t>(riz), kSell, 150100, 3});
  image.AddTrade({static_cast<std::uint16_t>(edz), records::kBuy, 11700, 2});
  image.AddTrade({static_cast<std::uint16_t>(riz), records::kBuy, 149900, 2});
  image.SetIntegerCell(riz, 0, 149800);
  image.SetDoubleCell(riz, 1, 149810);
  image.SetIntegerCell(edz, 0, 11720);
  image.SetDoubleCell(edz, 1, 11725);

  const auto found = terminal.MakeTerminal();
  const Reading reading(*found);
  Instrument riz1;
  riz1.SecIndex = riz;
  Instrument edz1;
  edz1.SecIndex = edz;
  const BookQuotes riz_quotes = reading.BestQuotes(riz1, false);
  const BookQuotes edz_quotes = reading.BestQuotes(edz1, false);
  // Long 1: what the trades moved, plus the lot sold at the bid.
  EXPECT_EQ(DayResult(reading.Trades(riz1), {}, riz_quotes.bid, riz_quotes.offer),
            -2 * 150000 + 3 * 150100 - 2 * 149900 + 149800);
  // Short 3 at the offer 11725.
  EXPECT_EQ(DayResult(reading.Trades(edz1), {}, edz_quotes.bid, edz_quotes.offer),
            5 * 11710 - 2 * 11700 - 3 * 11725);
  EXPECT_FALSE(reading.Failed());
}

// The limit is given as a positive amount, and the base is the result from which the loss is
// counted, 0 unless a lock was lifted.
struct StandingCase {
  const char* name;
  std::int64_t result;
  std::int64_t limit;
  std::int64_t base;
  bool reached;
  std::int64_t left;
};

class Standing : public ::testing::TestWithParam<StandingCase> {};

TEST_P(Standing, ReachesTheLimitOnceTheResultIsThatFarBelowItsBase) {
  const StandingCase& c = GetParam();
  const LossStanding standing = StandAgainst(c.result, c.limit, c.base);
  EXPECT_EQ(standing.reached, c.reached);
  EXPECT_EQ(standing.left, c.left);
}

// What is left is limit + result - base: FromABase gives 500 - 900 + 600 = 200. Landing exactly on
// the limit already counts as reached, and beyond it the rest goes negative, as in Past, instead
// of stopping at 0.
INSTANTIATE_TEST_SUITE_P(Table, Standing,
                         ::testing::Values(StandingCase{"InProfit", 300, 500, 0, false, 800},
                                           StandingCase{"JustAbove", -499, 500, 0, false, 1},
                                           StandingCase{"At", -500, 500, 0, true, 0},
                                           StandingCase{"Past", -650, 500, 0, true, -150},
                                           // Counted again from a lifted lock's result.
                                           StandingCase{"FromABase", -900, 500, -600, false, 200},
                                           StandingCase{"FromABaseReached", -1100, 500, -600, true,
                                                        0}),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace velkor
