#pragma once
// The facts several parts of the program need: the connection to the running terminal, the
// selected instrument and its parameters, the trading account, and the values last shown.

#include <atomic>
#include <cstdint>
#include <memory>
#include <string>

#include "state/entry_references.h"
#include "state/instrument.h"
#include "state/snapshot_cell.h"

namespace velkor {

// The running terminal as the reader makes it (reader/terminal.h): its window, its process's
// memory, its layout and its quote columns. Named here only as what the cell holds.
class Terminal;

struct SharedState {
  // The terminal being read: null while none is (not found yet, or lost). The window thread
  // replaces it when the terminal is lost or found anew; the poller, the engine and the hotkeys
  // take one snapshot per pass, together with an instrument looked up in that same terminal.
  SnapshotCell<Terminal> QuikTerminal;

  // Written during start-up only, read freely afterwards.
  std::string QuikFolder;
  std::string ClassCode;
  std::string Account;
  // Written on the window thread whenever a terminal is found.
  std::string BaseCaption;

  // Replaced as one value on the window thread; read by snapshot everywhere.
  InstrumentCell Instrument;

  // Per contract, the price a position carried over from an earlier day counts from.
  EntryReferences CarriedEntries;

  // 1: best quotes from the order book, 0: from the current-parameters table.
  std::atomic<std::int32_t> QuotesFromBook{0};

  // The values the window shows: written and read on the window thread only (the poller hands
  // its reading over in a synchronous call run there), so they need no lock.
  std::int32_t ShownBid = 0;
  std::int32_t ShownOffer = 0;
  std::int32_t ShownPosition = 0;
  std::int32_t ShownAvgPrice = 0;
};

}  // namespace velkor
