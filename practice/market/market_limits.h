#pragma once
// The bounds the practice market holds every order and quote to. They keep each price, quantity
// and position well inside 32 bits, where the terminal's tables keep them.

#include <cstddef>
#include <cstdint>
#include <string_view>

namespace velkor::market {

// Prices in units of the contract's last decimal place.
inline constexpr std::int64_t kMaxPrice = 1'000'000'000;
// Lots in one order.
inline constexpr std::int64_t kMaxOrderQuantity = 100'000;
// Lots one account may hold in one contract, long or short, counting what its live orders of the
// same side would add.
inline constexpr std::int64_t kPositionLimit = 1'000'000;
// Lots the crowd may show at one price level.
inline constexpr std::int64_t kMaxLevelQuantity = 1'000'000;
// Bytes of an account code; the terminal's position records hold no more.
inline constexpr std::size_t kMaxAccountLength = 12;

inline bool ValidAccount(std::string_view account) {
  return !account.empty() && account.size() <= kMaxAccountLength;
}

}  // namespace velkor::market
