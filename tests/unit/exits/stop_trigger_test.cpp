// Where the stop's trigger lies as the market moves: paths of quotes for a long and a short
// position, with breakeven, trailing in steps, both together, the position growing or turning,
// and trailing switched off on the way. Activation 50, price step 10, as for RIZ1.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "trading/stop_trigger.h"

namespace velkor {
namespace {

constexpr std::int64_t kActivation = 50;
constexpr std::int64_t kPriceStep = 10;

// One cycle: the quote the position closes into (0: no market), a change of the position or
// of trailing before it, and the trigger expected after it, as "150020 b" (a: the activation's,
// b: breakeven's, t: trailing's).
struct Tick {
  std::int64_t quote;
  std::string trigger;
  std::int64_t position = 0;  // 0: unchanged
  std::int64_t average = 0;
  std::optional<bool> trailing = std::nullopt;
};

struct TriggerPath {
  const char* name;
  std::int64_t position;
  std::int64_t average;
  StopTriggerSettings settings;
  std::vector<Tick> ticks;
};

std::string Describe(const StopTrigger& trigger) {
  const char* source = trigger.source == TriggerSource::kActivation  ? "a"
                       : trigger.source == TriggerSource::kBreakeven ? "b"
                                                                     : "t";
  return std::to_string(trigger.price) + " " + source;
}

class TriggerPaths : public ::testing::TestWithParam<TriggerPath> {};

TEST_P(TriggerPaths, MoveOnlyTowardsTheMarketWhileThePositionStays) {
  const TriggerPath& path = GetParam();
  StopTriggerMemory memory;
  TriggerInput in{path.position, path.average, 0, kActivation, kPriceStep, path.settings};
  std::vector<std::string> seen;
  std::vector<std::string> expected;
  for (const Tick& tick : path.ticks) {
    if (tick.position != 0) in.position = tick.position;
    if (tick.average != 0) in.average = tick.average;
    if (tick.trailing) in.settings.trailing = *tick.trailing;
    in.quote = tick.quote;
    seen.push_back(Describe(FollowTrigger(memory, in)));
    expected.push_back(tick.trigger);
  }
  EXPECT_EQ(seen, expected);
}

constexpr StopTriggerSettings kBreakeven{100, 10, false, 0, 0};
constexpr StopTriggerSettings kTrailing50{0, 0, true, 100, 50};
constexpr StopTriggerSettings kTrailingEveryTick{0, 0, true, 100, 1};
constexpr StopTriggerSettings kBoth{100, 10, true, 150, 10};

INSTANTIATE_TEST_SUITE_P(
    Table, TriggerPaths,
    ::testing::Values(
        TriggerPath{"LongWithNeither",
                    2,
                    150010,
                    {},
                    {{150000, "149960 a"}, {150300, "149960 a"}, {149990, "149960 a"}}},
        // Reached at a gain of 100, not 90; then held however far the market falls back.
        TriggerPath{"LongBreakevenNeverMovesBack",
                    2,
                    150010,
                    kBreakeven,
                    {{150100, "149960 a"},
                     {150110, "150020 b"},
                     {150030, "150020 b"},
                     {150500, "150020 b"}}},
        TriggerPath{"ShortBreakevenNeverMovesBack",
                    -2,
                    150000,
                    kBreakeven,
                    {{149910, "150050 a"}, {149900, "149990 b"}, {149980, "149990 b"}}},
        TriggerPath{"ANegativeOffsetStillProtectsMoreThanTheActivation",
                    2,
                    150010,
                    {100, -30, false, 0, 0},
                    {{150110, "149980 b"}}},
        TriggerPath{"ABreakevenBehindTheActivationIsNotUsed",
                    2,
                    150010,
                    {100, -60, false, 0, 0},
                    {{150110, "149960 a"}}},
        // One step of 50 for every 50 the best bid gains over the average price.
        TriggerPath{"LongTrailingInSteps",
                    2,
                    150010,
                    kTrailing50,
                    {{150000, "149960 a"},
                     {150100, "149960 a"},
                     {150150, "150010 t"},
                     {150190, "150060 t"},
                     {150210, "150110 t"},
                     {150120, "150110 t"}}},
        TriggerPath{"ShortTrailingInSteps",
                    -2,
                    150000,
                    kTrailing50,
                    {{150010, "150050 a"},
                     {149900, "150000 t"},
                     {149860, "150000 t"},
                     {149840, "149950 t"},
                     {149990, "149950 t"}}},
        TriggerPath{"TrailingEveryTick",
                    1,
                    150010,
                    kTrailingEveryTick,
                    {{150230, "150130 t"}, {150240, "150140 t"}, {150200, "150140 t"}}},
        TriggerPath{"BothTheHigherWinsForALong",
                    2,
                    150010,
                    kBoth,
                    {{150120, "150020 b"}, {150300, "150150 t"}, {150200, "150150 t"}}},
        TriggerPath{"BothTheLowerWinsForAShort",
                    -2,
                    150000,
                    kBoth,
                    {{149900, "149990 b"}, {149700, "149850 t"}, {149800, "149850 t"}}},
        // A distance off the price grid puts the trigger on it, away from the market.
        TriggerPath{"LongOnThePriceGrid", 1, 150010, {0, 0, true, 95, 1}, {{150200, "150100 t"}}},
        TriggerPath{"ShortOnThePriceGrid", -1, 150000, {0, 0, true, 95, 1}, {{149800, "149900 t"}}},
        TriggerPath{"NoMarketCountsForNothing",
                    1,
                    150010,
                    kTrailingEveryTick,
                    {{0, "149960 a"}, {150200, "150100 t"}, {0, "150100 t"}}},
        TriggerPath{"TrailingSwitchedOffKeepsTheTrigger",
                    1,
                    150010,
                    kTrailingEveryTick,
                    {{150200, "150100 t"},
                     {150400, "150100 t", 0, 0, false},
                     {150110, "150100 t"},
                     {150400, "150300 t", 0, 0, true}}},
        // Grown at a higher average: the trailing level comes from the best bid since the
        // position opened and stays; breakeven is measured from the new average.
        TriggerPath{"GrowthKeepsTheTrailingLevel",
                    1,
                    150010,
                    {100, 10, true, 100, 10},
                    {{150300, "150200 t"}, {150290, "150200 t", 2, 150150}}},
        TriggerPath{"GrowthWorksBreakevenOutAgain",
                    1,
                    150010,
                    kBreakeven,
                    {{150120, "150020 b"},
                     {150120, "150010 a", 2, 150060},
                     {150160, "150070 b"},
                     {150150, "150070 b", 1, 150060}}},
        // Switched off, trailing's level goes with a change of the position.
        TriggerPath{"GrowthWithTrailingOffDropsItsLevel",
                    1,
                    150010,
                    kTrailingEveryTick,
                    {{150300, "150200 t"},
                     {150300, "150200 t", 0, 0, false},
                     {150290, "150100 a", 2, 150150}}},
        TriggerPath{"ATurnedPositionStartsAfresh",
                    1,
                    150010,
                    kTrailingEveryTick,
                    {{150300, "150200 t"}, {150310, "150350 a", -1, 150300}}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(MovedTrigger, NeedsABestPrice) {
  EXPECT_FALSE(MovedTrigger(1, 150010, 0, kBoth, kPriceStep).has_value());
  EXPECT_FALSE(MovedTrigger(1, 150010, 150200, {}, kPriceStep).has_value());
}

}  // namespace
}  // namespace velkor
