// The engine cycling on its own thread while the window thread, played by the test, delivers
// the terminal's answers, trades, switches the sides and changes the contract.
#include <atomic>
#include <chrono>
#include <thread>

#include "unit/exits/exit_scenario.h"

namespace velkor::testing {
namespace {

using namespace std::chrono_literals;

TEST(ExitsThreads, TheEngineThreadAndTheWindowThreadShareOnlyTheEngine) {
  PracticeTerminal terminal;
  TerminalExitMarket view(terminal.State());
  RecordingJournal journal;
  terminal.Quotes("RIZ1", 150000, 150010);
  terminal.Quotes("LKZ1", 6500, 6501);
  auto engine = std::make_unique<TTaketread>(
      terminal.State(), view, terminal, journal,
      [] {
        return platform::TimeOfDay{12, 0, 0};
      },
      '.', TTaketread::Timing{1ms});
  engine->SwitchOn(ExitKind::Take, ExitScenario::kDistances, true);
  engine->Resume();

  for (int i = 0; i < 400; ++i) {
    terminal.Deliver(*engine);
    switch (i % 40) {
      case 1:
        terminal.TraderBuys("RIZ1", 2);
        break;
      case 8:
        terminal.Quotes("RIZ1", 149930, 149940);
        break;
      case 12:
        terminal.HoldAnswers(true);
        break;
      case 14:
        engine->SwitchOff(ExitKind::Take);
        break;
      case 16:
        terminal.Select("LKZ1");
        terminal.HoldAnswers(false);
        break;
      case 20:
        terminal.TraderSells("RIZ1", 2);
        break;
      case 24:
        engine->SwitchOn(ExitKind::Take, ExitScenario::kDistances, true);
        engine->Resume();
        terminal.Select("RIZ1");
        break;
      case 30:
        terminal.Quotes("RIZ1", 150000, 150010);
        break;
      default:
        break;
    }
    std::this_thread::sleep_for(500us);
  }
  // The window thread keeps delivering until the engine has caught up.
  for (int i = 0; i < 500 && !terminal.Misfits().empty(); ++i) {
    terminal.Deliver(*engine);
    std::this_thread::sleep_for(2ms);
  }
  EXPECT_THAT(terminal.Misfits(), ::testing::IsEmpty());
  EXPECT_GT(terminal.Received().size(), 4u);
  engine.reset();  // ends after the cycle it is in
}

// Nothing but a wake can start another cycle of an engine whose longest sleep is a day.
class WokenEngine {
 public:
  WokenEngine() {
    terminal.Quotes("RIZ1", 150000, 150010);
    engine.SetAfterReading([this] { ++readings; });
  }
  // Until the cycle under way has read the terminal; what changes after it is left to a wake.
  void AwaitReading(int count) {
    for (int i = 0; i < 10000 && readings < count; ++i)
      std::this_thread::sleep_for(1ms);
    ASSERT_GE(readings, count);
  }
  // Until the engine has sent `count` transactions beyond what the terminal has received now.
  bool AwaitSends(std::size_t count) {
    const std::size_t total = terminal.Received().size() + count;
    for (int i = 0; i < 10000 && terminal.Received().size() < total; ++i)
      std::this_thread::sleep_for(1ms);
    return terminal.Received().size() >= total;
  }

  PracticeTerminal terminal;
  TerminalExitMarket view{terminal.State()};
  RecordingJournal journal;
  std::atomic<int> readings{0};
  TTaketread engine{terminal.State(),
                    view,
                    terminal,
                    journal,
                    [] {
                      return platform::TimeOfDay{12, 0, 0}; },
                    '.',
                    TTaketread::Timing{24h}};
};

TEST(ExitsThreads, AFillIsProtectedOnTheNotificationNotOnTheNextPeriod) {
  struct Case {
    const char* name;
    // How the fill's news reaches the sleeping engine.
    void (*tell)(WokenEngine&);
  };
  const Case cases[] = {
      {"the library's thread wakes it", [](WokenEngine& e) { e.engine.Wake(); }},
      {"the window thread hands it the trade",
       [](WokenEngine& e) { e.terminal.Deliver(e.engine); }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    WokenEngine e;
    e.engine.SwitchOn(ExitKind::Take, ExitScenario::kDistances, false);
    e.engine.Resume();
    e.AwaitReading(1);
    e.terminal.TraderBuys("RIZ1", 2);
    c.tell(e);
    EXPECT_TRUE(e.AwaitSends(1));  // the take-profit
  }
}

TEST(ExitsThreads, ANewQuoteWakesTheEngineOnlyWhileTheStopWaitsForItsTrigger) {
  WokenEngine e;
  e.terminal.TraderBuys("RIZ1", 2);
  e.engine.SwitchOn(ExitKind::Take, ExitScenario::kDistances, false);
  e.engine.Resume();
  for (int i = 0; i < 10000 && !e.engine.View().Take.HasOrder; ++i)
    std::this_thread::sleep_for(1ms);
  e.terminal.Deliver(e.engine);
  e.AwaitReading(2);
  std::this_thread::sleep_for(20ms);
  const int settled = e.readings;
  // No stop on: a quote is no reason to read.
  e.terminal.Quotes("RIZ1", 150005, 150015);
  e.engine.QuoteMoved();
  std::this_thread::sleep_for(50ms);
  EXPECT_EQ(e.readings, settled);

  WokenEngine stop;
  stop.terminal.TraderBuys("RIZ1", 2);
  stop.engine.SwitchOn(ExitKind::Stop, ExitScenario::kDistances, false);
  stop.engine.Resume();
  // The first cycle has decided once the trigger is shown: the stop waits for it.
  for (int i = 0; i < 10000 && !stop.engine.StopTriggerInUse(); ++i)
    std::this_thread::sleep_for(1ms);
  ASSERT_TRUE(stop.engine.StopTriggerInUse());
  ASSERT_FALSE(stop.engine.View().Stop.HasOrder);
  stop.terminal.Quotes("RIZ1", 149930, 149940);
  stop.engine.QuoteMoved();
  EXPECT_TRUE(stop.AwaitSends(1));  // the stop order
}

}  // namespace
}  // namespace velkor::testing
