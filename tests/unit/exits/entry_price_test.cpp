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

}  // namespace
}  // namespace velkor
