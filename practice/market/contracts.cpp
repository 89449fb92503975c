/*
 * Keeps the fixed contract list in an order that callers rely on, and derives price scales by
 * repeated multiplication: 4 decimals give 10000, 0 decimals give 1.
 */
#include "practice/market/contracts.h"

namespace velkor::market {

std::int64_t Contract::Scale() const {
  std::int64_t scale = 1;
  for (int i = 0; i < decimals; ++i)
    scale *= 10;
  return scale;
}

std::vector<Contract> DefaultContracts() {
  return {
      {"SPBFUT", "RIZ1", "RTS", 0, 10, 150000, 60}, {"SPBFUT", "LKZ1", "LKOH", 0, 1, 6500, 150},
      {"SPBFUT", "GZZ1", "GAZR", 0, 1, 26000, 400}, {"SPBFUT", "EDZ1", "ED", 4, 1, 11700, 300},
      {"SPBFUT", "SRZ1", "SBRF", 0, 1, 28000, 500},
  };
}

}  // namespace velkor::market
