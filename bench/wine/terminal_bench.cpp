// What each kind of reading of a running terminal costs: the terminal of FOLDER (found as Velkor
// finds it, by its executable) is read the way a poller pass, an engine cycle with both exits
// on, a hotkey press and the start-up lookups read it, again and again, field by field as
// before and through the block cache with two block sizes. Prints one line per reading kind and
// way: the calls of the terminal's process it made, the median and the worst time in
// milliseconds, and whether its values equal the field-by-field ones. Then the engine's own
// reading with nothing new since its last (through its trade tally), and its lookup of an
// order the table does not hold, which walks the whole order table, by the walk and through
// its order tally.
//
//   terminal_bench FOLDER ACCOUNT LABEL [REPEATS [FIELD_REPEATS]]
//
// LABEL names the run in the output (the number of trades, say); FIELD_REPEATS (REPEATS by
// default) is for the field-by-field way, which takes seconds a reading on a large terminal.

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "platform/win32/win32_system.h"
#include "reader/order_lookup.h"
#include "reader/order_tally.h"
#include "reader/terminal.h"
#include "reader/terminal_discovery.h"
#include "state/shared_state.h"
#include "trading/hotkey_commands.h"
#include "trading/terminal_exit_market.h"

namespace {

using velkor::BlockSizes;
using velkor::Instrument;
using velkor::Reading;
using velkor::Terminal;

double NowMs() {
  return std::chrono::duration<double, std::milli>(
             std::chrono::steady_clock::now().time_since_epoch())
      .count();
}

struct Way {
  const char* name;
  BlockSizes sizes;
  // The trades read through a tally kept from one reading to the next, as the engine, the
  // poller and the day watch read them: after its warm-up, readings with nothing new.
  bool tallied = false;
};

// One reading's values, to compare the ways.
using Values = std::vector<double>;
using Kind = std::function<Values(const Reading&)>;

struct Figures {
  std::uint64_t calls = 0;
  double median = 0;
  double worst = 0;
  Values values;
};

Figures Measure(const Terminal& terminal, const Way& way, const Kind& kind, int repeats,
                velkor::TradeTally& tally) {
  Figures figures;
  std::vector<double> times;
  for (int i = 0; i < repeats; ++i) {
    const double start = NowMs();
    std::optional<Reading> own;
    const Reading& reading =
        way.tallied ? own.emplace(terminal, tally, way.sizes) : own.emplace(terminal, way.sizes);
    Values values = kind(reading);
    times.push_back(NowMs() - start);
    figures.calls = std::max(figures.calls, reading.Calls());
    if (reading.Failed()) values.push_back(-1);  // a failed reading never equals a good one
    figures.values = std::move(values);
  }
  std::sort(times.begin(), times.end());
  figures.median = times[times.size() / 2];
  figures.worst = times.back();
  return figures;
}

template <typename Call>
void PrintTimes(const std::string& label, const char* kind, const char* way, int repeats,
                Call call) {
  call();  // the warm-up: the regions found, a tally's first walk
  std::vector<double> times;
  for (int i = 0; i < repeats; ++i) {
    const double start = NowMs();
    const bool read = call();
    times.push_back(NowMs() - start);
    if (!read) {
      std::printf("%s|%s|%s|-|-|-|FAILED\n", label.c_str(), kind, way);
      return;
    }
  }
  std::sort(times.begin(), times.end());
  std::printf("%s|%s|%s|-|%.2f|%.2f|read\n", label.c_str(), kind, way, times[times.size() / 2],
              times.back());
  std::fflush(stdout);
}

void EngineFigures(const std::shared_ptr<Terminal>& terminal, const Instrument& riz,
                   const std::string& account, const std::string& label, int repeats) {
  velkor::SharedState state;
  state.QuikTerminal.Publish(terminal);
  state.ClassCode = "SPBFUT";
  state.Account = account;
  state.Instrument.Publish(riz);
  velkor::TerminalExitMarket market(state);
  velkor::ExitReadRequest request;
  request.current = state.Instrument.Snapshot();
  request.quotes = true;
  PrintTimes(label, "engine, nothing new", "tallied 256K", repeats,
             [&] { return market.Read(request).has_value(); });
  const std::vector<double> absent{7};
  PrintTimes(label, "engine order lookup", "blocks 256K", repeats, [&] {
    const Reading reading(*terminal);
    return velkor::LookUpOrders(&reading.Memory(), terminal->Layout(), absent, false).has_value();
  });
  velkor::OrderTally tally;
  PrintTimes(label, "engine order lookup", "tallied 256K", repeats, [&] {
    const Reading reading(*terminal);
    return tally
        .LookUp(&reading.Memory(), terminal->Layout(), terminal->Generation(), absent, false)
        .has_value();
  });
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 4) {
    std::fprintf(stderr, "usage: terminal_bench FOLDER ACCOUNT LABEL [REPEATS]\n");
    return 2;
  }
  const std::string folder = argv[1];
  const std::string account = argv[2];
  const std::string label = argv[3];
  const int repeats = argc > 4 ? std::max(1, std::atoi(argv[4])) : 30;
  const int field_repeats = argc > 5 ? std::max(1, std::atoi(argv[5])) : repeats;

