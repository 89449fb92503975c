// The cases in which the automatic exits used to lose track of their own orders, each played
// against the practice terminal as the program meets it: a reply outstanding while the trader
// acts, a refusal, a lost send, a terminal that cannot be read. Each ends with the terminal's
// exit orders fitting the position.

#include "unit/exits/exit_scenario.h"

namespace velkor::testing {
namespace {

using ::testing::ElementsAre;
using ::testing::IsEmpty;
using ::testing::Not;

// Long 2 bought at the offer 150010: the take-profit sells at 150110; a bid of 149940 activates
// the stop, which sells at 149960, above the market.
class ExitCases : public ::testing::Test, public ExitScenario {
 protected:
  void LongTwoWithTakeProfit() {
    terminal.TraderBuys("RIZ1", 2);
    Settle();
    ASSERT_THAT(LiveExits(), ElementsAre("RIZ1 S 2 at 150110"));
  }
  void TearDown() override { Finish(); }
};

TEST_F(ExitCases, LinkBlip_TheStopIsPlacedOnceTheLinkIsBack) {
  BothOn();
  LongTwoWithTakeProfit();
  terminal.DropLink(true);
  terminal.Quotes("RIZ1", 149930, 149940);
  Step(10);  // the take-profit's cancel cannot be sent, and is tried again and again
  EXPECT_THAT(LiveExits(), ElementsAre("RIZ1 S 2 at 150110"));
  terminal.DropLink(false);
  Settle();
  EXPECT_THAT(LiveExits(), ElementsAre("RIZ1 S 2 at 149960"));
  // The next position gets its exits as well.
  terminal.TraderSells("RIZ1", 2);
  Settle();
  EXPECT_THAT(LiveExits(), IsEmpty());
  terminal.Quotes("RIZ1", 150000, 150010);
  LongTwoWithTakeProfit();
}

struct Blip {
  const char* name;
  bool server;  // the terminal loses its server (and refuses) rather than the library its link
};

class FillDuringABlip : public ExitCases, public ::testing::WithParamInterface<Blip> {};

TEST_P(FillDuringABlip, TheTakeProfitIsCancelledOnceTheTerminalCanBeReached) {
  BothOn();
  LongTwoWithTakeProfit();
  // The position is closed in the terminal itself while Velkor cannot trade.
  if (GetParam().server) {
    terminal.TraderSells("RIZ1", 2);
    terminal.DropServer(true);
  } else {
    terminal.DropLink(true);
    terminal.TraderSells("RIZ1", 2);
  }
  Step(10);
  EXPECT_THAT(LiveExits(), ElementsAre("RIZ1 S 2 at 150110"));
  terminal.DropServer(false);
  terminal.DropLink(false);
  Settle();
  EXPECT_THAT(LiveExits(), IsEmpty());
  terminal.Quotes("RIZ1", 150200, 150210);  // through the old take-profit's price
  Settle();
  EXPECT_EQ(terminal.Position("RIZ1"), 0);
}

INSTANTIATE_TEST_SUITE_P(Table, FillDuringABlip,
                         ::testing::Values(Blip{"LinkDown", false}, Blip{"NoServer", true}),
                         [](const auto& info) { return info.param.name; });

TEST_F(ExitCases, SwitchOnWhileAPlacingAwaitsItsReply_NoSecondOrder) {
  On(ExitKind::Take);
  terminal.TraderBuys("RIZ1", 3);
  terminal.HoldAnswers(true);
  EXPECT_THAT(Step(), ElementsAre("place RIZ1 S 3 at 150110"));
  On(ExitKind::Stop);
  EXPECT_THAT(Step(5), IsEmpty());
  terminal.HoldAnswers(false);
  Settle();
  EXPECT_THAT(LiveExits(), ElementsAre("RIZ1 S 3 at 150110"));
}

TEST_F(ExitCases, SwitchOnDuringARefusedMove_TheOrderIsResizedAfterAll) {
  On(ExitKind::Take);
  terminal.TraderBuys("RIZ1", 3);
  Settle();
  terminal.TraderBuys("RIZ1", 2);
  terminal.RefuseNext(1);
  terminal.HoldAnswers(true);
  ASSERT_THAT(Step(), ElementsAre(::testing::StartsWith("move RIZ1")));
  On(ExitKind::Stop);
  terminal.HoldAnswers(false);
  Settle();
  EXPECT_THAT(LiveExits(), ElementsAre("RIZ1 S 5 at 150110"));
}

TEST_F(ExitCases, ChangeOfContract_OldExitsKeepTheirCodeNewContractGetsItsOwn) {
  BothOn();
  terminal.TraderBuys("RIZ1", 1);
  Settle();
  terminal.Quotes("RIZ1", 149930, 149940);
  Settle();
  ASSERT_THAT(LiveExits(), ElementsAre("RIZ1 S 1 at 149960"));
  const std::uint64_t stop = ExitNumber();

  terminal.Select("LKZ1");
  terminal.Quotes("LKZ1", 6500, 6501);
  EXPECT_THAT(Step(3), IsEmpty());
  terminal.TraderBuys("LKZ1", 1);
  Settle();
  EXPECT_THAT(LiveExits(), ElementsAre("RIZ1 S 1 at 149960", "LKZ1 S 1 at 6601"));
  // Back on RIZ1, its stop is the side's order again: no second one.
  terminal.Select("RIZ1");
  Settle();
  EXPECT_THAT(LiveExits(), ElementsAre("RIZ1 S 1 at 149960", "LKZ1 S 1 at 6601"));
  // RIZ1 closed while LKZ1 is selected: its stop is cancelled under its own code.
  terminal.Select("LKZ1");
  Step();
  terminal.TraderSells("RIZ1", 1);
  EXPECT_THAT(Step(), ElementsAre("cancel RIZ1 " + std::to_string(stop)));
  Settle();
  EXPECT_THAT(LiveExits(), ElementsAre("LKZ1 S 1 at 6601"));
}

TEST_F(ExitCases, SideSwitchedOffThenFlat_ItsOrderIsStillCancelled) {
  On(ExitKind::Take);
  LongTwoWithTakeProfit();
  engine.SwitchOff(ExitKind::Take);
  EXPECT_THAT(Step(3), IsEmpty());  // off: the order stays as it is while it fits
  terminal.TraderSells("RIZ1", 2);
  EXPECT_THAT(Step(), ElementsAre("cancel RIZ1 " + std::to_string(ExitNumber())));
  Settle();
  EXPECT_THAT(LiveExits(), IsEmpty());
  EXPECT_TRUE(engine.View().Orders.empty());
}

TEST_F(ExitCases, SideSwitchedOffThenSmaller_ItsOrderComesDownToThePosition) {
  On(ExitKind::Take);
  LongTwoWithTakeProfit();
  engine.SwitchOff(ExitKind::Take);
  terminal.TraderSells("RIZ1", 1);
  Settle();
  EXPECT_THAT(LiveExits(), ElementsAre("RIZ1 S 1 at 150110"));
}

TEST_F(ExitCases, GapThroughBothExits_OnlyOneOfThemCanFill) {
  BothOn();
  LongTwoWithTakeProfit();
  terminal.Quotes("RIZ1", 149930, 149940);
  Settle();
  // The resting stop withdrew the take-profit.
  EXPECT_THAT(LiveExits(), ElementsAre("RIZ1 S 2 at 149960"));
  terminal.Quotes("RIZ1", 150200, 150210);  // one jump through both prices
  Settle();
  EXPECT_EQ(terminal.Position("RIZ1"), 0);
  EXPECT_THAT(LiveExits(), IsEmpty());
}

TEST_F(ExitCases, AStopThatGoesBringsTheTakeProfitBack) {
  BothOn();
  LongTwoWithTakeProfit();
  terminal.Quotes("RIZ1", 149930, 149940);
  Settle();
  terminal.Cancel(ExitNumber());  // the trader cancels the stop by hand
  Settle();
  EXPECT_THAT(LiveExits(), ElementsAre("RIZ1 S 2 at 150110"));
  EXPECT_EQ(engine.CaptionMarks(), "T,s");
}

struct WhileGone {
  const char* name;
  void (*meanwhile)(ExitScenario&);
  std::vector<std::string> live_after;
};

class TerminalGone : public ExitCases, public ::testing::WithParamInterface<WhileGone> {};

TEST_P(TerminalGone, NothingIsSentUntilItCanBeReadThenTheLedgerIsReconciled) {
  BothOn();
  LongTwoWithTakeProfit();
  terminal.SetReadable(false);
  terminal.DropLink(true);
  GetParam().meanwhile(*this);
  const std::size_t before = terminal.Received().size();
  Step(10);
  EXPECT_EQ(terminal.Received().size(), before);
  EXPECT_TRUE(engine.View().Holding);
  EXPECT_EQ(engine.View().Orders.size(), 1u);  // nothing forgotten
  terminal.SetReadable(true);
  terminal.DropLink(false);
  Settle();
  EXPECT_FALSE(engine.View().Holding);
  EXPECT_EQ(LiveExits(), GetParam().live_after);
}

INSTANTIATE_TEST_SUITE_P(
    Table, TerminalGone,
    ::testing::Values(
        WhileGone{"Unchanged", [](ExitScenario&) {}, {"RIZ1 S 2 at 150110"}},
        // Its report lost with the link, the take-profit's end shows in the order table.
        WhileGone{"TakeProfitCancelled",
                  [](ExitScenario& s) { s.terminal.Cancel(s.ExitNumber()); },
                  {"RIZ1 S 2 at 150110"}},
        WhileGone{
            "PositionClosed", [](ExitScenario& s) { s.terminal.TraderSells("RIZ1", 2); }, {}}),
    [](const auto& info) { return info.param.name; });

struct NoMarket {
  const char* name;
  bool from_book;
  bool is_long;
};

class NoMarketQuotes : public ExitCases, public ::testing::WithParamInterface<NoMarket> {};

TEST_P(NoMarketQuotes, NeverActivateTheStop) {
  terminal.State().QuotesFromBook = GetParam().from_book ? 1 : 0;
  On(ExitKind::Stop);
  GetParam().is_long ? terminal.TraderBuys("RIZ1", 2) : terminal.TraderSells("RIZ1", 2);
  terminal.ShowNoMarket("RIZ1");
  EXPECT_THAT(Step(5), IsEmpty());
  // A real quote at the activation does.
  if (GetParam().is_long) {
    terminal.Quotes("RIZ1", 149930, 149940);
    EXPECT_THAT(Step(), ElementsAre("place RIZ1 S 2 at 149960"));
  } else {
    terminal.Quotes("RIZ1", 150060, 150070);  // the average is the bid 150000
    EXPECT_THAT(Step(), ElementsAre("place RIZ1 B 2 at 150050"));
  }
}

INSTANTIATE_TEST_SUITE_P(Table, NoMarketQuotes,
                         ::testing::Values(NoMarket{"TableLong", false, true},
                                           NoMarket{"TableShort", false, false},
                                           NoMarket{"BookLong", true, true},
                                           NoMarket{"BookShort", true, false}),
                         [](const auto& info) { return info.param.name; });

TEST_F(ExitCases, TwoPlacingsInOneSecond_ALateReportOfTheFirstTakesNothing) {
  On(ExitKind::Take);
  terminal.TraderBuys("RIZ1", 2);
  terminal.RefuseNext(1);
  const std::size_t before = terminal.Received().size();
  Step(2);
  const std::vector<std::string> received = terminal.Received();
  ASSERT_EQ(received.size(), before + 2);
  const std::string first = Pairs(received[before])["TRANS_ID"];
  const std::string second = Pairs(received[before + 1])["TRANS_ID"];
  EXPECT_NE(first, second);
  EXPECT_EQ(first.back(), '5');
  EXPECT_EQ(second.back(), '5');
  const double live = engine.View().Take.OrderNum;
  engine.OnOrderStatus(static_cast<std::uint32_t>(std::stoul(first)), 4242, 2, 1);
  EXPECT_EQ(engine.View().Take.OrderNum, live);
  EXPECT_THAT(LiveExits(), ElementsAre("RIZ1 S 2 at 150110"));
}

TEST_F(ExitCases, QuickReEntry_TheNewPositionGetsItsTakeProfit) {
  On(ExitKind::Take);
  LongTwoWithTakeProfit();
  const std::uint64_t first = ExitNumber();
  terminal.TraderSells("RIZ1", 2);
  terminal.HoldAnswers(true);
  EXPECT_THAT(Step(), ElementsAre("cancel RIZ1 " + std::to_string(first)));
  terminal.TraderBuys("RIZ1", 2);
  EXPECT_THAT(Step(3), IsEmpty());  // the cancelled order's report is still to come
  terminal.HoldAnswers(false);
  Settle();
  EXPECT_THAT(LiveExits(), ElementsAre("RIZ1 S 2 at 150110"));
  EXPECT_NE(ExitNumber(), first);
  EXPECT_TRUE(engine.View().Take.Allowed);
}

TEST_F(ExitCases, RefusalsInARowAreTriedAgainLessAndLessOften) {
  On(ExitKind::Take);
  terminal.TraderBuys("RIZ1", 3);
  terminal.RefuseNext(1000);
  std::vector<int> placed_in;
  for (int cycle = 0; cycle < 100; ++cycle)
    if (!Step().empty()) placed_in.push_back(cycle);
  EXPECT_EQ(placed_in, (std::vector{0, 1, 3, 7, 15, 31, 63}));
  // Switching a side on again starts without waiting.
  terminal.RefuseNext(0);
  On(ExitKind::Take);
  EXPECT_THAT(Step(), ElementsAre("place RIZ1 S 3 at 150110"));
}

TEST_F(ExitCases, AnAccountThatWouldSplitATransactionSendsNothingAndWaitsForNothing) {
  terminal.State().Account = "ACC1;PRICE=1";
  BothOn();
  terminal.TraderBuys("RIZ1", 2);
  EXPECT_THAT(Step(3), IsEmpty());
  EXPECT_TRUE(engine.View().Orders.empty());
  terminal.State().Account = kAccount;
}

TEST_F(ExitCases, BothSidesOffAndNothingToWatchReadNothing) {
  terminal.TraderBuys("RIZ1", 2);
  const std::uint64_t reads = terminal.Reads();
  EXPECT_THAT(Step(3), IsEmpty());
  EXPECT_EQ(terminal.Reads(), reads);
}

}  // namespace
}  // namespace velkor::testing
