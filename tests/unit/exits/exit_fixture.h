#pragma once
// The engine over a small terminal image: one contract RIZ1 (step 1, no decimals) whose position
// and average price come from the trades a test adds, quotes in the current-parameters table,
// a clock the test sets and a sink that records what the engine sends. The engine's thread is
// never started: a test runs the cycles itself.

#include <functional>
#include <future>
#include <map>
#include <memory>
#include <mutex>
#include <sstream>
#include <string>
#include <vector>

#include "gateway/transaction_sink.h"
#include "platform/headless/sparse_memory.h"
#include "practice/image/terminal_image.h"
#include "reader/terminal_records.h"
#include "support/sparse_image_memory.h"
#include "trading/exit_controls.h"
#include "trading/reply_tracking.h"
#include "trading/take_tread.h"

namespace velkor::testing {

class RecordingSink : public TransactionSink {
 public:
  std::int32_t SendTransaction(const std::string& text) override {
    std::function<void(const std::string&)> hook;
    {
      std::lock_guard lock(mutex_);
      sent_.push_back(text);
      hook = on_send;
    }
    if (hook) hook(text);
    return result;
  }
  std::vector<std::string> Sent() const {
    std::lock_guard lock(mutex_);
    return sent_;
  }
  std::size_t Count() const {
    std::lock_guard lock(mutex_);
    return sent_.size();
  }

  std::int32_t result = 0;
  std::function<void(const std::string&)> on_send;  // set before the engine runs

 private:
  mutable std::mutex mutex_;
  std::vector<std::string> sent_;
};

// The pairs of a transaction text, keys without blanks.
inline std::map<std::string, std::string> Pairs(const std::string& text) {
  std::map<std::string, std::string> pairs;
  std::stringstream in(text);
  std::string pair;
  while (std::getline(in, pair, ';')) {
    const auto eq = pair.find('=');
    std::string key = pair.substr(0, eq);
    key.erase(0, key.find_first_not_of(' '));
    if (eq != std::string::npos) pairs[key] = pair.substr(eq + 1);
  }
  return pairs;
}

// A transaction in a few words: "place S 3 at 950", "move 101 to 800", "move 101 to 800 qty 5",
// "cancel 101".
inline std::string Summary(const std::string& text) {
  auto p = Pairs(text);
  const std::string& action = p["ACTION"];
  if (action == "NEW_ORDER")
    return "place " + p["OPERATION"] + " " + p["QUANTITY"] + " at " + p["PRICE"];
  if (action == "KILL_ORDER") return "cancel " + p["ORDER_KEY"];
  if (action == "MOVE_ORDERS") {
    std::string s = "move " + p["FIRST_ORDER_NUMBER"] + " to " + p["FIRST_ORDER_NEW_PRICE"];
    if (p["MODE"] == "1") s += " qty " + p["FIRST_ORDER_NEW_QUANTITY"];
    return s;
  }
  return text;
}

inline constexpr double kTakeOrder = 101;
inline constexpr double kStopOrder = 102;

class ExitFixture {
 public:
  ExitFixture() : image(image_memory, 30) {
    const int futures = image.AddClass("SPBFUT");
    security = image.AddSecurity(futures, "RIZ1", 1, 0);
    bid_column = image.AddColumn("bid", image::ColumnType::kInteger, 3);
    offer_column = image.AddColumn("offer", image::ColumnType::kDouble, 5);
    auto terminal = std::make_shared<Terminal>(
        0x7000, 4242, std::shared_ptr<const platform::ProcessMemory>(&memory, [](auto*) {}), 30, 1);
    terminal->SetQuoteColumns(bid_column, offer_column);
    state.QuikTerminal.Publish(terminal);
    state.ClassCode = "SPBFUT";
    state.Account = "ACC1";
    Instrument riz1;
    riz1.SecCode = "RIZ1";
    riz1.BaseContract = "RTS";
    riz1.MaxLots = 3;
    riz1.SecIndex = security;
    riz1.PriceStep = 1;
    riz1.PriceScale = 1;
    riz1.TerminalGeneration = 1;
    state.Instrument.Publish(riz1);
    engine = std::make_unique<TTaketread>(
        state, sink, lock, [this] { return now; }, ',');
  }

