// A hotkey press from its message on the main window to the text handed to the gateway, over
// terminals of 10, 1,000 and 10,000 orders and positions; the terminal calls a press makes, in
// one reading and field by field; and one poller pass over 10, 1,000 and 10,000 trades.
// "calls" counts the calls of the terminal's process per pass (reads and region queries), which
// under Wine cost 60-75 microseconds each.
#include <benchmark/benchmark.h>

#include <chrono>
#include <memory>
#include <string>

#include "app/opd_tread.h"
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

// What a press reads of the terminal, its position and its last active order, in one reading;
// the second argument 1 reads them field by field instead.
void BM_HotkeyTerminalReads(benchmark::State& state) {
  TerminalFixture terminal(30);
  auto& image = terminal.image;
  image.AddClass("SPBFUT");
  image.AddSecurity(0, "RIZ1", 10, 0);
  image.AddPosition("ACC1", "RIZ1", 1);
  image.AddOrder({1234567890, 1});
  AddRecords(image, static_cast<int>(state.range(0)));
  const auto found = terminal.MakeTerminal();
  BlockSizes sizes;
  sizes.fields_only = state.range(1) == 1;
  Instrument riz;
  riz.SecCode = "RIZ1";
  Reading(*found).Position(riz, "ACC1");  // the regions, found once per terminal
  terminal.memory.ResetReads();
  for (auto _ : state) {
    const Reading reading(*found, sizes);
    benchmark::DoNotOptimize(reading.Position(riz, "ACC1"));
    benchmark::DoNotOptimize(reading.LastActiveOrder(riz));
  }
  state.counters["calls"] = benchmark::Counter(static_cast<double>(terminal.memory.Calls()),
                                               benchmark::Counter::kAvgIterations);
}
BENCHMARK(BM_HotkeyTerminalReads)->ArgsProduct({{10, 1000, 10000}, {0, 1}});

// One poller reading with `n` more trades of the other contract after the position's own: the
// average price walks back through all of them.
void BM_PollerPass(benchmark::State& state) {
  Market market;
  for (int i = 0; i < state.range(0); ++i)
    market.terminal.image.AddTrade({1, 1, 11710, 1});
  std::shared_ptr<const Instrument> instrument;
  ReadPolledValues(market.state, instrument, market.journal,
                   '.');  // the regions, found once per terminal
  market.terminal.memory.ResetReads();
  for (auto _ : state)
    benchmark::DoNotOptimize(ReadPolledValues(market.state, instrument, market.journal, '.'));
  state.counters["calls"] = benchmark::Counter(static_cast<double>(market.terminal.memory.Calls()),
                                               benchmark::Counter::kAvgIterations);
}
BENCHMARK(BM_PollerPass)->Arg(10)->Arg(1000)->Arg(10000);

}  // namespace
}  // namespace velkor
