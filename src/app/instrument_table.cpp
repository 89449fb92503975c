/*
 * Looks up the contract behind an instrument box position and the multiplier for a number of
 * decimals, both from constant tables guarded by range checks.
 */
#include "app/instrument_table.h"

#include <array>

namespace velkor {

std::optional<InstrumentChoice> InstrumentForItem(int item_index) {
  // The order is that of the instrument box and of kRiskCodes, so a change here must be made there
  // too.
  static constexpr std::array<InstrumentChoice, 5> kTable = {{
      {"RIZ1", "RTS", 3},
      {"LKZ1", "LKOH", 5},
      {"GZZ1", "GAZR", 5},
      {"EDZ1", "ED", 5},
      {"SRZ1", "SBRF", 5},
  }};
  if (item_index < 0 || item_index >= static_cast<int>(kTable.size())) return std::nullopt;
  return kTable[static_cast<std::size_t>(item_index)];
}

std::int32_t PriceScaleForDecimals(std::int32_t decimals) {
  static constexpr std::array<std::int32_t, 6> kScale = {1, 10, 100, 1000, 10000, 100000};
  // Two decimals give 100, but 6 lies past the table and comes back as 6, not as a power of ten.
  if (decimals < 0 || decimals >= static_cast<std::int32_t>(kScale.size())) return decimals;
  return kScale[static_cast<std::size_t>(decimals)];
}

}  // namespace velkor
