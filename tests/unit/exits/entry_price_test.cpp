// Which lots of a position the session's trades explain: their net since the position was last
// seen flat, on its side; until it has been seen flat, what the trades tell of it.

#include <gtest/gtest.h>

#include "trading/entry_price.h"

namespace velkor {
namespace {

struct ExplainCase {
  const char* name;
  std::int32_t position;
  TradeTotals session;  // net lots, and the least and the most they came to
  std::optional<std::int64_t> flat_at;
  std::int32_t explainable;
};

TEST(EntryPriceTest, TheSessionsTradesExplainTheirNetSinceThePositionWasFlat) {
  const ExplainCase cases[] = {
      {"bought today", 2, {2, 0, 0, 2}, std::nullopt, 2},
      {"short today", -3, {-3, 0, -3, 0}, std::nullopt, -3},
      {"carried, no trade today", 2, {0, 0, 0, 0}, std::nullopt, 0},
      {"carried 2, one more bought", 3, {1, 0, 0, 1}, std::nullopt, 1},
      {"carried 2, one of them sold", 1, {-1, 0, -1, 0}, std::nullopt, 0},
      // Carried 2, sold (flat), one bought: a restart mid-day has not seen it flat.
      {"carried, closed and bought again", 1, {-1, 0, -2, 0}, std::nullopt, 1},
      // Bought 3 today, the table holds 1.
      {"shrunk elsewhere", 1, {3, 0, 0, 3}, std::nullopt, 1},
      // Seen flat with the session's trades at 0: a position set without a trade since.
      {"appeared after the day's round trips", 2, {0, 0, -2, 2}, 0, 0},
      {"bought again after closing it", 2, {0, 0, -2, 2}, -2, 2},
      {"turned since flat", -1, {1, 0, 0, 3}, 2, -1},
      {"flat", 0, {4, 0, 0, 4}, std::nullopt, 0},
  };
  for (const ExplainCase& c : cases)
    EXPECT_EQ(ExplainableLots(c.position, c.session, c.flat_at), c.explainable) << c.name;
}

TEST(EntryPriceTest, CarriedLotsArePricedOnceSeenInARowAndTheTypedPriceOutlivesANewTerminal) {
  // Long 3 of which the session's one buy at 150010 explains one, the market 150000 / 150010.
  CarriedFollowing following;
  PositionSighting sighting{3, {1, 0, 0, 1}, {1, 150010}, {150000, 150010}, 10, 1};
  for (int i = 1; i < kCarriedSightings; ++i)
    EXPECT_EQ(FollowEntry(following, sighting).average, 0) << "sighting " << i;
  EntryPrice price = FollowEntry(following, sighting);
  EXPECT_TRUE(price.taken);
  ASSERT_TRUE(price.reference.has_value());
  EXPECT_EQ(price.reference->carried_lots, 2);
  EXPECT_EQ(price.reference->price, 150000);
  EXPECT_EQ(price.average, 150000);  // 150003 on the grid of 10
  EXPECT_FALSE(FollowEntry(following, sighting).taken);
  following.reference->price = 149800;
  following.reference->typed = true;
  // A terminal found anew, with another day's trades: none of this session's explain the lots.
  // The flat seen in the old one is forgotten, the trader's price is not.
  following.session_at_flat = 5;
  sighting = {3, {}, {}, {150000, 150010}, 10, 2};
  price = FollowEntry(following, sighting);
  EXPECT_FALSE(following.session_at_flat.has_value());
  ASSERT_TRUE(price.reference.has_value());
  EXPECT_EQ(price.reference->carried_lots, 3);
  EXPECT_EQ(price.average, 149800);
  // Flat: nothing carried any more.
  sighting.position = 0;
  FollowEntry(following, sighting);
  EXPECT_FALSE(following.reference.has_value());
  EXPECT_EQ(following.session_at_flat, 0);
}

}  // namespace
}  // namespace velkor
