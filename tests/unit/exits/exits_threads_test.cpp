// The engine cycling on its own thread while the window thread, played by the test, delivers
// the terminal's answers, trades, switches the sides and changes the contract.
#include <atomic>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <thread>

#include <unistd.h>

#include "unit/exits/exit_scenario.h"
#include "unit/exits/woken_engine.h"

namespace velkor::testing {
namespace {

using namespace std::chrono_literals;

// The window thread, played by the test, beside an engine that cycles every millisecond.
class WindowBesideTheEngine {
 public:
  WindowBesideTheEngine() {
    terminal.Quotes("RIZ1", 150000, 150010);
    terminal.Quotes("LKZ1", 6500, 6501);
    engine->SetAfterReading([this] { ++readings; });
  }
  ~WindowBesideTheEngine() { engine.reset(); }  // ends after the cycle it is in

  // One turn of the window thread: the queued notifications go to the engine, and the next
  // turn waits until the engine has read the terminal once more, however slow the machine.
  void Turn() {
    const int seen = readings;
    terminal.Deliver(*engine);
    for (int i = 0; i < 10000 && readings == seen; ++i)
      std::this_thread::sleep_for(100us);
  }

  // Until the engine has done all that it was told of calls for: everything delivered, and two
  // readings since, the last of them over, that sent nothing. The trader's own orders wait for
  // it: an exit decided on the position before the trader's order and sent after it would fill
  // on a position the trader has just closed, here as on any exchange, since nothing of that
  // order can reach the engine before it is carried out.
  bool Settle() {
    for (int round = 0; round < 1000; ++round) {
      const std::size_t sent = terminal.Received().size();
      const int seen = readings;
      terminal.Deliver(*engine);
      for (int i = 0; i < 10000 && (readings < seen + 2 || !engine->Asleep()); ++i)
        std::this_thread::sleep_for(100us);
      if (terminal.Received().size() == sent) return true;
    }
    return false;
  }

