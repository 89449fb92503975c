// The pure decision of a cycle: what it sends for a reading of the terminal and a ledger.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <memory>

#include "trading/exit_plan.h"

namespace velkor {
namespace {

using ::testing::ElementsAre;
using ::testing::ElementsAreArray;
using ::testing::IsEmpty;

// Sets only the code and the price scale. The price step reaches the plan through Cycle::step
// instead, so a case can change the grid without a new contract.
std::shared_ptr<const Instrument> Contract(const char* code) {
  Instrument instrument;
  instrument.SecCode = code;
  instrument.PriceScale = 1;
  return std::make_shared<const Instrument>(instrument);
}
// Both contracts must stand above Entry, whose default member initializer names kRiz1.
const auto kRiz1 = Contract("RIZ1");
const auto kLkz1 = Contract("LKZ1");

// One ledger order in short form. The defaults make it a live order in RIZ1, so a case spells out
// the state or the contract only where it matters.
struct Entry {
  ExitKind kind;
  Side side;
  std::int32_t price;
  std::int32_t lots;
  OrderState state = OrderState::kLive;
  std::shared_ptr<const Instrument> contract = kRiz1;
};

// Turns an action into a line the table can compare. A placing shows side, lots and price but no
// key; a move or cancel names the ledger entry by its key instead, and leaves the side out. A case
// therefore does not check the side of a move.
std::string Describe(const ExitAction& action) {
  const std::string kind = action.kind == ExitKind::Stop ? "stop" : "take";
  const std::string side = action.side == Side::Sell ? "S" : "B";
  switch (action.type) {
    case ActionType::kPlace:
      return "place " + kind + " " + side + " " + std::to_string(action.lots) + " at " +
             std::to_string(action.price);
    case ActionType::kMove:
      return "move " + kind + " #" + std::to_string(action.key) + " to " +
             std::to_string(action.price) + " qty " + std::to_string(action.lots);
    case ActionType::kCancel:
      // Leaves the switch for the shared return below, which gives the cancel text.
      break;
  }
  return "cancel " + kind + " #" + std::to_string(action.key);
}

// Long 3 at 900 unless a case says otherwise; activation 50, stop 100, take 50 from the average.
struct Cycle {
  // The cases use designated initializers, which must follow the order of declaration: a field
  // inserted or moved here can stop existing cases from compiling.
  bool stop_on = true;
  bool take_on = true;
  std::int32_t position = 3;
  std::int32_t average = 900;
  // 880 lies above the activation at 900 - 50 = 850, so by default the stop is not due and only
  // the take-profit has something to do.
  std::int32_t bid = 880;
  std::int32_t offer = 881;
  std::vector<Entry> entries = {};
  std::int32_t other_position = 0;  // LKZ1's
  bool triggered = false;
  std::int64_t step = 1;
  ExitDistances distances{50, 100, 50};
  bool at_market = false;  // the stop
  std::int64_t trader_lots = 0;
  bool take_barred = false;
};

class PlanTest : public ::testing::Test {
 protected:
  // Builds the whole input of a cycle from one case: the ledger first, then the reading, then the
  // two sides. Entries are added to the fixture's ledger and never removed, so a second call in
  // one test would add the same orders again under new keys.
  ExitPlan Run(const Cycle& c) {
    for (const Entry& e : c.entries) {
      ExitOrder order;
      order.class_code = "SPBFUT";
      order.contract = e.contract;
      order.kind = e.kind;
      order.side = e.side;
      order.price = e.price;
      order.lots = e.lots;
      order.state = e.state;
      // Taken before the order is added: the first gets 5000, the second 5001. These numbers stay
      // distinct from each other and from the small ledger keys that the expected lines show, such
      // as #1 and #2.
      order.number = 5000 + static_cast<double>(ledger.Entries().size());
      ledger.Add(order);
    }
    snapshot.current = {c.position, c.average};
    // Quotes pass through unchanged, including the bid of 0 and the offer of 99999999 that two
    // cases use for a missing quote. Compared blindly, 0 would be below a long position's
    // activation at 850, and 99999999 above a short one's at 950; both cases expect the
    // take-profit and no stop.
    snapshot.bid = c.bid;
    snapshot.offer = c.offer;
    // One reading for the one name in `others`; a further contract needs an entry in both lists.
    snapshot.others = {{c.other_position, 500}};
    std::array<ExitSide, 2> sides;
    sides[IndexOf(ExitKind::Stop)].enabled = c.stop_on;
    sides[IndexOf(ExitKind::Stop)].triggered = c.triggered;
    // Set whatever the position of the case, which lets a short position be run with a trigger
    // left over from a long one.
    sides[IndexOf(ExitKind::Stop)].trigger_side = Side::Sell;  // triggered by a long position
    sides[IndexOf(ExitKind::Take)].enabled = c.take_on;
    sides[IndexOf(ExitKind::Take)].barred = c.take_barred;
    // The allowance of 50 is passed in every case but shows only with at_market: at a bid of 700
    // the stop goes out at 700 - 50 = 650, while the limit stop of the same gap stays at 800.
    return Plan({"RIZ1", snapshot, others, c.distances, sides, ledger, trigger_settings, c.step,
                 StopFill{c.at_market, 50}, c.trader_lots});
  }
  // Keeps the order of the plan, and the matcher compares in order, so a case also fixes which
  // action comes first.
  std::vector<std::string> Actions(const Cycle& c) {
    std::vector<std::string> described;
    for (const ExitAction& action : Run(c).actions)
      described.push_back(Describe(action));
    return described;
  }

