// The engine looking at the quotes itself while its stop waits for the trigger: the market
// through the trigger starts a cycle within a look, with nobody waking the engine, while a look
// that finds the same quotes reads nothing more; without a stop waiting it does not look at all.
// And what a look costs: the quotes read where the engine's last reading found them.
#include <atomic>
#include <chrono>
#include <thread>

#include "unit/exits/exit_scenario.h"
#include "unit/exits/woken_engine.h"

namespace velkor::testing {
namespace {

using namespace std::chrono_literals;

// An engine whose longest sleep is a day and whose own look at the quotes comes every 2 ms, for a
// long 2 the trader bought.
class WatchingEngine : public WokenEngine {
 public:
  WatchingEngine() : WokenEngine(TTaketread::Timing{24h, TaketreadTiming{}.Millis, 2ms}) {
    terminal.TraderBuys("RIZ1", 2);
  }
  // Until the engine has read and waits with nothing it was told of left to do.
  void AwaitDecided() {
    for (int i = 0; i < 10000 && (readings == 0 || !engine.Asleep()); ++i)
      std::this_thread::sleep_for(1ms);
  }
};

TEST(ExitQuoteWatch, TheMarketThroughTheTriggerIsSeenWithoutAWake) {
  WatchingEngine e;
  e.engine.SwitchOn(ExitKind::Stop, ExitScenario::kDistances, false);
  e.engine.Resume();
  for (int i = 0; i < 10000 && !e.engine.StopTriggerInUse(); ++i)
    std::this_thread::sleep_for(1ms);
  ASSERT_TRUE(e.engine.StopTriggerInUse());
  e.AwaitDecided();
  const int settled = e.readings;
  std::this_thread::sleep_for(50ms);
  EXPECT_EQ(e.readings, settled) << "looks that found the same quotes ran whole cycles";
  ASSERT_FALSE(e.engine.View().Stop.HasOrder);
  const std::size_t before = e.Received();
  e.terminal.Quotes("RIZ1", 149930, 149940);
  EXPECT_TRUE(e.AwaitReceived(before + 1));  // the stop order
  EXPECT_TRUE(e.engine.View().Stop.HasOrder);
}

TEST(ExitQuoteWatch, NoStopWaitingMeansNoLook) {
  WatchingEngine e;
  e.engine.SwitchOn(ExitKind::Take, ExitScenario::kDistances, false);
  const std::size_t before = e.Received();
  e.engine.Resume();
  ASSERT_TRUE(e.AwaitReceived(before + 1));  // the take-profit
  e.terminal.Deliver(e.engine);
  e.AwaitDecided();
  const int settled = e.readings;
  e.terminal.Quotes("RIZ1", 149930, 149940);
  std::this_thread::sleep_for(50ms);
  EXPECT_EQ(e.readings, settled);
}

// From the table the look is one call of the terminal's process for both cells, and from the
// book the node and its levels without the walk to it; each sees the market's moves, and a spot
// that cannot be read any more (the book's node gone) is found again the whole way.
TEST(ExitQuoteWatch, ALookReadsTheQuotesWhereTheLastReadingFoundThem) {
  for (const bool from_book : {false, true}) {
    SCOPED_TRACE(from_book ? "the book" : "the table");
    PracticeTerminal terminal;
    terminal.Select("RIZ1");
    terminal.State().QuotesFromBook = from_book ? 1 : 0;
    TerminalExitMarket market(terminal.State());
    ExitReadRequest request;
    request.current = terminal.State().Instrument.Snapshot();
    request.quotes = true;
    // The calls a look made; it found `bid` and `offer`.
    const auto look = [&](std::int32_t bid, std::int32_t offer) {
      const std::uint64_t before = terminal.Reads();
      const std::optional<BookQuotes> quotes = market.Quotes(*request.current);
      EXPECT_TRUE(quotes && quotes->bid == bid && quotes->offer == offer)
          << (quotes ? std::to_string(quotes->bid) + " / " + std::to_string(quotes->offer)
                     : "none");
      return terminal.Reads() - before;
    };
    const std::uint64_t whole_way = look(150000, 150010);
    const std::uint64_t at_spot = look(150000, 150010);
    if (!from_book) {
      EXPECT_EQ(at_spot, 1u);
    }
    EXPECT_LT(at_spot, whole_way);
    terminal.Quotes("RIZ1", 149930, 149940);
    EXPECT_EQ(look(149930, 149940), at_spot);
    // A reading finds the spot again, and a look after it reads no more than before.
    ASSERT_TRUE(market.Read(request));
    EXPECT_EQ(look(149930, 149940), at_spot);
  }
}

}  // namespace
}  // namespace velkor::testing
