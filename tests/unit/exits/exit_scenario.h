#pragma once
// The engine as the program runs it, over the practice terminal in this process: the program's
// own view of the terminal (its readers over the terminal's memory), a journal that keeps what
// it is told, and a clock the test sets. The engine's thread is not started: a step is one
// cycle, then the delivery of what the terminal answered, as the window thread would do it.

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <map>
#include <mutex>
#include <sstream>
#include <string>
#include <vector>

#include "state/journal.h"
#include "support/recording_journal.h"
#include "trading/take_tread.h"
#include "trading/terminal_exit_market.h"
#include "unit/exits/practice_terminal.h"

namespace velkor::testing {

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

// A transaction in a few words: "place RIZ1 S 3 at 950", "move 5000000001 to 800 qty 5",
// "cancel RIZ1 5000000001".
inline std::string Summary(const std::string& text) {
  auto p = Pairs(text);
  const std::string& action = p["ACTION"];
  if (action == "NEW_ORDER")
    return "place " + p["SECCODE"] + " " + p["OPERATION"] + " " + p["QUANTITY"] + " at " +
           p["PRICE"];
  if (action == "KILL_ORDER") return "cancel " + p["SECCODE"] + " " + p["ORDER_KEY"];
  if (action == "MOVE_ORDERS") {
    std::string s = "move " + p["SECCODE"] + " " + p["FIRST_ORDER_NUMBER"] + " to " +
                    p["FIRST_ORDER_NEW_PRICE"];
    if (p["MODE"] == "1") s += " qty " + p["FIRST_ORDER_NEW_QUANTITY"];
    return s;
  }
  return text;
}

// A live order in a few words: "RIZ1 S 2 at 150110".
std::string Describe(const market::Order& order);

class ExitScenario {
 public:
  // Take-profit 100 from the average, stop activated 70 against it and placed 50 from it.
  static constexpr ExitDistances kDistances{70, 50, 100};

  ExitScenario();

  // `cycles` engine cycles, each followed by the delivery of the terminal's answers. What the
  // engine sent meanwhile, in a few words each.
  std::vector<std::string> Step(int cycles = 1);
  // Steps until the engine waits for nothing and sends nothing, at most `limit` cycles.
  void Settle(int limit = 200);
  void BothOn() { engine.SwitchOn(ExitKind::Take, kDistances, true); }
  void On(ExitKind kind) {
    const ExitEngineView view = engine.View();
    const bool other = kind == ExitKind::Stop ? view.Take.Enabled : view.Stop.Enabled;
    engine.SwitchOn(kind, kDistances, other);
  }
  // The terminal's live exit orders, in a few words each.
  std::vector<std::string> LiveExits();
  std::uint64_t ExitNumber(std::size_t i = 0) const;
  std::vector<std::string> SentSince(std::size_t before) const;
  // The end of a scenario: settled, the exit orders fit the positions and every reply could be
  // read; after a failure, the journal and the transactions received are printed.
  void Finish();

  PracticeTerminal terminal;
  TerminalExitMarket view{terminal.State()};
  RecordingJournal journal;
  platform::TimeOfDay now{12, 0, 0};
  TTaketread engine;
  // The presses' own orders, told the notifications too when set.
  OwnOrders* own_orders = nullptr;
  std::vector<std::string> errors;
};

}  // namespace velkor::testing
