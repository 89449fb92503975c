#pragma once
// The fields of the small files Velkor keeps beside itself (lock.ini, exit_orders.ini): whole
// decimal numbers with nothing around them, and contract codes of letters and digits.

#include <charconv>
#include <cstdint>
#include <optional>
#include <string_view>

namespace velkor {

template <typename Number = std::int64_t>
std::optional<Number> WholeNumberOf(std::string_view text) {
  Number value{};
  const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
  if (text.empty() || error != std::errc{} || end != text.data() + text.size()) return std::nullopt;
  return value;
}

inline bool IsContractCode(std::string_view code) {
  if (code.empty() || code.size() > 12) return false;
  for (const char c : code) {
    const bool digit = c >= '0' && c <= '9';
    const bool letter = (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z');
    if (!digit && !letter) return false;
  }
  return true;
}

}  // namespace velkor
