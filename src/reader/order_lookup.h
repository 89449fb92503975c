#pragma once
// What the terminal's order table says about given orders: for each number, whether the table
// has it and whether it is active; and, when asked, whether it holds any other active order.
// Reads one number and one flags word a record, from the last record back, and no further than
// it has to.

#include <cstdint>
#include <optional>
#include <utility>
#include <vector>

#include "platform/process_memory.h"
#include "reader/layout_table.h"

namespace velkor {

enum class OrderFact : std::uint8_t { kActive, kInactive, kAbsent };

struct OrderTableFacts {
  std::vector<std::pair<double, bool>> found;  // a number asked for, and whether it is active
  bool other_active = false;                   // looked for only when asked

  OrderFact Of(double number) const;
};

// Walks the order table from its last record back until every number is found and, when
// `find_other_active`, an active order besides them and besides the `known` ones. Nothing when a
// read fails, or when the layout has no order table.
std::optional<OrderTableFacts> LookUpOrders(const platform::ProcessMemory* process,
                                            LayoutRef layout, const std::vector<double>& numbers,
                                            bool find_other_active,
                                            const std::vector<double>& known = {});

}  // namespace velkor
