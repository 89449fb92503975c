// Each reader over terminal images of 10, 1,000 and 10,000 records: the time per call and the
// memory reads per call ("reads"), which under Wine cost 60-75 microseconds each; and the walks
// through a reading's block cache, one reading per call ("calls": reads and region queries).
#include <benchmark/benchmark.h>

#include <map>
#include <memory>
#include <string>
#include <utility>

#include "platform/headless/sparse_memory.h"
#include "practice/image/terminal_image.h"
#include "reader/lookups.h"
#include "reader/quote_readers.h"
#include "reader/terminal.h"
#include "reader/terminal_discovery.h"
#include "reader/trade_readers.h"
#include "support/sparse_image_memory.h"

namespace velkor {
namespace {

// A terminal with `n` records in each table (classes: at most 300, as the terminal's class array
// holds 304). The instrument the readers look for is the last security, position, column and
// book; every trade is of that security; the only active order is the first, so the order walk
// goes through the whole table.
struct Terminal {
  // Everything the readers look for is put at the end of its table, so a search from the front
  // passes n - 1 other records first. The code RIZ1, the security index n - 1 and the class index
  // classes - 1 must stay in step with the constants the benchmarks below pass to the readers, or
  // those would time a failed search.
  Terminal(int layout, int n) : sparse(memory), image(sparse, layout) {
    image.SetVersionText("5.24.0.58");
    const int classes = n < 300 ? n : 300;  // the class array holds 304
    // The class looked for comes last, and the securities below all belong to it. With n = 10 the
    // classes are C0 to C8 and then SPBFUT, at index 9.
    for (int i = 0; i < classes; ++i)
      image.AddClass(i + 1 == classes ? "SPBFUT" : "C" + std::to_string(i));
    // All the positions share the account A1, so only the security code tells them apart and the
    // match is the last one.
    for (int i = 0; i < n; ++i) {
      const std::string code = i + 1 == n ? "RIZ1" : "S" + std::to_string(i);
      image.AddSecurity(classes - 1, code, 10, 0);
      image.AddPosition("A1", code, i);
      // A trade keeps its security in 16 bits, so n may not go above 65,536. The side is 1 for
      // each third trade and the quantity runs 1, 2, 3, 4 and round again: i = 9 gives side 1 and
      // 2 lots.
      image.AddTrade({static_cast<std::uint16_t>(n - 1), static_cast<std::uint16_t>(i % 3 == 0),
                      150000 + i, i % 4 + 1});
      image.AddOrder({1000.0 + i, i == 0 ? 1u : 2u});
      image.SetBook(i, {{149990, 0}, {150000, 0}, {150010, 3}, {150020, 1}});
    }
    image.AddColumn("bid", image::ColumnType::kInteger, 0);
    // Starting at 2 leaves room for "bid" before these columns and "offer" after them, so that
    // there are n in all. For n = 10 they are bid, c2 to c9 and offer, which puts offer at index
    // 9.
    for (int i = 2; i < n; ++i)
      image.AddColumn("c" + std::to_string(i), image::ColumnType::kInteger, 1);
    const int offer = image.AddColumn("offer", image::ColumnType::kDouble, 1);
    image.SetDoubleCell(n - 1, offer, 150010.0);
    sec_index = n - 1;
    class_index = classes - 1;
  }
  // The order of these three matters: members are built in the order they are declared, and sparse
  // takes memory while image takes sparse.
  platform::SparseMemory memory;
  image::SparseImageMemory sparse;
  image::TerminalImage image;
  int sec_index = 0;
  int class_index = 0;
};

// Images are kept for the whole run, one for each layout and size, because the library calls a
// benchmark function several times while it settles the iteration count, and 10,000 records would
// be built anew each time. The benchmarks share them, so a call that is measured must not change
// the image. The map has no lock, so these benchmarks are for one thread.
Terminal& TerminalOf(int layout, int n) {
  static std::map<std::pair<int, int>, std::unique_ptr<Terminal>> terminals;
  auto& terminal = terminals[{layout, n}];
  if (!terminal) terminal = std::make_unique<Terminal>(layout, n);
  return *terminal;
}

// Runs one reader call per iteration. The count is reset after the image is fetched, so that
// building it is not counted, and kAvgIterations divides the total by the iterations. The call
// must return a value, since DoNotOptimize needs one to keep the work from being dropped.
template <typename Call>
void Measure(benchmark::State& state, int layout, Call call) {
  Terminal& terminal = TerminalOf(layout, static_cast<int>(state.range(0)));
  terminal.memory.ResetReads();
  for (auto _ : state)
    benchmark::DoNotOptimize(call(terminal));
  state.counters["reads"] = benchmark::Counter(static_cast<double>(terminal.memory.Reads()),
                                               benchmark::Counter::kAvgIterations);
}

// Each number is used twice, to lay the image out and to tell the reader how to read it, and the
// two must agree.
constexpr int kNewer = 30;
constexpr int kOlder = 22;

void BM_FindClassIndex(benchmark::State& state) {
  Measure(state, kNewer, [](Terminal& t) { return FindClassIndex(&t.memory, "SPBFUT", kNewer); });
}
void BM_FindSecurityIndex(benchmark::State& state) {
  Measure(state, kNewer,
          [](Terminal& t) { return FindSecurityIndex(&t.memory, t.class_index, "RIZ1", kNewer); });
}
void BM_FindColumnIndex(benchmark::State& state) {
  Measure(state, kNewer, [](Terminal& t) { return FindColumnIndex(&t.memory, "offer", kNewer); });
}
void BM_ReadPriceStep(benchmark::State& state) {
  Measure(state, kNewer, [](Terminal& t) { return ReadPriceStep(&t.memory, t.sec_index, kNewer); });
}
void BM_ReadPriceDecimals(benchmark::State& state) {
  Measure(state, kNewer,
          [](Terminal& t) { return ReadPriceDecimals(&t.memory, t.sec_index, kNewer); });
}
// Column 0 is "bid", the first column added to the image.
void BM_ReadTableQuote(benchmark::State& state) {
  Measure(state, kNewer, [](Terminal& t) {
    return ReadTableQuote(&t.memory, t.class_index, t.sec_index, 0, kNewer);
  });
}
void BM_ReadBookQuotes(benchmark::State& state) {
  Measure(state, kNewer,
          [](Terminal& t) { return ReadBookQuotes(&t.memory, t.sec_index, kNewer).offer; });
}
void BM_ReadPositionTable(benchmark::State& state) {
  Measure(state, kNewer,
          [](Terminal& t) { return ReadPositionTable(&t.memory, "RIZ1", "A1", kNewer); });
}
template <int kLayout>
void BM_SumTrades(benchmark::State& state) {
  Measure(state, kLayout, [](Terminal& t) { return SumTrades(&t.memory, 0, kLayout, 0); });
}
template <int kLayout>
void BM_ReadTradeTotals(benchmark::State& state) {
  Measure(state, kLayout,
          [](Terminal& t) { return ReadTradeTotals(&t.memory, t.sec_index, kLayout).cash; });
}
// The position asked about is 3 lots. With n = 1,000 the newest trade alone has 999 % 4 + 1 = 4
// lots.
template <int kLayout>
void BM_ReadAveragePrice(benchmark::State& state) {
  Measure(state, kLayout,
          [](Terminal& t) { return ReadAveragePrice(&t.memory, t.sec_index, 3, kLayout, 10); });
}
template <int kLayout>
void BM_FindLastActiveOrder(benchmark::State& state) {
  Measure(state, kLayout,
          [](Terminal& t) { return FindLastActiveOrder(&t.memory, "RIZ1", kLayout); });
}
void BM_ReadTerminalVersion(benchmark::State& state) {
  Measure(state, kNewer, [](Terminal& t) { return ReadTerminalVersion(&t.memory, kNewer).size(); });
}

// One reading per call, through its block cache, once the terminal's regions are known.
template <typename Call>
void MeasureReading(benchmark::State& state, int layout, Call call) {
  Terminal& terminal = TerminalOf(layout, static_cast<int>(state.range(0)));
  // The name needs its namespace, as the Terminal of this benchmark hides the reader's. The
  // pointer shares ownership with an empty one, so it frees nothing: the memory belongs to the
  // kept image, which outlives this object.
  const velkor::Terminal found(
      0, 1,
      std::shared_ptr<const platform::ProcessMemory>(std::shared_ptr<void>{}, &terminal.memory),
      layout, 1);
  // Filled by hand instead of by lookups, so the step of 10 has to match the one given to
  // AddSecurity.
  Instrument riz;
  riz.SecCode = "RIZ1";
  riz.SecIndex = terminal.sec_index;
  riz.PriceStep = 10;
  // A first reading whose result is dropped. It has to come before the reset, and in each run,
  // because the terminal object above is new each time and would otherwise find its regions inside
  // the measured loop.
  call(Reading(found), riz);
  terminal.memory.ResetReads();
  // The reading is made inside the loop, so no iteration profits from blocks an earlier one has
  // read.
  for (auto _ : state)
    benchmark::DoNotOptimize(call(Reading(found), riz));
  state.counters["calls"] = benchmark::Counter(static_cast<double>(terminal.memory.Calls()),
                                               benchmark::Counter::kAvgIterations);
}

template <int kLayout>
void BM_ReadingSumTrades(benchmark::State& state) {
  MeasureReading(state, kLayout,
                 [](const Reading& r, const Instrument& i) { return r.TradeSum(i, 0); });
}
// The day's watch: the contract's trades whole, in one reading.
template <int kLayout>
void BM_ReadingTradeTotals(benchmark::State& state) {
  MeasureReading(state, kLayout,
                 [](const Reading& r, const Instrument& i) { return r.Trades(i).cash; });
}
template <int kLayout>
void BM_ReadingAveragePrice(benchmark::State& state) {
  MeasureReading(state, kLayout,
                 [](const Reading& r, const Instrument& i) { return r.AveragePrice(i, 3); });
}
template <int kLayout>
void BM_ReadingLastActiveOrder(benchmark::State& state) {
  MeasureReading(state, kLayout,
                 [](const Reading& r, const Instrument& i) { return r.LastActiveOrder(i); });
}
void BM_ReadingPositionTable(benchmark::State& state) {
  MeasureReading(state, kNewer,
                 [](const Reading& r, const Instrument& i) { return r.Position(i, "A1"); });
}

// Goes right after a BENCHMARK(...) and continues its expression, which is why it begins with an
// arrow and has no semicolon.
#define VELKOR_SIZES ->Arg(10)->Arg(1000)->Arg(10000)
// There is no run with 10,000, since the cap on classes would make it the same as the one with
// 1,000.
BENCHMARK(BM_FindClassIndex)->Arg(10)->Arg(1000);  // 10 and 300 classes
BENCHMARK(BM_FindSecurityIndex) VELKOR_SIZES;
BENCHMARK(BM_FindColumnIndex) VELKOR_SIZES;
BENCHMARK(BM_ReadPriceStep) VELKOR_SIZES;
BENCHMARK(BM_ReadPriceDecimals) VELKOR_SIZES;
BENCHMARK(BM_ReadTableQuote) VELKOR_SIZES;
BENCHMARK(BM_ReadBookQuotes) VELKOR_SIZES;
BENCHMARK(BM_ReadPositionTable) VELKOR_SIZES;
BENCHMARK(BM_SumTrades<kOlder>) VELKOR_SIZES;
BENCHMARK(BM_SumTrades<kNewer>) VELKOR_SIZES;
BENCHMARK(BM_ReadTradeTotals<kOlder>) VELKOR_SIZES;
BENCHMARK(BM_ReadTradeTotals<kNewer>) VELKOR_SIZES;
BENCHMARK(BM_ReadAveragePrice<kOlder>) VELKOR_SIZES;
BENCHMARK(BM_ReadAveragePrice<kNewer>) VELKOR_SIZES;
BENCHMARK(BM_FindLastActiveOrder<kOlder>) VELKOR_SIZES;
BENCHMARK(BM_FindLastActiveOrder<kNewer>) VELKOR_SIZES;
BENCHMARK(BM_ReadTerminalVersion) VELKOR_SIZES;
BENCHMARK(BM_ReadingSumTrades<kOlder>) VELKOR_SIZES;
BENCHMARK(BM_ReadingSumTrades<kNewer>) VELKOR_SIZES;
BENCHMARK(BM_ReadingTradeTotals<kOlder>) VELKOR_SIZES;
BENCHMARK(BM_ReadingTradeTotals<kNewer>) VELKOR_SIZES;
BENCHMARK(BM_ReadingAveragePrice<kOlder>) VELKOR_SIZES;
BENCHMARK(BM_ReadingAveragePrice<kNewer>) VELKOR_SIZES;
BENCHMARK(BM_ReadingLastActiveOrder<kOlder>) VELKOR_SIZES;
BENCHMARK(BM_ReadingLastActiveOrder<kNewer>) VELKOR_SIZES;
BENCHMARK(BM_ReadingPositionTable) VELKOR_SIZES;

}  // namespace
}  // namespace velkor
