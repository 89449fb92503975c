#pragma once
// What the terminal's order table says about given orders: for each number, whether the table
// has it and whether it is active; and, when asked, how many active orders it holds besides
// those. Reads nothing in proportion to a count beyond one number and one flags word a record.

#include <cstdint>
#include <optional>
#include <utility>
#include <vector>

#include "platform/process_memory.h"

namespace velkor {

enum class OrderFact : std::uint8_t { kActive, kInactive, kAbsent };

struct OrderTableFacts {
  std::vector<std::pair<double, bool>> found;  // a number asked for, and whether it is active
  int other_active = 0;                        // counted only when asked for

  OrderFact Of(double number) const;
};

// Walks the order table from its last record back. Without `count_other_active` it stops once
// every number is found. Nothing when a read fails, or when the layout has no order table.
std::optional<OrderTableFacts> LookUpOrders(const platform::ProcessMemory* process, int layout,
                                            const std::vector<double>& numbers,
                                            bool count_other_active);

}  // namespace velkor
