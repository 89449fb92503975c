/*
 * Drives the exit engine one cycle at a time and checks which transactions it sends for a
 * position's stop and take-profit. A test makes trades and quotes, runs Cycle, and then plays the
 * terminal itself by accepting, refusing or reporting an order. Until such an answer comes, the
 * side that sent a transaction waits, so the order of these calls decides what the next cycle may
 * send. Prices follow from the average: at 900 a long's take-profit goes to 950 and its stop to
 * 800, and the stop is placed once the bid is down to 850.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "unit/exits/exit_fixture.h"

namespace velkor::testing {
namespace {

using ::testing::ElementsAre;
using ::testing::IsEmpty;
using Sent = std::vector<std::string>;

class EngineTest : public ::testing::Test, public ExitFixture {};

// Identifiers at 12:00:00: the placings of the examples.
constexpr std::uint32_t kStopPlacingId = 1200002;
// The digits of the time are followed by one for the action: 2 places a stop and 5 a take-profit.
// A stop's move at the same time gets 1200001.
constexpr std::uint32_t kTakePlacingId = 1200005;

struct FirstExits {
  const char* name;
  bool is_long;
  std::int32_t lots;
  std::int32_t quiet_bid, quiet_offer;    // the stop is not activated yet
  std::int32_t active_bid, active_offer;  // exactly at the activation
  std::string take;
  std::string stop;
};

class FirstExitsOfAPosition : public EngineTest,
                              public ::testing::WithParamInterface<FirstExits> {};

TEST_P(FirstExitsOfAPosition, TakeProfitAtOnceStopFromTheActivationOn) {
  const FirstExits& c = GetParam();
  SwitchBothOn();
  c.is_long ? Buy(c.lots, 900) : Sell(c.lots, 900);
  Quotes(c.quiet_bid, c.quiet_offer);
  EXPECT_THAT(Cycle(), ElementsAre(c.take));
  Accept(ExitKind::Take, kTakeOrder);
  EXPECT_THAT(Cycle(), IsEmpty());
  Quotes(c.active_bid, c.active_offer);
  EXPECT_THAT(Cycle(), ElementsAre(c.stop));
}

// For a long the bid counts, for a short the offer: 900 - 50 = 850 and 900 + 50 = 950. The quiet
// quotes are one point short of that.
INSTANTIATE_TEST_SUITE_P(Table, FirstExitsOfAPosition,
                         ::testing::Values(FirstExits{"LongThree", true, 3, 851, 852, 850, 851,
                                                      "place S 3 at 950", "place S 3 at 800"},
                                           FirstExits{"ShortTwo", false, 2, 948, 949, 949, 950,
                                                      "place B 2 at 850", "place B 2 at 1000"}),
                         [](const auto& info) { return info.param.name; });

TEST_F(EngineTest, PlacingRecordsTheSideAndItsIdentifierBeforeTen) {
  // Leading zeros show here: 00:00:05 and the action digit 2 give 0000052 in the text, kept as the
  // number 52.
  now = {0, 0, 5};
  SwitchOn(ExitKind::Stop);
  Buy(3, 900);
  Quotes(850, 851);
  Cycle();
  ASSERT_EQ(sink.Count(), 1u);
  EXPECT_EQ(sink.Sent()[0],
            "TRANS_ID=0000052;ACTION=NEW_ORDER;CLASSCODE=SPBFUT;SECCODE=RIZ1;ACCOUNT=ACC1;"
            "OPERATION=S;PRICE=800;QUANTITY=3;TYPE=L;");
  EXPECT_EQ(engine->StopTransId, 52);
  EXPECT_EQ(engine->StopPending, 1);
  EXPECT_EQ(engine->StopPrice, 800);
  EXPECT_EQ(engine->StopQty, 3);
  // Refused, and placed again within the same second: the same identifier.
  Refuse(ExitKind::Stop);
  Cycle();
  ASSERT_EQ(sink.Count(), 2u);
  EXPECT_EQ(sink.Sent()[1], sink.Sent()[0]);
}

TEST_F(EngineTest, GrowthMovesTheTakeProfitAtOnceAndTheStopOnlyWhenActivated) {
  LongThreeWithBothLive();
  Buy(2, 900);
  EXPECT_THAT(Cycle(), ElementsAre("move 101 to 950 qty 5"));
  Accept(ExitKind::Take, kTakeOrder);
  EXPECT_THAT(Cycle(), IsEmpty());
  Quotes(850, 851);
  EXPECT_THAT(Cycle(), ElementsAre("move 102 to 800 qty 5"));
  EXPECT_EQ(engine->StopQty, 5);
  EXPECT_EQ(engine->StopPending, 1);
}

struct AverageShift {
  std::int32_t average;
  Sent sent;
};

class StopMoveThreshold : public EngineTest, public ::testing::WithParamInterface<AverageShift> {};

TEST_P(StopMoveThreshold, MovesOnlyBeyondFiveHundredFromTheOrdersPrice) {
  LongThreeWithLiveStop();
  // The same size at another average, activated whatever the average.
  Sell(3, 1);
  // No cycle runs between the sale and this purchase, so the engine never sees the position flat
  // and keeps order 102.
  Buy(3, GetParam().average);
  Quotes(1, 2);
  EXPECT_EQ(Cycle(), GetParam().sent);
}

// The distance is taken from the order's price 800 to the average, not to the new stop price: 1300
// - 800 = 500 stays and 1301 - 800 = 501 moves, though the new price 1201 is only 401 away. On the
// lower side, 300 stays and 299 moves.
INSTANTIATE_TEST_SUITE_P(Table, StopMoveThreshold,
                         ::testing::Values(AverageShift{1300, {}},
                                           AverageShift{1301, {"move 102 to 1201"}},
                                           AverageShift{300, {}},
                                           AverageShift{299, {"move 102 to 199"}}));

TEST_F(EngineTest, ModeZeroMoveKeepsTheQuantity) {
  LongThreeWithLiveStop();
  Sell(3, 1);
  Buy(3, 1301);
  Quotes(1, 2);
  Cycle();
  ASSERT_EQ(sink.Count(), 2u);
  EXPECT_EQ(sink.Sent()[1],
            "TRANS_ID=1200001;ACTION=MOVE_ORDERS;CLASSCODE=SPBFUT;SECCODE=RIZ1;MODE=0; "
            "FIRST_ORDER_NUMBER=102;FIRST_ORDER_NEW_PRICE=1201; FIRST_ORDER_NEW_QUANTITY=0;");
}

TEST_F(EngineTest, ClosingCancelsEachLiveOrderOnceAndStartsAfresh) {
  LongThreeWithBothLive();
  Sell(3, 900);
  EXPECT_THAT(Cycle(), ElementsAre("cancel 102", "cancel 101"));
  EXPECT_EQ(engine->StopPending, 0);
  EXPECT_EQ(engine->TakePending, 1);  // waits for the cancelled order's report
  EXPECT_THAT(Cycle(), IsEmpty());
  // The reports of both cancelled orders; then a new position gets both exits again.
  TrackOrderReply(*engine, kStopPlacingId, kStopOrder, 3, kOrderCancelled);
  TrackOrderReply(*engine, kTakePlacingId, kTakeOrder, 3, kOrderCancelled);
  EXPECT_EQ(engine->TakePending, 0);
  EXPECT_THAT(Cycle(), IsEmpty());
  Buy(1, 900);
  Quotes(850, 851);
  EXPECT_THAT(Cycle(), ElementsAre("place S 1 at 800", "place S 1 at 950"));
}

TEST_F(EngineTest, ASideSwitchedOffLeavesItsOrderInTheTerminal) {
  LongThreeWithBothLive();
  // Switched off, the side is passed over even when the position closes, so order 101 stays and
  // its number is still remembered.
  SwitchExitOff(*engine, ExitKind::Take);
  Sell(3, 900);
  EXPECT_THAT(Cycle(), ElementsAre("cancel 102"));
  EXPECT_EQ(engine->TakeOrderNum, kTakeOrder);
}

TEST_F(EngineTest, AnOrderAnsweredAfterTheCloseIsCancelledByTheNextFlatCycle) {
  SwitchOn(ExitKind::Stop);
  Buy(3, 900);
  Quotes(850, 851);
  Cycle();
  // The position closes while the placing is unanswered. There is no order number to cancel by
  // yet, so the flat cycle has to wait for one.
  Sell(3, 850);
  EXPECT_THAT(Cycle(), IsEmpty());
  Accept(ExitKind::Stop, kStopOrder);
  EXPECT_THAT(Cycle(), ElementsAre("cancel 102"));
  EXPECT_THAT(Cycle(), IsEmpty());
}

struct EndedStop {
  const char* name;
  std::int32_t status;
  Sent next_cycle;
};

class EndedStopOrder : public EngineTest, public ::testing::WithParamInterface<EndedStop> {};

TEST_P(EndedStopOrder, ACancelledStopBarsTheSideAFilledOneDoesNot) {
  LongThreeWithLiveStop();
  // Two lots traded, then the order ends; one lot is left.
  TrackTradeReply(*engine, kStopOrder, 2);
  Sell(2, 800);
  TrackOrderReply(*engine, 0, kStopOrder, 1, GetParam().status);
  // The first cycle after the order's end sends nothing in either case and only pauses; the
  // difference shows in the second.
  EXPECT_THAT(Cycle(), IsEmpty());
  EXPECT_EQ(sleeps, std::vector{std::chrono::milliseconds(100)});
  EXPECT_EQ(probes_passed, 1);  // the pause is made with the lock free
  EXPECT_EQ(Cycle(), GetParam().next_cycle);
}

INSTANTIATE_TEST_SUITE_P(Table, EndedStopOrder,
                         ::testing::Values(EndedStop{"CancelledByHand", kOrderCancelled, {}},
                                           EndedStop{"Filled", 3, {"place S 1 at 800"}}),
                         [](const auto& info) { return info.param.name; });

TEST_F(EngineTest, AStopCancelledByHandReturnsOnlyAfterAFlatCycle) {
  LongThreeWithLiveStop();
  TrackOrderReply(*engine, 0, kStopOrder, 3, kOrderCancelled);
  for (int i = 0; i < 5; ++i)
    EXPECT_THAT(Cycle(), IsEmpty());
  // The bar is lifted by a cycle that finds the position flat, so one has to run before the new
  // purchase.
  Sell(3, 850);
  EXPECT_THAT(Cycle(), IsEmpty());
  Buy(2, 900);
  EXPECT_THAT(Cycle(), ElementsAre("place S 2 at 800"));
}

TEST_F(EngineTest, AReversedPositionGetsItsOwnExitsNotTheOldOnes) {
  LongThreeWithBothLive();
  // Three lots close the long and three open a short, whose exits mirror a long's: take-profit 880
  // - 50 = 830, stop 880 + 100 = 980, activated when the offer reaches 880 + 50 = 930.
  Sell(6, 880);  // short 3 at 880
  EXPECT_THAT(Cycle(), ElementsAre("cancel 102", "cancel 101"));
  // The reports of the cancelled orders bar neither side.
  TrackOrderReply(*engine, kStopPlacingId, kStopOrder, 3, kOrderCancelled);
  TrackOrderReply(*engine, kTakePlacingId, kTakeOrder, 3, kOrderCancelled);
  EXPECT_THAT(Cycle(), ElementsAre("place B 3 at 830"));
  Quotes(929, 930);
  EXPECT_THAT(Cycle(), ElementsAre("place B 3 at 980"));
}

TEST_F(EngineTest, ARefusedMoveKeepsTheOrderItTriedToMove) {
  LongThreeWithBothLive();
  Buy(2, 900);
  EXPECT_THAT(Cycle(), ElementsAre("move 101 to 950 qty 5"));
  Refuse(ExitKind::Take);
  EXPECT_EQ(engine->TakeOrderNum, kTakeOrder);
  // Back to the size the order still has in the terminal. Left at 5, it would match the position
  // and the move would not be tried again.
  EXPECT_EQ(engine->TakeQty, 3);
  EXPECT_EQ(engine->TakePrice, 950);
  EXPECT_EQ(engine->TakePending, 0);
  // Tried again, never a second order beside it.
  EXPECT_THAT(Cycle(), ElementsAre("move 101 to 950 qty 5"));
}

TEST_F(EngineTest, AMoveRefusedAfterTheCloseLeavesTheOrderToBeCancelled) {
  LongThreeWithBothLive();
  Buy(2, 900);
  EXPECT_THAT(Cycle(), ElementsAre("move 101 to 950 qty 5"));
  Sell(5, 900);
  EXPECT_THAT(Cycle(), ElementsAre("cancel 102"));  // the take-profit waits for its answer
  // The refusal means that 101 still stands as it was, so the next cycle has to cancel it now that
  // the position is closed.
  Refuse(ExitKind::Take);
  EXPECT_THAT(Cycle(), ElementsAre("cancel 101"));
}

struct Silence {
  const char* name;
  std::int32_t send_result;
};

class UnansweredTransactions : public EngineTest, public ::testing::WithParamInterface<Silence> {};

TEST_P(UnansweredTransactions, LeaveTheSideWaitingWithoutAStorm) {
  // A sending that fails is treated like one without an answer: the side goes on waiting and
  // places no second order.
  sink.result = GetParam().send_result;
  SwitchBothOn();
  Buy(3, 900);
  Quotes(850, 851);
  for (int i = 0; i < 100; ++i)
    Cycle();
  EXPECT_EQ(sink.Count(), 2u);  // one placing per side
}

TEST_P(UnansweredTransactions, NoSecondMoveWhileOneIsPending) {
  LongThreeWithBothLive();
  sink.result = GetParam().send_result;
  const std::size_t before = sink.Count();
  Quotes(850, 851);
  for (int i = 0; i < 100; ++i) {
    // The position goes between 4 and 3 lots, so each side would have a reason to move again if it
    // did not wait.
    i % 2 == 0 ? Buy(1, 900) : Sell(1, 900);  // the size changes every cycle
    Cycle();
  }
  EXPECT_EQ(sink.Count() - before, 2u);  // one move per side
}

INSTANTIATE_TEST_SUITE_P(Table, UnansweredTransactions,
                         ::testing::Values(Silence{"GatewayRefuses", -1},
                                           Silence{"NeverAnswered", 0}),
                         [](const auto& info) { return info.param.name; });

TEST_F(EngineTest, RefusalsInARowAreTriedAgainLessAndLessOften) {
  SwitchOn(ExitKind::Stop);
  Buy(3, 900);
  Quotes(850, 851);
  std::vector<int> placed_in;
  for (int i = 0; i < 100; ++i) {
    if (!Cycle().empty()) placed_in.push_back(i);
    if (engine->StopPending == 1) Refuse(ExitKind::Stop);
  }
  // The gaps double: 1, 2, 4, 8, 16, 32. The sixth refusal falls in cycle 31 and the next try in
  // 31 + 32 = 63; the one after would be 127, beyond the loop.
  EXPECT_EQ(placed_in, (std::vector{0, 1, 3, 7, 15, 31, 63}));
  // Switching the side on again starts without waiting.
  SwitchOn(ExitKind::Stop);
  EXPECT_THAT(Cycle(), ElementsAre("place S 3 at 800"));
}

TEST_F(EngineTest, AnOrderCarriedOutEndsTheWaitingAfterRefusals) {
  SwitchOn(ExitKind::Stop);
  Buy(3, 900);
  Quotes(850, 851);
  Cycle();
  Refuse(ExitKind::Stop);
  Cycle();
  Refuse(ExitKind::Stop);
  EXPECT_THAT(Cycle(), IsEmpty());  // the second refusal in a row waits a cycle
  EXPECT_THAT(Cycle(), ElementsAre("place S 3 at 800"));
  Accept(ExitKind::Stop, kStopOrder);
  TrackOrderReply(*engine, 0, kStopOrder, 0, 3);  // filled
  Cycle();
  EXPECT_THAT(Cycle(), ElementsAre("place S 3 at 800"));
  // The accepted order has cleared the count: this refusal is a first one again and costs no
  // waiting.
  Refuse(ExitKind::Stop);
  EXPECT_THAT(Cycle(), ElementsAre("place S 3 at 800"));
}

TEST_F(EngineTest, AnAccountThatWouldSplitATransactionSendsNothingAndWaitsForNothing) {
  // The semicolon separates the fields of a transaction, so this account would bring in a second
  // PRICE.
  state.Account = "ACC1;PRICE=1";
  SwitchBothOn();
  Buy(3, 900);
  Quotes(850, 851);
  for (int i = 0; i < 3; ++i)
    EXPECT_THAT(Cycle(), IsEmpty());
  // With nothing sent no answer can come, so a side marked as waiting would stay blocked.
  EXPECT_EQ(engine->StopPending, 0);
  EXPECT_EQ(engine->TakePending, 0);
  EXPECT_EQ(engine->StopTransId, 0);
}

TEST_F(EngineTest, APositionWithoutAnAveragePricePlacesNoExit) {
  // Three lots held from before the terminal's trade table began: their price is unknown, and an
  // exit priced from 0 would sell at once at any price.
  Instrument held = *state.Instrument.Snapshot();
  held.PositionBase = 3;
  state.Instrument.Publish(held);
  SwitchBothOn();
  Quotes(850, 851);
  for (int i = 0; i < 3; ++i)
    EXPECT_THAT(Cycle(), IsEmpty());
  Buy(3, 900);  // now the trades price three of the six lots: 900 x 3 / 6 = 450
  EXPECT_THAT(Cycle(), Not(IsEmpty()));
}

TEST_F(EngineTest, BothSidesOffReadNothing) {
  Buy(3, 900);
  memory.ResetReads();
  EXPECT_THAT(Cycle(), IsEmpty());
  EXPECT_EQ(memory.Reads(), 0u);
}

TEST_F(EngineTest, ACycleKeepsTheContractItBeganWith) {
  const int edz1 = image.AddSecurity(0, "EDZ1", 1, 4);
  SwitchBothOn();
  Buy(3, 900);
  Quotes(850, 851);
  // Runs while the cycle is sending, so the current contract is already EDZ1 when the second
  // transaction is made. Both must still name RIZ1.
  sink.on_send = [&](const std::string&) {
    Instrument next = *state.Instrument.Snapshot();
    next.SecCode = "EDZ1";
    next.SecIndex = edz1;
    next.PriceScale = 10000;
    state.Instrument.Publish(next);
  };
  Cycle();
  ASSERT_EQ(sink.Count(), 2u);
  for (const std::string& text : sink.Sent())
    EXPECT_EQ(Pairs(text)["SECCODE"], "RIZ1");
  sink.on_send = nullptr;
  // Frees the take-profit side, so that it could send again; that it does not shows that the three
  // lots of RIZ1 are not taken for a position in EDZ1.
  Refuse(ExitKind::Take);
  // The next cycle works with the new contract whole: its own position, not the old one's.
  Cycle();
  EXPECT_EQ(sink.Count(), 2u);
  image.AddTrade({static_cast<std::uint16_t>(edz1), records::kBuy, 11700, 2});
  Cycle();
  ASSERT_EQ(sink.Count(), 3u);
  EXPECT_EQ(Pairs(sink.Sent()[2])["SECCODE"], "EDZ1");
  EXPECT_EQ(Pairs(sink.Sent()[2])["QUANTITY"], "2");
}

}  // namespace
}  // namespace velkor::testing
