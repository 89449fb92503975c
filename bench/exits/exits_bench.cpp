// One engine cycle with both sides on and the take-profit live, over terminal images of 10, 1,000
// and 10,000 trades: the time per cycle and the memory reads per cycle ("reads"), which under
// Wine cost 60-75 microseconds each. The position is 3 lots bought last, so the average price is
// found at once while the trade sum walks the whole table.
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

struct Engine {
  explicit Engine(int trades) : sparse(memory), image(sparse, 30) {
    const int futures = image.AddClass("SPBFUT");
    const int security = image.AddSecurity(futures, "RIZ1", 1, 0);
    const int bid = image.AddColumn("bid", image::ColumnType::kInteger, 3);
    const int offer = image.AddColumn("offer", image::ColumnType::kDouble, 5);
    image.SetIntegerCell(security, bid, 880);
    image.SetDoubleCell(security, offer, 881);
    const auto sec = static_cast<std::uint16_t>(security);
    for (int i = 0; i + 1 < trades; ++i)
      image.AddTrade({sec, static_cast<std::uint16_t>(i % 2), 900, 1});
    image.AddTrade({sec, records::kBuy, 900, 3 - (trades - 1) % 2});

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
    engine->OnReply(0, kReplyExecuted, engine->View().Take.TransId, 101, "");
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
  Engine e(static_cast<int>(bench.range(0)));
  const int placed = e.sink.count;
  e.memory.ResetReads();
  for (auto _ : bench)
    e.engine->Cycle();
  bench.counters["reads"] =
      benchmark::Counter(static_cast<double>(e.memory.Reads()), benchmark::Counter::kAvgIterations);
  if (e.sink.count != placed) bench.SkipWithError("the steady cycle sent a transaction");
}
BENCHMARK(BM_EngineCycle)->Arg(10)->Arg(1000)->Arg(10000);

}  // namespace
}  // namespace velkor
