#pragma once
// The control commands of the practice terminal, one a line, for tests, demonstrations and
// practice scripts (docs/PRACTICE.md lists them). Words are separated by blanks; prices are
// written as the trader reads them, with '.' or ',' before the fraction. The answer is zero or
// more lines of data, then "OK" or "ERR <why>".

#include <chrono>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "practice/market/market.h"
#include "practice/market/notifications.h"

namespace velkor::practice {

// How the answers to the trading library (replies, order and trade reports) go out: at once,
// held back until released, or each one `delay` after it was made. What the terminal does is
// done at once either way; only its word of it waits.
struct AnswerTiming {
  bool held = false;
  std::chrono::milliseconds delay{0};
};

// What the status command reports.
struct ControlStatus {
  std::string version_text;
  int layout = 0;
  bool library_link_up = true;
  bool server_up = true;
  std::uint64_t journal_lines = 0;
  AnswerTiming answers;
  int refusing = 0;              // transactions still to be refused
  std::string layout_line = {};  // where the tables lie, as a line of Velkor's layout file
};

// The terminal as the control commands act on it.
class ControlledTerminal {
 public:
  virtual market::Market& market() = 0;
  virtual void set_library_link_up(bool up) = 0;
  virtual void set_server_up(bool up) = 0;
  virtual ControlStatus Status() const = 0;
  virtual AnswerTiming& answer_timing() = 0;
  // The next `transactions` transactions are refused, whatever they ask.
  virtual void refuse_next(int transactions) = 0;
  // After a command changed the market.
  virtual void MarketChanged() = 0;

 protected:
  ~ControlledTerminal() = default;
};

// What the sockets have to do after a command.
enum class LinkAction {
  kNone,
  kDropLibrary,
  kRestoreLibrary,
  kDropServer,
  kRestoreServer,
  kExit,
};

struct ControlOutcome {
  std::vector<std::string> lines;  // data, then the closing "OK" or "ERR ..."
  market::Notifications events;    // to send to the trading library
  LinkAction action = LinkAction::kNone;
};

ControlOutcome RunControlCommand(ControlledTerminal& terminal, std::string_view line);

}  // namespace velkor::practice
