// The engine cycling on its own thread while the window thread, played by the test, delivers
// the terminal's answers, trades, switches the sides and changes the contract.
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

}  // namespace
}  // namespace velkor::testing
