#pragma once
// The terminal's indexes of the class, the security and the current-parameter columns that the
// program knows by name, and the security's price step and number of decimals. Codes and names
// are UTF-8 and compared byte for byte, in Windows-1251, with the terminal's texts. Each call
// reads afresh and keeps no state; -1 (or 0 for the two parameters) means not found.

#include <cstdint>
#include <string_view>

#include "platform/process_memory.h"
#include "reader/layout_table.h"

namespace velkor {

// The position of `class_code` in the class list; the last record that carries it wins.
int FindClassIndex(const platform::ProcessMemory* process, std::string_view class_code,
                   LayoutRef layout);

// The security index of `sec_code` within class `class_index`, through the terminal's hash table
// of security codes; within the bucket the last match wins.
int FindSecurityIndex(const platform::ProcessMemory* process, int class_index,
                      std::string_view sec_code, LayoutRef layout);

// The position of the column called `name` in the current-parameters table; the last wins.
int FindColumnIndex(const platform::ProcessMemory* process, std::string_view name,
                    LayoutRef layout);

// The minimum price step, in units of the security's last decimal place.
std::int32_t ReadPriceStep(const platform::ProcessMemory* process, int sec_index, LayoutRef layout);

// The number of decimals of the security's prices, 0 to 65535.
int ReadPriceDecimals(const platform::ProcessMemory* process, int sec_index, LayoutRef layout);

}  // namespace velkor
