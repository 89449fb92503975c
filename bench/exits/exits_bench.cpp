// One engine cycle with nothing new, both sides on and the take-profit live, over terminal
// images of 0 to 100,000 trades and as many orders, the trades the contract's own or another
// contract's: the time per cycle, the memory reads per cycle ("reads", which under Wine cost
// 45-75 microseconds each) and the bytes they copy ("bytes"). The position is 3 lots bought
// last; the order table's last records are the take-profit and a few live orders of others.
// And the engine's look at the best prices alone.
#include <benchmark/benchmark.h>

#include <memory>
#include <string>

#include "gateway/transaction_sink.h"
#include "platform/headless/sparse_memory.h"
#include "practice/image/terminal_image.h"
#include "reader/terminal.h"
#include "reader/terminal_records.h"
#include "state/journal.h"
#include "support/sparse_image_memory.h"
#include "trading/take_tread.h"
#include "trading/terminal_exit_market.h"

namespace velkor {
namespace {

class CountingSink : public TransactionSink {
 public:
  std::int32_t SendTransaction(const Transaction&) override {
    ++count;
    return 0;
  }
  int count = 0;
};

constexpr double kTakeNumber = 101;
constexpr std::uint16_t kSell = 1;

struct Engine {
  Engine(int trades, bool others) : sparse(memory), image(sparse, 30) {
    const int futures = image.AddClass("SPBFUT");
    const int security = image.AddSecurity(futures, "RIZ1", 1, 0);
    const int other = image.AddSecurity(futures, "SiZ1", 1, 0);
    const int bid = image.AddColumn("bid", image::ColumnType::kInteger, 3);
    const int offer = image.AddColumn("offer", image::ColumnType::kDouble, 5);
    image.SetIntegerCell(security, bid, 880);
    image.SetDoubleCell(security, offer, 881);
    const auto sec = static_cast<std::uint16_t>(security);
    const auto history = static_cast<std::uint16_t>(others ? other : security);
    image.ReserveRecords(static_cast<std::size_t>(trades) + 1,
                         static_cast<std::size_t>(trades) + 8);
    // Filled orders in pairs, each pair's trades adding up to nothing.
    for (int i = 0; i + 1 < trades; i += 2) {
      image.AddTrade({history, records::kBuy, 900, 1});
      image.AddTrade({history, kSell, 900, 1});
      image.AddOrder({1000.0 + i, 0});
      image.AddOrder({1001.0 + i, 0});
    }
    for (int i = 0; i < 4; ++i)
      image.AddOrder({500.0 + i, 1});
    image.AddTrade({sec, records::kBuy, 900, 3});
    image.AddOrder({kTakeNumber, 1});

    auto terminal = std::make_shared<Terminal>(
        0x7000, 4242, std::shared_ptr<const platform::ProcessMemory>(&memory, [](auto*) {}), 30, 1);
    terminal->SetQuoteColumns(bid, offer);
    state.QuikTerminal.Publish(terminal);
    state.ClassCode = "SPBFUT";
    state.Account = "ACC1";
    Instrument riz1;
    riz1.SecCode = "RIZ1";
    riz1.SecIndex = security;
    riz1.PriceStep = 1;
    riz1.PriceScale = 1;
    riz1.TerminalGeneration = 1;
    state.Instrument.Publish(riz1);
    engine = std::make_unique<TTaketread>(
        state, view, sink, journal,
        [] {
          return platform::TimeOfDay{12, 0, 0};
        },
        ',');

    // The take-profit placed and live; the bid stays above the stop's activation.
    engine->SwitchOn(ExitKind::Take, {50, 100, 50}, true);
    engine->Cycle();
    engine->OnReply(0, kReplyExecuted, engine->View().Take.TransId, kTakeNumber, "");
    engine->Cycle();
  }

  platform::SparseMemory memory;
  image::SparseImageMemory sparse;
  image::TerminalImage image;
  SharedState state;
  TerminalExitMarket view{state};
  CountingSink sink;
  NullJournal journal;
  std::unique_ptr<TTaketread> engine;
};

void BM_EngineCycle(benchmark::State& bench) {
  Engine e(static_cast<int>(bench.range(0)), bench.range(1) != 0);
  const int placed = e.sink.count;
  e.memory.ResetReads();
  for (auto _ : bench)
    e.engine->Cycle();
  bench.counters["reads"] =
      benchmark::Counter(static_cast<double>(e.memory.Reads()), benchmark::Counter::kAvgIterations);
  bench.counters["bytes"] = benchmark::Counter(static_cast<double>(e.memory.BytesRead()),
                                               benchmark::Counter::kAvgIterations);
  if (e.sink.count != placed) bench.SkipWithError("the steady cycle sent a transaction");
}
// The engine's look at the best prices while its stop waits for the trigger: every 10 ms.
void BM_QuoteLook(benchmark::State& bench) {
  Engine e(static_cast<int>(bench.range(0)), true);
  const Instrument riz1 = *e.state.Instrument.Snapshot();
  e.memory.ResetReads();
  for (auto _ : bench)
    benchmark::DoNotOptimize(e.view.Quotes(riz1));
  bench.counters["reads"] =
      benchmark::Counter(static_cast<double>(e.memory.Reads()), benchmark::Counter::kAvgIterations);
  bench.counters["bytes"] = benchmark::Counter(static_cast<double>(e.memory.BytesRead()),
                                               benchmark::Counter::kAvgIterations);
}
BENCHMARK(BM_QuoteLook)->Arg(0)->Arg(100000);

// {trades, whether they are another contract's}
BENCHMARK(BM_EngineCycle)->ArgsProduct({{0, 1000, 10000, 100000}, {0, 1}});

}  // namespace
}  // namespace velkor