  platform::win32::Win32System system;
  const velkor::FoundTerminal found = velkor::FindTerminal(system, folder, 1);
  if (found.outcome != velkor::TerminalSearch::kReady) {
    std::fprintf(stderr, "terminal_bench: no readable terminal in %s\n", folder.c_str());
    return 1;
  }
  Terminal& terminal = *found.terminal;
  Instrument riz;
  riz.SecCode = "RIZ1";
  riz.BaseContract = "RTS";
  riz.MaxLots = 3;
  {
    const Reading lookups(terminal);
    terminal.SetQuoteColumns(lookups.ColumnIndex("bid"), lookups.ColumnIndex("offer"));
    riz.ClassIndex = lookups.ClassIndex("SPBFUT");
    riz.SecIndex = lookups.SecurityIndex(riz.ClassIndex, "RIZ1");
    riz.PriceStep = lookups.PriceStep(riz.SecIndex);
    riz.PriceScale = 1;
    riz.PositionBase = lookups.Position(riz, account) - lookups.TradeSum(riz, 0);
    riz.TerminalGeneration = 1;
  }

  const std::vector<std::pair<const char*, Kind>> kinds = {
      {"poller pass",
       [&](const Reading& r) -> Values {
         const auto quotes = r.BestQuotes(riz, false);
         const auto position = r.Position(riz, account);
         return {double(quotes.bid), double(quotes.offer), double(position),
                 double(r.AveragePrice(riz, position))};
       }},
      // Both exits on: the stop step reads the position and the quotes, the take-profit step
      // the position again.
      {"engine cycle",
       [&](const Reading& r) -> Values {
         const auto position = r.TradeSum(riz, riz.PositionBase);
         const auto average = r.AveragePrice(riz, position);
         const auto quotes = r.BestQuotes(riz, false);
         const auto again = r.TradeSum(riz, riz.PositionBase);
         return {double(position),     double(average), double(quotes.bid),
                 double(quotes.offer), double(again),   double(r.AveragePrice(riz, again))};
       }},
      // From the hotkey message to the transaction text: what the press reads, then the text.
      {"hotkey press",
       [&](const Reading& r) -> Values {
         velkor::HotkeySnapshot s;
         s.InFront = true;
         s.BidCaption = "150000";
         s.OfferCaption = "150010";
         s.LastActiveOrder = r.LastActiveOrder(riz);
         s.Position = r.Position(riz, account);
         s.OrderQty = 1;
         s.MaxLots = 3;
         s.PriceScale = 1;
         s.Values = {"SPBFUT", "RIZ1", account, "RTS", ','};
         const auto decision = velkor::DecideHotkey(velkor::kBuyAtOfferHotkey, s);
         return {s.LastActiveOrder, double(s.Position), double(decision.transaction.text.size())};
       }},
      {"start-up lookups",
       [&](const Reading& r) -> Values {
         const int class_index = r.ClassIndex("SPBFUT");
         const int sec_index = r.SecurityIndex(class_index, "RIZ1");
         Instrument looked = riz;
         looked.SecIndex = sec_index;
         return {double(velkor::TrimControls(r.VersionText()).size()),
                 double(class_index),
                 double(sec_index),
                 double(r.ColumnIndex("bid")),
                 double(r.ColumnIndex("offer")),
                 double(r.PriceStep(sec_index)),
                 double(r.PriceDecimals(sec_index)),
                 double(r.Position(looked, account)),
                 double(r.TradeSum(looked, 0))};
       }},
  };
  const Way ways[] = {
      {"fields", {.table = 64 * 1024, .most = 64u << 20, .fields_only = true}},
      {"blocks 64K", {.table = 64 * 1024, .most = 64u << 20, .fields_only = false}},
      {"blocks 256K", {.table = 256 * 1024, .most = 64u << 20, .fields_only = false}},
      {"tallied 256K", {.table = 256 * 1024, .most = 64u << 20, .fields_only = false}, true},
  };
  for (const auto& [name, kind] : kinds) {
    Values expected;
    for (const Way& way : ways) {
      // The terminal's regions are found once and kept, as in a running Velkor: one warm-up,
      // which is also a tally's first walk of the whole table.
      velkor::TradeTally tally;
      if (!way.sizes.fields_only) Measure(terminal, way, kind, 1, tally);
      const Figures f =
          Measure(terminal, way, kind, way.sizes.fields_only ? field_repeats : repeats, tally);
      if (expected.empty()) expected = f.values;
      std::printf("%s|%s|%s|%llu|%.2f|%.2f|%s\n", label.c_str(), name, way.name,
                  static_cast<unsigned long long>(f.calls), f.median, f.worst,
                  f.values == expected ? "same" : "DIFFERENT");
      std::fflush(stdout);
    }
  }
  EngineFigures(found.terminal, riz, account, label, repeats);
  return 0;
}
