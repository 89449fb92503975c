#pragma once
// The five contracts the trader chooses from, and the price scale of a number of decimals.

#include <cstdint>
#include <optional>
#include <string>

namespace velkor {

struct InstrumentChoice {
  const char* SecCode;
  const char* BaseContract;
  std::int32_t MaxLots;
};

inline constexpr const char* kClassCode = "SPBFUT";

// The contract of an item of the instrument box; nothing for no selection (-1) or out of range.
std::optional<InstrumentChoice> InstrumentForItem(int item_index);

// 10 to the power of 0 to 5; any other number of decimals is kept as it is.
std::int32_t PriceScaleForDecimals(std::int32_t decimals);

}  // namespace velkor
