#pragma once
// The control commands of the practice terminal, one a line, for tests, demonstrations and
// practice scripts (docs/PRACTICE.md lists them). Words are separated by blanks; prices are
// written as the trader reads them, with '.' or ',' before the fraction. The answer is zero or
// more lines of data, then "OK" or "ERR <why>".

#include <string>
#include <string_view>
#include <vector>

#include "practice/market/notifications.h"
#include "practice/win32/terminal_core.h"

namespace velkor::practice {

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

ControlOutcome RunControlCommand(TerminalCore& core, std::string_view line);

}  // namespace velkor::practice