  PracticeTerminal terminal;
  TerminalExitMarket view{terminal.State()};
  RecordingJournal journal;
  std::atomic<int> readings{0};
  std::unique_ptr<TTaketread> engine = std::make_unique<TTaketread>(
      terminal.State(), view, terminal, journal,
      [] {
        return platform::TimeOfDay{12, 0, 0};
      },
      '.', TTaketread::Timing{1ms});
};

TEST(ExitsThreads, TheEngineThreadAndTheWindowThreadShareOnlyTheEngine) {
  WindowBesideTheEngine w;
  w.engine->SwitchOn(ExitKind::Take, ExitScenario::kDistances, true);
  w.engine->Resume();
  // Before each of the trader's orders, the exits fit the position they close.
  const auto trader = [&w](void (PracticeTerminal::*order)(std::string_view, int)) {
    ASSERT_TRUE(w.Settle());
    EXPECT_THAT(w.terminal.Misfits(), ::testing::IsEmpty());
    (w.terminal.*order)("RIZ1", 2);
  };

  // Ten rounds of a long closed by the stop and a short closed by the stop, with the
  // take-profit switched off while its answers are held back and the contract changed.
  for (int i = 0; i < 400; ++i) {
    w.Turn();
    switch (i % 40) {
      case 1:
        trader(&PracticeTerminal::TraderBuys);
        break;
      case 8:
        w.terminal.Quotes("RIZ1", 149930, 149940);
        break;
      case 12:
        w.terminal.HoldAnswers(true);
        break;
      case 14:
        w.engine->SwitchOff(ExitKind::Take);
        break;
      case 16:
        w.terminal.Select("LKZ1");
        w.terminal.HoldAnswers(false);
        break;
      case 20:
        trader(&PracticeTerminal::TraderSells);
        break;
      case 24:
        w.engine->SwitchOn(ExitKind::Take, ExitScenario::kDistances, true);
        w.engine->Resume();
        w.terminal.Select("RIZ1");
        break;
      case 30:
        w.terminal.Quotes("RIZ1", 150000, 150010);
        break;
      default:
        break;
    }
  }
  ASSERT_TRUE(w.Settle());
  EXPECT_THAT(w.terminal.Misfits(), ::testing::IsEmpty());
  EXPECT_GT(w.terminal.Received().size(), 4u);
}

void TakeOn(WokenEngine& e) {
  e.engine.SwitchOn(ExitKind::Take, ExitScenario::kDistances, false);
}

TEST(ExitsThreads, AFillIsProtectedOnTheNewsNotOnTheNextPeriod) {
  struct Case {
    const char* name;
    void (*before)(WokenEngine&);
    // How the fill's news reaches the sleeping engine.
    void (*tell)(WokenEngine&);
  };
  const Case cases[] = {
      {"the library's thread wakes it", TakeOn, [](WokenEngine& e) { e.engine.Wake(); }},
      {"the window thread hands it the trade", TakeOn,
       [](WokenEngine& e) { e.terminal.Deliver(e.engine); }},
      // With nothing to look after it has paused itself, and sleeps on its way to the pause.
      {"the trader switches the take-profit on", [](WokenEngine&) {},
       [](WokenEngine& e) {
         TakeOn(e);
         e.engine.Resume();
       }},
      // The window thread applies the report's end after the library's wake was spent.
      {"the first report ends without the claimed order",
       [](WokenEngine& e) {
         e.ClaimALeftOrder();
         TakeOn(e);
       },
       [](WokenEngine& e) { e.engine.OrdersReported(); }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    WokenEngine e;
    c.before(e);
    e.engine.Resume();
    e.AwaitAsleep();  // the first cycle is over: the position was flat
    e.terminal.TraderBuys("RIZ1", 2);
    const std::size_t bought = e.Received();
    c.tell(e);
    EXPECT_TRUE(e.AwaitReceived(bought + 1));  // the take-profit
  }
}

// Had a quote woken the engine, the engine would now be awake, or would have read once more
// before falling asleep again.
void ExpectAQuoteLeavesItAsleep(WokenEngine& e, std::int64_t bid) {
  const int settled = e.readings;
  e.terminal.Quotes("RIZ1", bid, bid + 10);
  e.engine.QuoteMoved();
  EXPECT_TRUE(e.engine.Asleep());
  EXPECT_EQ(e.readings, settled);
}

TEST(ExitsThreads, ANewQuoteWakesTheEngineOnlyWhileTheStopWatchesTheMarket) {
  WokenEngine e;
  e.terminal.TraderBuys("RIZ1", 2);
  TakeOn(e);
  e.engine.Resume();
  ASSERT_TRUE(e.AwaitReceived(2));  // the trader's buy, the take-profit
  e.terminal.Deliver(e.engine);
  e.AwaitAsleep();
  // No stop on: a quote is no reason to read.
  ExpectAQuoteLeavesItAsleep(e, 150005);

  WokenEngine stop;
  stop.engine.SetStopFill({false, 50});
  stop.terminal.TraderBuys("RIZ1", 2);
  stop.engine.SwitchOn(ExitKind::Stop, ExitScenario::kDistances, false);
  stop.engine.Resume();
  stop.AwaitAsleep();
  // The stop waits for its trigger; the trader's buy is all the terminal has received.
  ASSERT_TRUE(stop.engine.StopTriggerInUse());
  ASSERT_EQ(stop.Received(), 1u);
  stop.terminal.Quotes("RIZ1", 149940, 149950);
  stop.engine.QuoteMoved();
  ASSERT_TRUE(stop.AwaitReceived(2));  // the stop, a limit at 149960 above the market
  stop.terminal.Deliver(stop.engine);
  stop.AwaitAsleep();
  // A limit stop at rest stays where it is whatever the market does.
  ExpectAQuoteLeavesItAsleep(stop, 149930);

  // At the market it follows a market that runs away from it, as soon as it does.
  stop.engine.SetStopFill({true, 50});
  stop.engine.Wake();
  stop.AwaitAsleep();
  ASSERT_EQ(stop.Received(), 2u);
  stop.terminal.Quotes("RIZ1", 149700, 149710);
  stop.engine.QuoteMoved();
  ASSERT_TRUE(stop.AwaitReceived(3));
  EXPECT_THAT(stop.terminal.Received().back(), ::testing::HasSubstr("ACTION=MOVE_ORDERS"));
}

}  // namespace
}  // namespace velkor::testing
