#pragma once
// The trader's limits as the window last set them: per contract the largest net position and
// the day's largest loss, the order rate of the hotkeys, the engine's storm count, and the offset
// the automatic close takes from the best price. Replaced as one value; read by snapshot.

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace velkor {

struct ContractLimits {
  std::string sec_code;
  std::int32_t max_position = 0;  // lots either way; 0: none
  std::int64_t daily_loss = 0;    // scaled price units times lots; 0: none
};

struct RiskLimits {
  std::vector<ContractLimits> contracts;
  int per_second = 5;  // hotkey transactions in any rolling second
  int per_minute = 60;
  int storm = 20;  // transactions of one exit side in any rolling minute before it stops
  // The close of the kill switch and of the loss limit: this far past the best price, in
  // scaled units, as the close hotkey's offset.
  std::int32_t close_offset = 1;

  // The contract's limits; none (all 0) for a contract not listed.
  ContractLimits For(std::string_view sec_code) const {
    for (const ContractLimits& limits : contracts)
      if (limits.sec_code == sec_code) return limits;
    return {std::string(sec_code)};
  }
};

}  // namespace velkor
