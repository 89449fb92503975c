#pragma once
// Proposes the layout of a running terminal's build from its memory alone. It reads the
// executable's data sections (where a build keeps the fixed addresses of its tables), and from
// every dword there follows the chains that the terminal's records are known to form: the class
// list, the security hash table and security list, the current-parameters table's names,
// descriptors and value rows, the order book, the positions, and the trade and order tables in
// either walk. What the program knows (the version text, the class, its contracts, the account)
// tells the real tables from look-alikes, and so do the orders the trading interface reported and
// the positions the trades must leave; where a search leaves several candidates, the structure
// every known build shares (columns that lie at fixed distances from each other) picks one, and
// where neither does, the column is not found. No column is proposed that was not read and
// checked, and the whole row passes the check a layout from the file passes before trading.

#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "platform/process_memory.h"
#include "reader/layout_table.h"

namespace velkor {

struct FinderInput {
  std::string version_text;            // as the terminal writes it: "5.19.0.77"
  std::string class_code;              // "SPBFUT"
  std::vector<std::string> contracts;  // the class's contracts to look for; the first one is the
                                       // one traded, and must be found
  std::string account;                 // the trading account, where known
  // The orders the trading interface reported (their numbers), where it did: the terminal's
  // order table holds them.
  std::vector<double> order_numbers;
  std::uint32_t image_base = 0x400000;
};

enum class ColumnFinding {
  kUnused,     // no reader follows the column; it is proposed as 0
  kFound,      // the one place the search found
  kPredicted,  // several places fit; the one where the structure puts it was read and checked
  kNotFound,   // proposed as 0: the terminal holds no such data yet, or no place fits alone
};

struct LayoutProposal {
  MemoryLayout layout;  // columns not found and unused ones are 0
  std::array<ColumnFinding, kLayoutColumns> findings{};
  // Why the layout cannot be proposed; empty when it can: every column the program cannot read
  // without was found, and the row passes the check.
  std::string problem;
  // The tables left out, and why, in the trader's words.
  std::vector<std::string> notes;
  std::uint64_t calls = 0;  // of the terminal's process

  bool Proposable() const { return problem.empty(); }
};

LayoutProposal FindLayout(const platform::ProcessMemory& process, const FinderInput& input);

}  // namespace velkor
