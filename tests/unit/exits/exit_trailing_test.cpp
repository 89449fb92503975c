// Breakeven and trailing against the practice terminal as the program meets it: the trigger's
// path as the market moves, and exactly one exit when the market comes back to it, at the limit
// the stop distances set. Each ends with the terminal's exit orders fitting the position.
#include <optional>

#include "unit/exits/exit_scenario.h"

namespace velkor::testing {
namespace {

using ::testing::ElementsAre;
using ::testing::IsEmpty;

// The stop goes out at its trigger and sells 20 below it (buys 20 above it for a short), so
// that it trades at once against a market that comes back to the trigger.
constexpr ExitDistances kMarketable{50, 70, 100};

class TriggerScenario : public ::testing::Test, public ExitScenario {
 protected:
  void StopOn(const StopTriggerSettings& settings, const ExitDistances& distances = kMarketable) {
    engine.SetStopTrigger(settings);
    engine.SwitchOn(ExitKind::Stop, distances, false);
  }
  // Long 2 bought at the offer 150010, or short 2 sold at the bid 150000.
  void Open(bool is_long) {
    is_long_ = is_long;
    is_long ? terminal.TraderBuys("RIZ1", 2) : terminal.TraderSells("RIZ1", 2);
  }
  // The market where the position closes into `price`: the bid of a long, the offer of a short.
  std::vector<std::string> CloseInto(std::int64_t price) {
    is_long_ ? terminal.Quotes("RIZ1", price, price + 10)
             : terminal.Quotes("RIZ1", price - 10, price);
    return Step();
  }
  // The trigger in use, as "150020 b" (a: the activation's, b: breakeven's, t: trailing's).
  std::string Trigger() const {
    const auto trigger = engine.StopTriggerInUse();
    if (!trigger) return "none";
    const char* source = trigger->Source == TriggerSource::kActivation  ? "a"
                         : trigger->Source == TriggerSource::kBreakeven ? "b"
                                                                        : "t";
    return std::to_string(trigger->Price) + " " + source;
  }
  bool JournalHas(const std::string& words) const {
    for (const JournalEvent& event : journal.Events())
      if (event.words == words) return true;
    return false;
  }
  void TearDown() override { Finish(); }

