#pragma once
// The terminal's order table read as it comes, so that looking orders up does not grow with the
// session. It keeps each record's number as far as it has read the table, which records were
// active, where the table lay and which record was its last. Each lookup then reads the table's
// count, its last record read, the records active when last read (an active order ends in place:
// it fills or is cancelled, and its record's flags change) and the records added since; an order
// that has ended never becomes active again. A table seen rebuilt (its count fell, it lies
// elsewhere, its last record read or an active one now holds another order or lies elsewhere),
// a terminal found anew, or a read that fails starts again from the whole table.
//
// What it answers is what LookUpOrders finds walking the whole table from its last record back.
// A tally belongs to one thread.

#include <cstdint>
#include <optional>
#include <vector>

#include "platform/process_memory.h"
#include "reader/layout_table.h"
#include "reader/order_lookup.h"
#include "reader/record_list.h"
#include "reader/terminal_memory.h"

namespace velkor {

class OrderTally {
 public:
  // As LookUpOrders: for each of `numbers` whether the table holds it and whether its newest
  // record is active, and, when `find_other_active`, whether an active order besides them and
  // besides the `known` ones is there. Nothing when a read fails or the layout has no order
  // table; `generation` names the terminal.
  std::optional<OrderTableFacts> LookUp(const platform::ProcessMemory* process, LayoutRef layout,
                                        std::uint64_t generation,
                                        const std::vector<double>& numbers, bool find_other_active,
                                        const std::vector<double>& known = {});

 private:
  struct Active {
    std::int32_t index = 0;
    std::uint32_t address = 0;
  };
  enum class Outcome : std::uint8_t { kRead, kRebuilt, kFailed };

  // Brings the tally up to the table as `memory` shows it; false when a read failed.
  bool Update(const TerminalMemory& memory, const RecordList& orders);
  bool GoesOn(const TerminalMemory& memory, const RecordList& orders) const;
  Outcome RecheckActive(const TerminalMemory& memory, const RecordList& orders);
  bool ReadNew(const TerminalMemory& memory, const RecordList& orders);
  // Whether the record at `index` was active when last read.
  bool WasActive(std::int32_t index) const;
  void Forget(TerminalAddress where);

  std::uint64_t generation_ = 0;
  TerminalAddress where_ = 0;    // where the table lay
  std::uint32_t last_ = 0;       // the address of the last record read
  std::vector<double> numbers_;  // each record's number, oldest first
  std::vector<Active> active_;   // the records active when last read, oldest first
};

}  // namespace velkor
