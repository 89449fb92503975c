#pragma once
// Positions and lots as signed counts, long positive.

#include <cstdint>

namespace velkor {

inline std::int64_t Abs(std::int64_t value) {
  return value < 0 ? -value : value;
}

inline int Sign(std::int64_t value) {
  return value > 0 ? 1 : value < 0 ? -1 : 0;
}

}  // namespace velkor
