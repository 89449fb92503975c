// The engine cycling on its own thread while the window thread, played by the test, delivers
// the terminal's answers, trades, switches the sides and changes the contract.
#include <atomic>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <thread>

#include <unistd.h>

#include "trading/exit_orders_file.h"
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
  // Until the engine has done all it was told of and sleeps: from then on only what wakes it
  // can make it act.
  void AwaitAsleep() {
    for (int i = 0; i < 10000 && !engine.Asleep(); ++i)
      std::this_thread::sleep_for(1ms);
    ASSERT_TRUE(engine.Asleep());
  }
  // The transactions the terminal has received, the trader's own included.
  std::size_t Received() const { return terminal.Received().size(); }
  // Until the terminal has received `total` in all. Counted from a mark taken before the engine
  // was told, not from the call: once woken, it may well have sent before the test looks.
  bool AwaitReceived(std::size_t total) const {
    for (int i = 0; i < 10000 && terminal.Received().size() < total; ++i)
      std::this_thread::sleep_for(1ms);
    return terminal.Received().size() >= total;
  }

  // A take-profit an earlier run left in the file, claimed: no other exit of its contract goes
  // out until the library's first report has ended without naming it.
  void ClaimALeftOrder() {
    std::filesystem::create_directories(folder.path);
    ExitOrder left;
    left.class_code = "SPBFUT";
    left.contract = std::make_shared<const Instrument>(terminal.InstrumentOf("RIZ1"));
    left.kind = ExitKind::Take;
    left.number = 12345;
    left.made_by = 1200005;
    left.price = 150110;
    left.lots = 2;
    const std::string path = (folder.path / kExitOrdersFileName).string();
    std::ofstream(path, std::ios::binary) << FormatExitOrders({left});
    orders_file = std::make_unique<ExitOrdersFile>(path);
    ASSERT_EQ(engine.TakeOverFrom(orders_file.get()), 1u);
  }

  // Gone once the engine, the last member, has ended. Its own to this process: the sanitizers'
  // builds run this test at the same time.
  struct ScratchFolder {
    ~ScratchFolder() { std::filesystem::remove_all(path); }
    const std::filesystem::path path = std::filesystem::temp_directory_path() /
                                       ("velkor-woken-engine-" + std::to_string(::getpid()));
  } folder;
  std::unique_ptr<ExitOrdersFile> orders_file;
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