  bool is_long_ = true;
};

// One step of a path: where the market goes, trailing switched on or off first, and the
// trigger expected after it.
struct Move {
  std::int64_t price;
  std::string trigger;
  std::optional<bool> trailing = std::nullopt;
};

struct TriggerPathCase {
  const char* name;
  bool is_long;
  StopTriggerSettings settings;
  std::vector<Move> path;
  // The market comes back to the trigger: the one exit sent, and its journal line.
  std::int64_t back_to;
  std::string exit;
  std::string journal;
};

class MarketPaths : public TriggerScenario,
                    public ::testing::WithParamInterface<TriggerPathCase> {};

TEST_P(MarketPaths, TheTriggerFollowsAndTheStopGoesOutOnceWhenTheMarketComesBack) {
  const TriggerPathCase& c = GetParam();
  StopOn(c.settings);
  Open(c.is_long);
  Settle();
  const std::size_t before = terminal.Received().size();
  std::vector<std::string> triggers;
  std::vector<std::string> expected;
  for (const Move& move : c.path) {
    if (move.trailing) {
      StopTriggerSettings settings = c.settings;
      settings.trailing = *move.trailing;
      engine.SetStopTrigger(settings);
    }
    CloseInto(move.price);
    triggers.push_back(Trigger());
    expected.push_back(move.trigger);
  }
  EXPECT_EQ(triggers, expected);
  EXPECT_THAT(SentSince(before), IsEmpty());  // a moved trigger costs no transaction
  EXPECT_THAT(CloseInto(c.back_to), ElementsAre(c.exit));
  Settle();
  EXPECT_THAT(SentSince(before), ElementsAre(c.exit));
  EXPECT_EQ(terminal.Position("RIZ1"), 0);
  EXPECT_THAT(LiveExits(), IsEmpty());
  EXPECT_TRUE(JournalHas(c.journal)) << c.journal;
  EXPECT_EQ(Trigger(), "none");
}

constexpr StopTriggerSettings kBreakeven{100, 10, false, 0, 0};

INSTANTIATE_TEST_SUITE_P(
    Table, MarketPaths,
    ::testing::Values(
        TriggerPathCase{"LongBreakevenThenBack",
                        true,
                        kBreakeven,
                        {{150100, "149960 a"}, {150120, "150020 b"}, {150030, "150020 b"}},
                        150020,
                        "place RIZ1 S 2 at 150000",
                        "Стоп RIZ1: выставляется от безубытка 150020, продажа 2 по 150000"},
        TriggerPathCase{"ShortBreakevenThenBack",
                        false,
                        kBreakeven,
                        {{149910, "150050 a"}, {149890, "149990 b"}, {149980, "149990 b"}},
                        149990,
                        "place RIZ1 B 2 at 150010",
                        "Стоп RIZ1: выставляется от безубытка 149990, покупка 2 по 150010"},
        // Rising in steps of 50 over the average price 150010, then falling back.
        TriggerPathCase{"LongTrailingInStepsUpThenDown",
                        true,
                        {0, 0, true, 100, 50},
                        {{150050, "149960 a"},
                         {150100, "149960 a"},
                         {150150, "150010 t"},
                         {150200, "150060 t"},
                         {150250, "150110 t"},
                         {150300, "150160 t"},
                         {150250, "150160 t"},
                         {150170, "150160 t"}},
                        150160,
                        "place RIZ1 S 2 at 150140",
                        "Стоп RIZ1: выставляется от трейлинга 150160, продажа 2 по 150140"},
        TriggerPathCase{"ShortTrailingInStepsDownThenUp",
                        false,
                        {0, 0, true, 100, 50},
                        {{149950, "150050 a"},
                         {149850, "149950 t"},
                         {149700, "149800 t"},
                         {149790, "149800 t"}},
                        149800,
                        "place RIZ1 B 2 at 149820",
                        "Стоп RIZ1: выставляется от трейлинга 149800, покупка 2 по 149820"},
        TriggerPathCase{"LongBothTheHigherWins",
                        true,
                        {100, 10, true, 150, 10},
                        {{150120, "150020 b"}, {150300, "150150 t"}, {150200, "150150 t"}},
                        150150,
                        "place RIZ1 S 2 at 150130",
                        "Стоп RIZ1: выставляется от трейлинга 150150, продажа 2 по 150130"},
        TriggerPathCase{"ShortBothTheLowerWins",
                        false,
                        {100, 10, true, 150, 10},
                        {{149900, "149990 b"}, {149800, "149950 t"}, {149700, "149850 t"}},
                        149850,
                        "place RIZ1 B 2 at 149870",
                        "Стоп RIZ1: выставляется от трейлинга 149850, покупка 2 по 149870"},
        TriggerPathCase{"LongTrailingSwitchedOffKeepsItsTrigger",
                        true,
                        {0, 0, true, 100, 10},
                        {{150300, "150200 t"}, {150500, "150200 t", false}, {150250, "150200 t"}},
                        150200,
                        "place RIZ1 S 2 at 150180",
                        "Стоп RIZ1: выставляется от трейлинга 150200, продажа 2 по 150180"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(TriggerScenario, GrowthWhileTrailing_TheLevelStaysAndTheStopTakesTheWholePosition) {
  StopOn({100, 10, true, 100, 10});
  terminal.TraderBuys("RIZ1", 1);
  Settle();
  CloseInto(150300);
  EXPECT_EQ(Trigger(), "150200 t");
  // One more at the offer 150310: the average is 150160, the best bid since the position
  // opened is still 150300.
  terminal.TraderBuys("RIZ1", 1);
  EXPECT_THAT(Step(), IsEmpty());
  EXPECT_EQ(Trigger(), "150200 t");
  EXPECT_THAT(CloseInto(150200), ElementsAre("place RIZ1 S 2 at 150180"));
  Settle();
  EXPECT_EQ(terminal.Position("RIZ1"), 0);
}

TEST_F(TriggerScenario, TheTakeProfitSwitchedOnKeepsTheTriggerTheStopSwitchedOnStartsAfresh) {
  StopOn({0, 0, true, 100, 10});
  Open(true);
  Settle();
  CloseInto(150300);
  CloseInto(150250);
  EXPECT_EQ(Trigger(), "150200 t");
  engine.SwitchOn(ExitKind::Take, {50, 70, 1000}, true);
  Step();
  EXPECT_EQ(Trigger(), "150200 t");
  // Off, nobody watched the market for the stop: on again, it trails from what it sees now.
  engine.SwitchOff(ExitKind::Stop);
  engine.SwitchOn(ExitKind::Stop, kMarketable, true);
  Step();
  EXPECT_EQ(Trigger(), "150150 t");
}

TEST_F(TriggerScenario, GapPastTheTrigger_TheStopRestsUnmovedUntilTheMarketComesBack) {
  // The stop sells 20 above its trigger: after a gap it rests above the market. The
  // take-profit, far away, makes way for it.
  engine.SetStopTrigger({0, 0, true, 100, 10});
  engine.SwitchOn(ExitKind::Take, {70, 50, 1000}, true);
  Open(true);
  Settle();
  ASSERT_THAT(LiveExits(), ElementsAre("RIZ1 S 2 at 151010"));
  CloseInto(150800);
  EXPECT_EQ(Trigger(), "150700 t");
  CloseInto(150300);
  Settle();
  EXPECT_THAT(LiveExits(), ElementsAre("RIZ1 S 2 at 150720"));
  // 700 above the average price, it is left where it is.
  EXPECT_THAT(Step(10), IsEmpty());
  CloseInto(150720);
  Settle();
  EXPECT_EQ(terminal.Position("RIZ1"), 0);
  EXPECT_THAT(LiveExits(), IsEmpty());
}

}  // namespace
}  // namespace velkor::testing
