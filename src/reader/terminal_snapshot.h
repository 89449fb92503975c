#pragma once
// The terminal and the instrument one pass uses, taken together: a pass reads the terminal only
// with an instrument looked up in that same terminal, since indexes mean nothing in another
// one's memory.

#include <memory>

#include "reader/terminal.h"
#include "state/shared_state.h"

namespace velkor {

struct TerminalSnapshot {
  std::shared_ptr<const Terminal> terminal;  // null: the terminal cannot be read now
  std::shared_ptr<const Instrument> instrument;

  explicit operator bool() const { return terminal != nullptr; }
};

// No terminal when none is being read, or when the instrument was looked up in another.
inline TerminalSnapshot TakeSnapshot(const SharedState& state) {
  TerminalSnapshot snapshot{state.QuikTerminal.Snapshot(), state.Instrument.Snapshot()};
  if (snapshot.terminal &&
      snapshot.instrument->TerminalGeneration != snapshot.terminal->Generation()) {
    snapshot.terminal.reset();
  }
  return snapshot;
}

}  // namespace velkor