  // The trader's fills: they make the position and its average price.
  void Buy(std::int32_t qty, std::int32_t price) { AddTrade(records::kBuy, qty, price); }
  void Sell(std::int32_t qty, std::int32_t price) { AddTrade(1, qty, price); }
  void Quotes(std::int32_t bid, std::int32_t offer) {
    image.SetIntegerCell(security, bid_column, bid);
    image.SetDoubleCell(security, offer_column, offer);
  }

  // The "Включить" check box of a side, with the distances of the examples.
  void SwitchOn(ExitKind kind, bool other_on = false) {
    SwitchExitOn(*engine, kind, distances, other_on);
  }
  void SwitchBothOn() { SwitchOn(ExitKind::Take, true); }

  // One cycle; what it sent, in a few words each.
  std::vector<std::string> Cycle() {
    const std::size_t before = sink.Count();
    engine->Cycle([this](std::chrono::milliseconds d) {
      sleeps.push_back(d);
      // Another thread can take the lock while the engine pauses.
      probes.push_back(std::async(std::launch::async, [this] { std::lock_guard probe(lock); }));
      if (probes.back().wait_for(std::chrono::seconds(5)) == std::future_status::ready)
        ++probes_passed;
    });
    std::vector<std::string> summaries;
    const auto sent = sink.Sent();
    for (std::size_t i = before; i < sent.size(); ++i)
      summaries.push_back(Summary(sent[i]));
    return summaries;
  }

  ExitFields Fields(ExitKind kind) { return engine->Fields(kind); }

  // The terminal answers the side's pending transaction.
  std::optional<std::string> Reply(ExitKind kind, std::int32_t code, double order = 0,
                                   const std::string& message = {}) {
    return TrackTransactionReply(*engine, code, static_cast<std::uint32_t>(Fields(kind).TransId),
                                 order, message);
  }
  void Accept(ExitKind kind, double order) { Reply(kind, kReplyExecuted, order); }
  void Refuse(ExitKind kind) { Reply(kind, 6); }

  // Long 3 at 900 with only the stop on: activated at a bid of 850, placed, and live as order 102.
  void LongThreeWithLiveStop() {
    SwitchOn(ExitKind::Stop);
    Buy(3, 900);
    Quotes(850, 851);
    Cycle();
    Accept(ExitKind::Stop, kStopOrder);
  }

  // Long 3 at 900 with the take-profit S 3 at 950 (order 101) and the stop S 3 at 800
  // (order 102) live; the bid is back above the stop's activation.
  void LongThreeWithBothLive() {
    SwitchBothOn();
    Buy(3, 900);
    Quotes(850, 851);
    Cycle();
    Accept(ExitKind::Stop, kStopOrder);
    Accept(ExitKind::Take, kTakeOrder);
    Quotes(880, 881);
  }

  platform::SparseMemory memory;
  image::SparseImageMemory image_memory{memory};
  image::TerminalImage image;
  int security = 0;
  int bid_column = 0;
  int offer_column = 0;
  SharedState state;
  RecordingSink sink;
  platform::CriticalSection lock;
  platform::TimeOfDay now{12, 0, 0};
  ExitDistances distances{50, 100, 50};
  std::vector<std::chrono::milliseconds> sleeps;
  std::vector<std::future<void>> probes;
  int probes_passed = 0;
  std::unique_ptr<TTaketread> engine;

 private:
  void AddTrade(std::uint16_t direction, std::int32_t qty, std::int32_t price) {
    image.AddTrade({static_cast<std::uint16_t>(security), direction, price, qty});
  }
};

}  // namespace velkor::testing
