// The cases in which the exits lost money in a fast market or acted on a stale reading, each
// played against the practice terminal: a gap through the stop, prices off the grid, a fill
// reported while the engine reads, moves and placings whose answers are lost, a carried
// position, a position changed elsewhere, answers held through a close and re-entry, and the
// trader's own closing orders. Each ends with the exit orders fitting the position, and every
// trade of an exit taking the position towards flat and no further (Finish).

#include <atomic>
#include <thread>

#include "unit/exits/exit_scenario.h"

namespace velkor::testing {
namespace {

using ::testing::Contains;
using ::testing::ElementsAre;
using ::testing::HasSubstr;
using ::testing::IsEmpty;
using ::testing::Not;

class FastMarket : public ::testing::Test, public ExitScenario {
 protected:
  FastMarket() { engine.SetStopFill({true, 50}); }
  void TearDown() override {
    Finish();
    for (const JournalEvent& event : journal.Events())
      EXPECT_THAT(event.detail, Not(HasSubstr("кратна шагу"))) << event.words;
  }
  OwnOrders own_hotkey_orders;
  std::vector<std::string> Journal() const {
    std::vector<std::string> words;
    for (const JournalEvent& event : journal.Events())
      words.push_back(event.words);
    return words;
  }
};

// Short 2 at 150000 (sold at the bid), breakeven after 100 to +20: the market first gains 100,
// then jumps in one step to 150200, far past the breakeven trigger 149980.
struct Gap {
  const char* name;
  bool short_position;
};

class GapThroughTheStop : public FastMarket, public ::testing::WithParamInterface<Gap> {};

TEST_P(GapThroughTheStop, EndsFlat) {
  const bool short_position = GetParam().short_position;
  const int sign = short_position ? -1 : 1;
  engine.SetStopTrigger({100, 20, false, 100, 10});
  On(ExitKind::Stop);
  terminal.Quotes("RIZ1", 150000, 150010);
  short_position ? terminal.TraderSells("RIZ1", 2) : terminal.TraderBuys("RIZ1", 2);
  Settle();
  // The gain that moves the trigger to breakeven, with nothing sent.
  terminal.Quotes("RIZ1", 150000 + sign * 110, 150010 + sign * 110);
  EXPECT_THAT(Step(3), IsEmpty());
  // The jump through it: the stop goes out marketable and fills.
  terminal.Quotes("RIZ1", 150000 - sign * 200, 150010 - sign * 200);
  Settle();
  EXPECT_EQ(terminal.Position("RIZ1"), 0);
  EXPECT_THAT(LiveExits(), IsEmpty());
}

INSTANTIATE_TEST_SUITE_P(Table, GapThroughTheStop,
                         ::testing::Values(Gap{"Long", false}, Gap{"Short", true}),
                         [](const auto& info) { return info.param.name; });

TEST_F(FastMarket, AStopAsALimitRestsWhereTheGapLeftIt) {
  engine.SetStopFill({false, 50});
  On(ExitKind::Stop);
  terminal.TraderBuys("RIZ1", 2);
  Settle();
  terminal.Quotes("RIZ1", 149700, 149710);
  Settle();
  EXPECT_THAT(LiveExits(), ElementsAre("RIZ1 S 2 at 149960"));
  EXPECT_EQ(terminal.Position("RIZ1"), 2);
}

TEST_F(FastMarket, AStopTheMarketRunsAwayFromFollowsItAndFills) {
  // A stop resting at its own price above the market, then set to go at the market.
  engine.SetStopFill({false, 50});
  On(ExitKind::Stop);
  terminal.TraderBuys("RIZ1", 2);
  Settle();
  terminal.Quotes("RIZ1", 149940, 149950);
  Settle();
  ASSERT_THAT(LiveExits(), ElementsAre("RIZ1 S 2 at 149960"));
  engine.SetStopFill({true, 50});
  terminal.Quotes("RIZ1", 149700, 149710);
  Settle();
  EXPECT_EQ(terminal.Position("RIZ1"), 0);
  EXPECT_THAT(Journal(), Contains(HasSubstr("за рынком")));
}

TEST_F(FastMarket, OffGridDistancesSendGridPricesAndFill) {
  // 55 and 105 with a price step of 10.
  engine.SwitchOn(ExitKind::Take, {55, 105, 55}, true);
  terminal.TraderBuys("RIZ1", 2);  // at 150010
  Settle();
  EXPECT_THAT(LiveExits(), ElementsAre("RIZ1 S 2 at 150070"));
  terminal.Quotes("RIZ1", 149950, 149960);
  Settle();
  EXPECT_EQ(terminal.Position("RIZ1"), 0);
  for (const std::string& text : terminal.Received()) {
    const std::string price = Pairs(text)["PRICE"] + Pairs(text)["FIRST_ORDER_NEW_PRICE"];
    if (!price.empty()) {
      EXPECT_EQ(price.back(), '0') << text;
    }
  }
}

TEST_F(FastMarket, AFillReportedDuringTheReadingIsNotPlacedAgain) {
  On(ExitKind::Take);
  terminal.TraderBuys("RIZ1", 2);
  Settle();
  ASSERT_THAT(LiveExits(), ElementsAre("RIZ1 S 2 at 150110"));
  bool once = true;
  engine.SetAfterReading([&] {
    if (!once) return;
    once = false;
    // The take-profit fills after the engine read the position, and its report arrives.
    terminal.Quotes("RIZ1", 150120, 150130);
    terminal.Deliver(engine);
  });
  Settle();
  EXPECT_EQ(terminal.Position("RIZ1"), 0);
}

TEST_F(FastMarket, AMoveWhoseAnswersAreLostIsGivenUpAndTheOrderCancelledWhenFlat) {
  On(ExitKind::Take);
  terminal.TraderBuys("RIZ1", 2);
  Settle();
  terminal.SwallowNext(1);  // the move to three lots never reaches the terminal
  terminal.TraderBuys("RIZ1", 1);
  Step(2);
  terminal.TraderSells("RIZ1", 3);
  Settle();
  EXPECT_THAT(LiveExits(), IsEmpty());
  EXPECT_THAT(Journal(), Contains(HasSubstr("перенос заявки")));
  terminal.Quotes("RIZ1", 150200, 150210);  // through the old take-profit's price
  Settle();
  EXPECT_EQ(terminal.Position("RIZ1"), 0);
}

TEST_F(FastMarket, APlacingWithoutAnswersIsGivenUpWhileTheTradersOtherOrdersRest) {
  // Another contract's order of the trader's rests; the terminal told of it.
  terminal.TraderRests("LKZ1", false, 6000, 1, 5);
  BothOn();
  terminal.SwallowNext(1);  // the take-profit's placing is lost
  terminal.TraderBuys("RIZ1", 2);
  Settle();
  EXPECT_THAT(LiveExits(), ElementsAre("RIZ1 S 2 at 150110"));
  terminal.Quotes("RIZ1", 149800, 149810);
  Settle();
  EXPECT_EQ(terminal.Position("RIZ1"), 0);
}

TEST_F(FastMarket, APlacingWithoutAnswersStaysWhileAnUnknownOrderIsActive) {
  On(ExitKind::Take);
  terminal.HoldAnswers(true);
  terminal.TraderBuys("RIZ1", 2);
  Step(1);
  // Every answer about the placing is lost: its order is live in the terminal, but unknown.
  terminal.LoseHeldAnswers();
  terminal.HoldAnswers(false);
  Step(60);
  EXPECT_THAT(LiveExits(), ElementsAre("RIZ1 S 2 at 150110"));
  // The library reports every live order when the link comes back: the order is known again.
  terminal.DropLink(true);
  terminal.DropLink(false);
  Settle();
  terminal.TraderSells("RIZ1", 2);
  Settle();
  EXPECT_THAT(LiveExits(), IsEmpty());
}

TEST_F(FastMarket, ACarriedPositionCountsFromTheBestClosingPriceThenFromTheTypedOne) {
  terminal.SetPosition("RIZ1", 2);  // no trade of this session explains it
  On(ExitKind::Take);
  Step(kOutsideChangeCycles + 1);
  Settle();
  EXPECT_THAT(LiveExits(), ElementsAre("RIZ1 S 2 at 150100"));
  const auto reference = terminal.State().CarriedEntries.Of("RIZ1");
  ASSERT_TRUE(reference.has_value());
  EXPECT_EQ(reference->price, 150000);
  EXPECT_EQ(reference->carried_lots, 2);
  EXPECT_THAT(Journal(), Contains(HasSubstr("цены входа 150000")));
  // One lot more today at 150010: the average counts the two carried lots from 150000.
  terminal.TraderBuys("RIZ1", 1);
  Step(kOutsideChangeCycles + 1);
  Settle();
  EXPECT_THAT(LiveExits(), ElementsAre("RIZ1 S 3 at 150100"));
  terminal.TraderSells("RIZ1", 3);
  Settle();
  EXPECT_FALSE(terminal.State().CarriedEntries.Of("RIZ1").has_value());
}

TEST_F(FastMarket, ACarriedPositionAfterTheDaysRoundTripsCountsFromTheBestClosingPrice) {
  // As under Wine: a round trip of the session's own first, then a position without a trade.
  // The session's buys must not price it, nor their prices add to the reference's.
  BothOn();
  terminal.TraderBuys("RIZ1", 2);
  Settle();
  terminal.TraderSells("RIZ1", 2);
  Settle();
  terminal.SetPosition("RIZ1", 2);
  Step(kOutsideChangeCycles + 1);
  Settle();
  EXPECT_EQ(terminal.Position("RIZ1"), 2);
  EXPECT_THAT(LiveExits(), ElementsAre("RIZ1 S 2 at 150100"));
  // Closed by its take-profit; the next long is the session's own and counts from its trade.
  terminal.Quotes("RIZ1", 150200, 150210);
  Settle();
  ASSERT_EQ(terminal.Position("RIZ1"), 0);
  EXPECT_FALSE(terminal.State().CarriedEntries.Of("RIZ1").has_value());
  terminal.Quotes("RIZ1", 150000, 150010);
  terminal.TraderBuys("RIZ1", 2);
  Settle();
  EXPECT_THAT(LiveExits(), ElementsAre("RIZ1 S 2 at 150110"));
  EXPECT_FALSE(terminal.State().CarriedEntries.Of("RIZ1").has_value());
}

TEST_F(FastMarket, ACarriedShortCountsFromTheTypedPrice) {
  terminal.State().CarriedEntries.Set("RIZ1", {-2, 149950, true});
  terminal.SetPosition("RIZ1", -2);
  BothOn();
  Step(kOutsideChangeCycles + 1);
  Settle();
  EXPECT_THAT(LiveExits(), ElementsAre("RIZ1 B 2 at 149850"));
  EXPECT_TRUE(terminal.State().CarriedEntries.Of("RIZ1")->typed);
  // The stop's activation lies 70 above the typed price.
  terminal.Quotes("RIZ1", 150100, 150110);
  Settle();
  EXPECT_EQ(terminal.Position("RIZ1"), 0);
}

TEST_F(FastMarket, APositionThatShrinksElsewhereBringsItsExitDownInOneCycle) {
  On(ExitKind::Take);
  terminal.TraderBuys("RIZ1", 2);
  Settle();
  terminal.SetPosition("RIZ1", 1);
  EXPECT_THAT(Step(1), ElementsAre("move RIZ1 5000000002 to 150110 qty 1"));
  Settle();
  EXPECT_THAT(LiveExits(), ElementsAre("RIZ1 S 1 at 150110"));
  terminal.Quotes("RIZ1", 150200, 150210);
  Settle();
  EXPECT_EQ(terminal.Position("RIZ1"), 0);
}

TEST_F(FastMarket, AQuickCloseAndReEntryWithAnswersHeldKeepsOneSideLive) {
  On(ExitKind::Take);
  terminal.HoldAnswers(true);
  terminal.TraderBuys("RIZ1", 2);
  Step(1);  // the take-profit's placing, its answer held
  terminal.TraderSells("RIZ1", 4);
  Step(5);
  EXPECT_THAT(LiveExits(), ElementsAre("RIZ1 S 2 at 150110"));
  terminal.HoldAnswers(false);
  Settle();
  EXPECT_THAT(LiveExits(), ElementsAre("RIZ1 B 2 at 149900"));
}

TEST_F(FastMarket, TheStopWaitsForTheTakeProfitsCancelToBeAnswered) {
  engine.SetStopFill({false, 50});
  BothOn();
  terminal.TraderBuys("RIZ1", 2);
  Settle();
  terminal.HoldAnswers(true);
  terminal.Quotes("RIZ1", 149930, 149940);
  const std::vector<std::string> sent = Step(5);
  ASSERT_THAT(sent, ElementsAre(HasSubstr("cancel RIZ1")));
  terminal.HoldAnswers(false);
  Settle();
  EXPECT_THAT(LiveExits(), ElementsAre("RIZ1 S 2 at 149960"));
}

TEST_F(FastMarket, TheTradersOwnClosingOrderLeavesTheExitTheRest) {
  // The fixture's, so that it outlives the scenario's last steps.
  OwnOrders& own = own_hotkey_orders;
  own_orders = &own;
  engine.SetOwnOrders(&own);
  On(ExitKind::Take);
  terminal.TraderBuys("RIZ1", 3);
  Settle();
  ASSERT_THAT(LiveExits(), ElementsAre("RIZ1 S 3 at 150110"));
  // The trader's placed sell of 1 at 150110, beside the take-profit at the same price.
  own.Sending({kPlaceSellTransId, {"SPBFUT", "RIZ1", kAccount, "RTS", '.'}, Side::Sell, 1, false});
  terminal.TraderRests("RIZ1", true, 150110, 1, kPlaceSellTransId);
  Settle();
  EXPECT_THAT(LiveExits(), ElementsAre("RIZ1 S 2 at 150110"));
  EXPECT_EQ(engine.PositionView().Room, 2);
  terminal.Quotes("RIZ1", 150200, 150210);
  Settle();
  EXPECT_EQ(terminal.Position("RIZ1"), 0);
}

TEST_F(FastMarket, AHaltDropsThePlacingsDecidedBeforeIt) {
  // LKZ1's take-profit left to cancel when its position closes, while RIZ1 gets one of its own.
  terminal.Quotes("LKZ1", 6500, 6501);
  terminal.Select("LKZ1");
  On(ExitKind::Take);
  terminal.TraderBuys("LKZ1", 1);
  Settle();
  terminal.Select("RIZ1");
  terminal.TraderSells("LKZ1", 1);
  terminal.TraderBuys("RIZ1", 1);
  // The kill switch halts the engine while the cycle sends the cancel; the placing decided with
  // it must not follow.
  std::atomic<bool> halted = false;
  std::thread halting;
  terminal.OnSend([&] {
    if (halting.joinable()) return;
    halting = std::thread([&] {
      engine.Halt();
      halted = true;
    });
    while (engine.View().Take.Enabled)
      std::this_thread::yield();
  });
  const std::vector<std::string> sent = Step(1);
  halting.join();
  terminal.OnSend({});
  EXPECT_TRUE(halted);
  EXPECT_THAT(sent, ElementsAre(HasSubstr("cancel LKZ1")));
}

}  // namespace
}  // namespace velkor::testing
