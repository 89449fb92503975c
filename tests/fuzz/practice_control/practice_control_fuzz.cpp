// The practice terminal's control lines, from any bytes: each line of the input is one command
// to a terminal over a real market ("T " and a transaction text: that transaction, so that there
// are orders to fill and cancel). Every answer ends with "OK" or is one "ERR ..." line; a command
// that fails changes nothing and asks nothing of the links; and the market stays whole.

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "fuzz/common/market_whole.h"
#include "practice/control/control_commands.h"
#include "practice/market/transaction_executor.h"

namespace {

using namespace velkor;

class FuzzedTerminal final : public practice::ControlledTerminal {
 public:
  market::Market& market() override { return market_; }
  void set_library_link_up(bool up) override { library_up_ = up; }
  void set_server_up(bool up) override { server_up_ = up; }
  practice::ControlStatus Status() const override {
    return {"5.24.0.58", 30, library_up_, server_up_, 0, answers_, refusing_};
  }
  practice::AnswerTiming& answer_timing() override { return answers_; }
  void refuse_next(int transactions) override { refusing_ = transactions; }
  void MarketChanged() override {}

  // What a command could change, to compare before and after.
  std::string State() const {
    std::string state =
        std::to_string(market_.Orders().size()) + " " + std::to_string(market_.Trades().size()) +
        " " + (market_.Paused() ? "paused " : "walking ") + (library_up_ ? "up " : "") +
        (server_up_ ? "served " : "") + (answers_.held ? "held " : "") +
        std::to_string(answers_.delay.count()) + " " + std::to_string(refusing_) + " ";
    for (const market::Order& o : market_.Orders())
      state += std::to_string(o.status) + "/" + std::to_string(o.balance) + " ";
    for (const market::Position& p : market_.Positions())
      state += p.account + ":" + std::to_string(p.net) + " ";
    for (int c = 0; c < static_cast<int>(market_.Contracts().size()); ++c) {
      const market::Quotes q = market_.BestQuotes(c);
      state += std::to_string(q.bid) + "-" + std::to_string(q.offer) + " ";
    }
    return state;
  }

 private:
  market::Market market_;
  bool library_up_ = true;
  bool server_up_ = true;
  practice::AnswerTiming answers_;
  int refusing_ = 0;
};

void RequireAnswerShape(const practice::ControlOutcome& outcome) {
  fuzz::Require(!outcome.lines.empty(), "an answer");
  const std::string& last = outcome.lines.back();
  if (last == "OK") return;
  fuzz::Require(outcome.lines.size() == 1 && last.rfind("ERR ", 0) == 0,
                "an answer ends with OK or is one ERR line");
  fuzz::Require(outcome.events.empty() && outcome.action == practice::LinkAction::kNone,
                "a failed command sends nothing and leaves the links");
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  FuzzedTerminal terminal;
  for (const std::string_view line : fuzz::Lines(data, size, 64)) {
    if (line.rfind("T ", 0) == 0) {
      market::ExecuteTransaction(terminal.market(), line.substr(2));
    } else {
      const std::string before = terminal.State();
      const practice::ControlOutcome outcome = practice::RunControlCommand(terminal, line);
      RequireAnswerShape(outcome);
      if (outcome.lines.back() != "OK")
        fuzz::Require(terminal.State() == before, "a failed command changes nothing");
    }
    fuzz::RequireMarketWhole(terminal.market());
  }
  return 0;
}
