#pragma once
// The futures contracts the practice market trades, with the price grid each one lives on.

#include <cstdint>
#include <string>
#include <vector>

namespace velkor::market {

struct Contract {
  std::string class_code;
  std::string sec_code;
  std::string base_contract;
  int decimals = 0;             // digits after the decimal point of the contract's prices
  std::int32_t price_step = 1;  // in units of the last decimal place
  std::int32_t first_bid = 0;   // where the market opens, in units of the last decimal place
  std::int32_t max_level_quantity = 1;  // the crowd's largest quantity at one price level

  // 10 to the power of `decimals`: a price in units of the last decimal place over this is the
  // price as the trader reads it.
  std::int64_t Scale() const;
};

// RIZ1, LKZ1, GZZ1, EDZ1 and SRZ1 of class SPBFUT. Their position in this list is their security
// index.
std::vector<Contract> DefaultContracts();

}  // namespace velkor::market
