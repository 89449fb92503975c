#pragma once
// The check a layout that is not built in passes before the program trades on it: in the
// terminal's memory, read by that layout, the class and the chosen contract are found (the
// contract in the class), so are the "bid" and "offer" columns, the contract's price step and
// decimals make sense, and so do its quotes (and its book, where the layout has one and the
// terminal shows it, agrees with them). A layout whose version text alone matches never trades.

#include <string>
#include <string_view>

#include "platform/process_memory.h"
#include "reader/layout_table.h"
#include "reader/terminal.h"

namespace velkor {

struct LayoutCheck {
  bool passed = false;
  std::string failed;  // what failed, in the trader's words; empty when passed
};

LayoutCheck CheckLayout(const platform::ProcessMemory* process, const MemoryLayout& layout,
                        std::string_view class_code, std::string_view sec_code);

// The same through a block cache over the terminal's memory; a terminal without a layout fails.
LayoutCheck CheckTerminalLayout(const Terminal& terminal, std::string_view class_code,
                                std::string_view sec_code);

}  // namespace velkor
