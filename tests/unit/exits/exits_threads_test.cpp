// The engine cycling on its own thread while the window thread, played by the test, answers its
// transactions, reports orders and trades, moves the position and switches the sides.
#include <gtest/gtest.h>

#include <chrono>
#include <thread>

#include "unit/exits/exit_fixture.h"

namespace velkor::testing {
namespace {

using namespace std::chrono_literals;

class ExitsThreadsTest : public ::testing::Test, public ExitFixture {};

TEST_F(ExitsThreadsTest, RepliesAndSwitchesWhileTheEngineCycles) {
  engine = std::make_unique<TTaketread>(
      state, sink, lock,
      [] {
        return platform::TimeOfDay{12, 0, 0};
      },
      ',', TTaketread::Timing{1ms, 1ms});
  Buy(3, 900);
  Quotes(850, 851);
  SwitchBothOn();
  engine->Resume();

  double next_order = 1000;
  for (int i = 0; i < 400; ++i) {
    // Answer whatever waits, now carried out, now refused; report and trade what is live.
    for (const ExitKind kind : {ExitKind::Stop, ExitKind::Take}) {
      std::uint32_t id = 0;
      double order = 0;
      {
        std::lock_guard hold(lock);
        const ExitFields side = engine->Fields(kind);
        if (side.Pending == 1) id = static_cast<std::uint32_t>(side.TransId);
        order = side.OrderNum;
      }
      if (id != 0) TrackTransactionReply(*engine, i % 7 == 0 ? 6 : 3, id, ++next_order, "");
      if (order != 0 && i % 5 == 0) TrackOrderReply(*engine, 0, order, 2, i % 15 == 0 ? 3 : 1);
      if (order != 0 && i % 11 == 0) TrackTradeReply(*engine, order, 1);
    }
    if (i % 20 == 10) i % 40 == 10 ? Buy(2, 910) : Sell(2, 890);
    if (i % 60 == 30) Sell(3, 900);  // flat for a while
    if (i % 60 == 45) Buy(3, 900);
    switch (i % 100) {
      case 25:
        SwitchExitOff(*engine, ExitKind::Take);
        break;
      case 50:
        SwitchExitOff(*engine, ExitKind::Stop);
        engine->Pause();
        break;
      case 60:
        SwitchOn(ExitKind::Stop);
        engine->Resume();
        break;
      case 75:
        SwitchOn(ExitKind::Take, true);
        engine->Resume();  // a running engine goes on as it was
        break;
      default:
        break;
    }
    std::this_thread::sleep_for(200us);
  }
  for (int wait = 0; wait < 500 && sink.Count() == 0; ++wait)
    std::this_thread::sleep_for(10ms);
  EXPECT_GT(sink.Count(), 0u);
  engine.reset();  // ends after the cycle it is in
}

}  // namespace
}  // namespace velkor::testing
