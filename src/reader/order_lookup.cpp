/*
 * Answers which of the asked numbers the table holds in one backward walk, keeping nothing between
 * calls. A record's flags are read only while they can still change the answer, and the walk stops
 * once nothing is left to learn. A failed read on the way discards what was found so far, so a
 * result that comes back never rests on part of the walk.
 */
#include "reader/order_lookup.h"

#include <algorithm>

#include "reader/layout_table.h"
#include "reader/record_list.h"
#include "reader/terminal_memory.h"
#include "reader/terminal_records.h"

namespace velkor {

using namespace records;

OrderFact OrderTableFacts::Of(double number) const {
  const auto it = std::find_if(found.begin(), found.end(),
                               [number](const auto& entry) { return entry.first == number; });
  if (it == found.end()) return OrderFact::kAbsent;
  return it->second ? OrderFact::kActive : OrderFact::kInactive;
}

std::optional<OrderTableFacts> LookUpOrders(const platform::ProcessMemory* process,
                                            LayoutRef layout, const std::vector<double>& numbers,
                                            bool find_other_active,
                                            const std::vector<double>& known) {
  if (layout.get() == nullptr || process == nullptr ||
      !HasTable(*layout.get(), TerminalTable::kOrders))
    return std::nullopt;
  const TerminalMemory memory(process);
  const RecordList orders = RecordList::Orders(memory, *layout.get());
  OrderTableFacts facts;
  for (std::int32_t i = orders.size() - 1; i >= 0; --i) {
    // A number asked for twice is stored once: for {5, 5}, found stops at one entry, the sizes
    // never match and the walk runs to the table's start with the same answer.
    if (facts.found.size() == numbers.size() && (!find_other_active || facts.other_active)) break;
    const auto record = orders.At(i);
    if (!record) return std::nullopt;
    const auto number = memory.F64(TerminalAddress{*record} + kOrderNumberOffset);
    if (!number) return std::nullopt;
    const bool asked = std::find(numbers.begin(), numbers.end(), *number) != numbers.end();
    // Once another active order is known, or none is wanted, a record not asked for can add
    // nothing, so its flags are not read.
    if (!asked && (!find_other_active || facts.other_active)) continue;
    const auto flags = memory.U32(TerminalAddress{*record} + kOrderFlagsOffset);
    if (!flags) return std::nullopt;
    const bool active = (*flags & kOrderActiveFlag) != 0;
    // The newest record of a number is the one that counts.
    if (asked && facts.Of(*number) == OrderFact::kAbsent) {
      facts.found.emplace_back(*number, active);
    } else if (!asked && active && std::find(known.begin(), known.end(), *number) == known.end()) {
      facts.other_active = true;
    }
  }
  return facts;
}

}  // namespace velkor
