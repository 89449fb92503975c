// The engine looking at the quotes itself while its stop waits for the trigger: the market
// through the trigger starts a cycle within a look, with nobody waking the engine, while a look
// that finds the same quotes reads nothing more; without a stop waiting it does not look at all.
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

}  // namespace
}  // namespace velkor::testing
