#pragma once
// The check a layout that is not built in passes before the program trades on it: in the
// terminal's memory, read by that layout, the class and the chosen contract are found (the
// contract in the class), so are the "bid" and "offer" columns, the contract's price step and
// decimals make sense, and so do its quotes (and its book, where the layout has one and the
// terminal shows it, agrees with them); and the positions, trades and orders read right
// (table_check.h). A layout whose version text alone matches never trades.
//
// The tables are checked again while the program reads the terminal by the layout: new records
// must read right as well, what the trading interface reports must be in them, and the position
// must go on following the trades. A table that held no records before is taken once it does.

#include <string>
#include <string_view>

#include "layouts/layout_evidence.h"
#include "platform/process_memory.h"
#include "reader/layout_table.h"
#include "reader/terminal.h"
#include "state/instrument.h"

namespace velkor {

struct LayoutCheckInput {
  std::string_view class_code;
  std::string_view sec_code;
  std::string_view account;
  // What the trading interface has reported so far; null for none.
  const LayoutEvidence* evidence = nullptr;
};

struct LayoutCheck {
  bool passed = false;
  std::string failed;  // what failed, in the trader's words; empty when passed
  TableSet taken;      // the tables the terminal may be read in by the layout, when passed
  // False when the terminal's memory could not be read: no verdict on the layout either way.
  bool readable = true;
};

LayoutCheck CheckLayout(const platform::ProcessMemory* process, const MemoryLayout& layout,
                        const LayoutCheckInput& input);

// The same through a block cache over the terminal's memory; a terminal without a layout fails.
LayoutCheck CheckTerminalLayout(const Terminal& terminal, const LayoutCheckInput& input);

// The tables again, while the terminal is read by its layout, with `instrument` looked up in
// it: its quotes need not show a market now, and the position read from its trades on top of
// the instrument's base must still be the positions table's. The trades are read through
// `tally`, kept by the caller's thread between checks, when given.
LayoutCheck RecheckTerminalTables(const Terminal& terminal, const Instrument& instrument,
                                  std::string_view account, const LayoutEvidence* evidence,
                                  TradeTally* tally = nullptr);

}  // namespace velkor
