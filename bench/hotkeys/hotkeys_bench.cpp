// A hotkey press from its message on the main window to the text handed to the gateway, over
// terminals of 10, 1,000 and 10,000 orders and positions; the terminal reads a press makes; and
// one poller pass over 10, 1,000 and 10,000 trades. "reads" counts the reads of the terminal's
// memory per call, which under Wine cost 60-75 microseconds each.
#include <benchmark/benchmark.h>

#include <chrono>
#include <memory>
#include <string>

#include "reader/opd_tread.h"
#include "reader/trade_readers.h"
#include "trading/hotkey_commands.h"
#include "unit/hotkeys/trading_form.h"
#include "unit/poller/poller_market.h"

namespace velkor {
namespace {

// The trading window's terminal with `n` more positions (of other accounts) and `n` more
// orders, none of them active: the one active order is the first, so the order walk goes
// through the whole table.
void AddRecords(image::TerminalImage& image, int n) {
  for (int i = 0; i < n; ++i) {
    image.AddPosition("A" + std::to_string(i), "S" + std::to_string(i), i);
    image.AddOrder({2000.0 + i, 2});
  }
}

void BM_HotkeyToTransaction(benchmark::State& state) {
  testing::TradingForm form;
  AddRecords(form.terminal->image, static_cast<int>(state.range(0)));
  form.StartTrading();
  const auto identifier = static_cast<std::uintptr_t>(state.range(1));
  const std::size_t before = form.HotkeyTexts().size();
  std::int64_t presses = 0;
  for (auto _ : state) {
    form.window().Post(platform::kWmHotKey, identifier);
    form.window().RunUntilIdle();
    // Far too soon for a repeat, so that the next message is a press of its own.
    form.window().AdvanceTime(std::chrono::milliseconds(20));
    ++presses;
  }
  if (form.HotkeyTexts().size() != before + static_cast<std::size_t>(presses)) {
    state.SkipWithError("a press sent no transaction");
  }
}
BENCHMARK(BM_HotkeyToTransaction)
    ->ArgsProduct({{10, 1000, 10000}, {kBuyAtOfferHotkey, kKillLastHotkey}})
    ->Unit(benchmark::kMicrosecond);

// What a press reads of the terminal: its position and its last active order.
void BM_HotkeyTerminalReads(benchmark::State& state) {
  TerminalFixture terminal(30);
  auto& image = terminal.image;
  image.AddClass("SPBFUT");
  image.AddSecurity(0, "RIZ1", 10, 0);
  image.AddPosition("ACC1", "RIZ1", 1);
  image.AddOrder({1234567890, 1});
  AddRecords(image, static_cast<int>(state.range(0)));
  terminal.memory.ResetReads();
  for (auto _ : state) {
    benchmark::DoNotOptimize(ReadPositionTable(terminal.process(), "RIZ1", "ACC1", 30));
    benchmark::DoNotOptimize(FindLastActiveOrder(terminal.process(), "RIZ1", 30));
  }
  state.counters["reads"] = benchmark::Counter(static_cast<double>(terminal.memory.Reads()),
                                               benchmark::Counter::kAvgIterations);
}
BENCHMARK(BM_HotkeyTerminalReads)->Arg(10)->Arg(1000)->Arg(10000);

// One poller reading with `n` more trades of the other contract after the position's own: the
// average price walks back through all of them.
void BM_PollerPass(benchmark::State& state) {
  Market market;
  for (int i = 0; i < state.range(0); ++i)
    market.terminal.image.AddTrade({1, 1, 11710, 1});
  const auto instrument = market.state.Instrument.Snapshot();
  market.terminal.memory.ResetReads();
  for (auto _ : state)
    benchmark::DoNotOptimize(ReadPolledValues(market.state, *instrument));
  state.counters["reads"] = benchmark::Counter(static_cast<double>(market.terminal.memory.Reads()),
                                               benchmark::Counter::kAvgIterations);
}
BENCHMARK(BM_PollerPass)->Arg(10)->Arg(1000)->Arg(10000);

}  // namespace
}  // namespace velkor
