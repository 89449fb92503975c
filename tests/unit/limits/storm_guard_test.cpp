// The exit engine's storm guard: it switches a side off only for a loop, transactions nothing
// called for (the same order again and again, a refusal repeated), never for what the trader's
// own trading or the market called for, however quick.

#include "trading/storm_guard.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "unit/exits/exit_scenario.h"

namespace velkor::testing {
namespace {

using ::testing::ElementsAre;
using ::testing::IsEmpty;

StormCause Cause(std::int32_t position, std::int32_t average, std::int32_t bid = 0) {
  return {{position, average}, bid, bid == 0 ? 0 : bid + 10};
}

struct StormCase {
  const char* name;
  std::vector<StormCause> causes;  // of a side's transactions, a second apart
  int stopped_at;                  // the transaction that stops the side; -1: none does
};

class Storms : public ::testing::TestWithParam<StormCase> {};

TEST_P(Storms, StopASideOnlyForTransactionsNothingCalledFor) {
  const StormCase& c = GetParam();
  StormGuard guard;
  guard.SetLimit(3);
  int stopped_at = -1;
  for (std::size_t i = 0; i < c.causes.size(); ++i) {
    const auto count = guard.Sent(0, c.causes[i], static_cast<std::uint32_t>(1000 * i));
    if (count && stopped_at < 0) stopped_at = static_cast<int>(i);
  }
  EXPECT_EQ(stopped_at, c.stopped_at);
}

const StormCause kLong1 = Cause(1, 150010);
const StormCause kFlat = Cause(0, 0);

INSTANTIATE_TEST_SUITE_P(
    Table, Storms,
    ::testing::Values(
        // The same order again and again: the first goes for the position, four more are a loop.
        StormCase{"SameAgain", {kLong1, kLong1, kLong1, kLong1, kLong1}, 4},
        // Round trips at any pace: each transaction follows a change.
        StormCase{"RoundTrips",
                  {kLong1, kFlat, kLong1, kFlat, kLong1, kFlat, kLong1, kFlat, kLong1, kFlat},
                  -1},
        // The market moving calls for each move of a stop.
        StormCase{"TheMarketRuns",
                  {Cause(1, 150010, 149900), Cause(1, 150010, 149910), Cause(1, 150010, 149920),
                   Cause(1, 150010, 149930), Cause(1, 150010, 149940), Cause(1, 150010, 149950)},
                  -1},
        // A new average price calls for it too.
        StormCase{"TheAverageMoves",
                  {Cause(2, 150010), Cause(2, 150015), Cause(2, 150020), Cause(2, 150025),
                   Cause(2, 150030)},
                  -1},
        // A loop between round trips still counts.
        StormCase{"LoopAmongTrips", {kLong1, kLong1, kFlat, kFlat, kFlat, kLong1, kLong1}, 6}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(StormGuardTest, AMinuteLaterTheLoopIsForgottenAndEachSideCountsAlone) {
  StormGuard guard;
  guard.SetLimit(2);
  const StormCause cause = Cause(1, 150010);
  for (std::uint32_t at : {0u, 1000u, 2000u})
    EXPECT_FALSE(guard.Sent(0, cause, at).has_value());
  EXPECT_FALSE(guard.Sent(1, cause, 2500).has_value());  // the other side's first
  EXPECT_EQ(guard.Sent(0, cause, 3000), 3);
  // The loop's oldest left the minute: two in it again, within the limit.
  EXPECT_FALSE(guard.Sent(0, cause, 62'000).has_value());
  guard.SetLimit(0);
  for (std::uint32_t at = 63'000; at < 70'000; at += 100)
    EXPECT_FALSE(guard.Sent(0, cause, at).has_value());
}

class StormScenario : public ::testing::Test, public ExitScenario {
 protected:
  StormScenario() {
    engine.SetStormHandler([this](ExitKind kind, const std::string& why) {
      stopped.push_back(std::string(kind == ExitKind::Take ? "take: " : "stop: ") + why);
    });
  }
  std::vector<std::string> stopped;
};

TEST_F(StormScenario, AnActiveTradersRoundTripsNeverSwitchAnExitOff) {
  engine.SetStormLimit(20);
  On(ExitKind::Take);
  // Fifteen round trips within the minute, a take-profit placed and cancelled for each: thirty
  // transactions of the side, every one called for by the position.
  for (int trip = 0; trip < 15; ++trip) {
    terminal.TraderBuys("RIZ1", 1);
    Settle();
    ASSERT_THAT(LiveExits(), ElementsAre("RIZ1 S 1 at 150110")) << trip;
    terminal.TraderSells("RIZ1", 1);
    Settle();
  }
  EXPECT_THAT(stopped, IsEmpty());
  EXPECT_TRUE(engine.View().Take.Enabled);
  terminal.TraderBuys("RIZ1", 1);
  Settle();
  EXPECT_THAT(LiveExits(), ElementsAre("RIZ1 S 1 at 150110"));
  Finish();
}

TEST_F(StormScenario, ARefusalRepeatedSwitchesTheSideOffAndSaysWhy) {
  engine.SetStormLimit(3);
  On(ExitKind::Take);
  terminal.TraderBuys("RIZ1", 2);
  terminal.RefuseNext(1000);
  // Refused again and again with nothing changed: the placing is a loop.
  for (int cycle = 0; cycle < 40 && stopped.empty(); ++cycle)
    Step();
  EXPECT_EQ(stopped,
            std::vector<std::string>{
                "take: Тейк-профит выключен: повторяющихся транзакций за минуту 4, предел 3"});
  EXPECT_FALSE(engine.View().Take.Enabled);
  bool journaled = false;
  for (const JournalEvent& event : journal.Events())
    journaled =
        journaled || (event.kind == JournalKind::kRisk && event.words == stopped[0].substr(6));
  EXPECT_TRUE(journaled);
  terminal.RefuseNext(0);
  EXPECT_THAT(Step(3), IsEmpty());
  Finish();
}

}  // namespace
}  // namespace velkor::testing