  // The framework makes a new fixture for each test, so the ledger starts empty and keys count
  // from 1 in every case.
  ExitLedger ledger;
  ExitSnapshot snapshot;
  std::vector<std::string> others{"LKZ1"};
  // Left at its defaults for all the cases run through the table.
  StopTriggerSettings trigger_settings;
};

struct PlanCase {
  // Becomes part of the test's name, so it must be unique in the table and hold only characters
  // the framework allows there.
  const char* name;
  Cycle cycle;
  std::vector<std::string> actions;
};

class OneCycle : public PlanTest, public ::testing::WithParamInterface<PlanCase> {};

TEST_P(OneCycle, Decides) {
  // An empty list is a real expectation: the cycle must send nothing at all.
  EXPECT_THAT(Actions(GetParam().cycle), ElementsAreArray(GetParam().actions));
}

// These rest where the default distances put them for long 3 at 900: the take-profit at 900 + 50 =
// 950, the stop at 900 - 100 = 800. With the average unchanged, a move in a case therefore comes
// from the size or the market.
const Entry kTake{ExitKind::Take, Side::Sell, 950, 3};
const Entry kStop{ExitKind::Stop, Side::Sell, 800, 3};

// Each case changes a few fields of the default cycle. On the grid of 10 with distances 55, 105
// and 55, the long take-profit 955 goes up to 960 and the short one 845 down to 840; the long stop
// 795 goes down to 790 and the short one 1005 up to 1010. The two cases about five hundred measure
// from the stop's own price of 800: an average of 1300 is exactly 500 away and moves nothing, 1301
// is 501 away and moves the stop to 1301 - 100 = 1201.
INSTANTIATE_TEST_SUITE_P(
    Table, OneCycle,
    ::testing::Values(
        PlanCase{"TakeProfitAtOnce", {}, {"place take S 3 at 950"}},
        PlanCase{"ShortTakeProfit",
                 {.position = -2, .bid = 920, .offer = 921},
                 {"place take B 2 at 850"}},
        PlanCase{"NoStopAboveTheActivation", {.bid = 851, .entries = {kTake}}, {}},
        // At the activation the take-profit makes way; the stop waits until it has gone.
        PlanCase{"ActivationWithdrawsTheTakeProfit",
                 {.bid = 850, .entries = {kTake}},
                 {"cancel take #1"}},
        PlanCase{"StopOnceNothingElseCloses", {.bid = 850}, {"place stop S 3 at 800"}},
        PlanCase{"ShortStopAtTheOffer",
                 {.position = -2, .bid = 949, .offer = 950},
                 {"place stop B 2 at 1000"}},
        PlanCase{
            "StopWaitsForAnOutstandingTakeProfit",
            {.bid = 850, .entries = {{ExitKind::Take, Side::Sell, 950, 3, OrderState::kPlacing}}},
            {}},
        PlanCase{"TriggeredStaysWhileTheMarketStepsBack",
                 {.triggered = true},
                 {"place stop S 3 at 800"}},
        PlanCase{"NoBidIsNoActivation", {.bid = 0, .offer = 881}, {"place take S 3 at 950"}},
        PlanCase{"NoOfferIsNoActivation",
                 {.position = -2, .bid = 900, .offer = 99999999},
                 {"place take B 2 at 850"}},
        PlanCase{"TakeProfitStandsAsideWhileAStopRests", {.entries = {kStop}}, {}},
        PlanCase{
            "TakeProfitStandsAsideForAStopSwitchedOff", {.stop_on = false, .entries = {kStop}}, {}},
        PlanCase{"GrowthMovesTheTakeProfitWithMode1",
                 {.position = 5, .entries = {kTake}},
                 {"move take #1 to 950 qty 5"}},
        PlanCase{"GrowthMovesTheStopOnlyWhenActivated",
                 {.position = 5, .bid = 851, .entries = {kStop}},
                 {}},
        PlanCase{"ActivatedStopFollowsTheSize",
                 {.position = 5, .bid = 850, .entries = {kStop}},
                 {"move stop #1 to 800 qty 5"}},
        PlanCase{"ATooLargeStopComesDownAtOnceAtItsPrice",
                 {.position = 1, .entries = {kStop}},
                 {"move stop #1 to 800 qty 1"}},
        PlanCase{"AverageFiveHundredAwayMovesNothing",
                 {.average = 1300, .bid = 1, .entries = {kStop}},
                 {}},
        PlanCase{"AverageBeyondFiveHundredMovesTheStop",
                 {.average = 1301, .bid = 1, .entries = {kStop}},
                 {"move stop #1 to 1201 qty 3"}},
        PlanCase{"FlatCancelsEveryLiveOrder",
                 {.position = 0, .entries = {kStop, kTake}},
                 {"cancel stop #1", "cancel take #2"}},
        PlanCase{
            "FlatWaitsForAnOutstandingOrder",
            {.position = 0, .entries = {{ExitKind::Take, Side::Sell, 950, 3, OrderState::kMoving}}},
            {}},
        PlanCase{"FlatCancelsWithBothSidesOff",
                 {.stop_on = false, .take_on = false, .position = 0, .entries = {kTake}},
                 {"cancel take #1"}},
        // The new side's exit waits until the old side's has gone: both could fill meanwhile.
        PlanCase{"ATurnCancelsTheOldSideBeforeProtectingTheNew",
                 {.position = -3, .average = 880, .bid = 870, .offer = 871, .entries = {kTake}},
                 {"cancel take #1"}},
        PlanCase{"AnOldSidesPlacingAwaitingItsAnswerHoldsTheNewSideBack",
                 {.position = -3,
                  .average = 880,
                  .bid = 870,
                  .offer = 871,
                  .entries = {{ExitKind::Take, Side::Sell, 950, 3, OrderState::kPlacing}}},
                 {}},
        // Distances off the grid of 10: the take-profit never fills worse than asked, the stop
        // rounds towards the market.
        PlanCase{"OffGridLongTakeProfitRoundsUp",
                 {.step = 10, .distances = {55, 105, 55}},
                 {"place take S 3 at 960"}},
        PlanCase{"OffGridShortTakeProfitRoundsDown",
                 {.position = -3, .bid = 920, .offer = 930, .step = 10, .distances = {55, 105, 55}},
                 {"place take B 3 at 840"}},
        PlanCase{"OffGridLongStopRoundsDown",
                 {.bid = 840, .step = 10, .distances = {55, 105, 55}},
                 {"place stop S 3 at 790"}},
        PlanCase{"OffGridShortStopRoundsUp",
                 {.position = -3, .bid = 950, .offer = 960, .step = 10, .distances = {55, 105, 55}},
                 {"place stop B 3 at 1010"}},
        // At the market: the lower of the stop's price and the bid less the allowance of 50.
        PlanCase{"StopAtTheMarketAtItsTrigger",
                 {.bid = 850, .at_market = true},
                 {"place stop S 3 at 800"}},
        PlanCase{
            "StopAtTheMarketInAGap", {.bid = 700, .at_market = true}, {"place stop S 3 at 650"}},
        PlanCase{"ShortStopAtTheMarketInAGap",
                 {.position = -2, .bid = 1090, .offer = 1100, .at_market = true},
                 {"place stop B 2 at 1150"}},
        PlanCase{"ALimitStopInAGapRestsAtItsPrice", {.bid = 700}, {"place stop S 3 at 800"}},
        PlanCase{"AStopTheMarketRanAwayFromFollowsIt",
                 {.bid = 700, .entries = {kStop}, .triggered = true, .at_market = true},
                 {"move stop #1 to 650 qty 3"}},
        PlanCase{"AStopWithinTheAllowanceStays",
                 {.bid = 750, .entries = {kStop}, .triggered = true, .at_market = true},
                 {}},
        // The trader's own closing orders leave the exits only the rest of the position.
        PlanCase{
            "TraderSellsLeaveTheTakeProfitTheRest", {.trader_lots = 1}, {"place take S 2 at 950"}},
        PlanCase{"TraderSellsForTheWholePositionLeaveNoExit", {.trader_lots = 3}, {}},
        PlanCase{"TraderSellsBringALiveTakeProfitDown",
                 {.entries = {kTake}, .trader_lots = 1},
                 {"move take #1 to 950 qty 2"}},
        PlanCase{"TraderSellsForTheWholePositionCancelTheTakeProfit",
                 {.entries = {kTake}, .trader_lots = 3},
                 {"cancel take #1"}},
        PlanCase{"ASideSwitchedOffLeavesAFittingOrder",
                 {.take_on = false, .position = 5, .entries = {kTake}},
                 {}},
        PlanCase{"ASideSwitchedOffBringsATooLargeOrderDown",
                 {.take_on = false, .position = 1, .entries = {kTake}},
                 {"move take #1 to 950 qty 1"}},
        PlanCase{"NoPriceNoNewOrders", {.average = 0}, {}},
        PlanCase{"NoPriceStillBringsDown",
                 {.position = 1, .average = 0, .entries = {kTake}},
                 {"move take #1 to 950 qty 1"}},
        PlanCase{"ABarredSideWaits", {.take_barred = true}, {}},
        PlanCase{"AnotherContractsOrderIsCancelledWhenItsPositionIsFlat",
                 {.entries = {{ExitKind::Stop, Side::Sell, 480, 1, OrderState::kLive, kLkz1}},
                  .other_position = 0},
                 {"cancel stop #1", "place take S 3 at 950"}},
        PlanCase{"AnotherContractsOrderStaysWhileItFits",
                 {.entries = {{ExitKind::Stop, Side::Sell, 480, 1, OrderState::kLive, kLkz1}},
                  .other_position = 1},
                 {"place take S 3 at 950"}}),
    [](const auto& info) { return info.param.name; });

TEST_F(PlanTest, AFlatCycleLiftsTheBarAndTheTrigger) {
  // Both marks are set on the way in and read from the sides the plan returns, which is where the
  // state for the next cycle comes from.
  const ExitPlan plan = Run({.position = 0, .triggered = true, .take_barred = true});
  EXPECT_FALSE(plan.sides[IndexOf(ExitKind::Take)].barred);
  EXPECT_FALSE(plan.sides[IndexOf(ExitKind::Stop)].triggered);
}

TEST_F(PlanTest, ATurnedPositionNeedsItsOwnActivation) {
  // The trigger belongs to a sell, but short 3 is closed by a buy. The short's own activation is
  // 880 + 50 = 930 and the offer is only 871, so the old trigger must go and no new one may
  // replace it.
  const ExitPlan plan =
      Run({.position = -3, .average = 880, .bid = 870, .offer = 871, .triggered = true});
  EXPECT_FALSE(plan.sides[IndexOf(ExitKind::Stop)].triggered);
  EXPECT_THAT(plan.actions, ::testing::SizeIs(1));  // the take-profit only
}

TEST_F(PlanTest, ABackOffHoldsThePlacing) {
  // Built by hand because a Cycle has no field for the back-off. The stop's side keeps its
  // defaults, and the ledger stays empty for both plans.
  ExitSide take;
  take.enabled = true;
  take.backoff.Failed();
  take.backoff.Failed();  // the second failure in a row waits a cycle
  snapshot.current = {3, 900};
  snapshot.bid = 880;
  snapshot.offer = 881;
  std::array<ExitSide, 2> sides{};
  sides[IndexOf(ExitKind::Take)] = take;
  // Same reading and same ledger as the plan after the tick, so the back-off alone explains the
  // different results.
  EXPECT_THAT(Plan({"RIZ1", snapshot, others, {50, 100, 50}, sides, ledger, {}, 1, {}, 0}).actions,
              IsEmpty());
  // Ticks the copy in `sides`; `take` was copied into the array, so ticking it would leave the
  // second plan unchanged.
  sides[IndexOf(ExitKind::Take)].backoff.Tick();
  EXPECT_THAT(Plan({"RIZ1", snapshot, others, {50, 100, 50}, sides, ledger, {}, 1, {}, 0}).actions,
              ::testing::SizeIs(1));
}

}  // namespace
}  // namespace velkor
