#pragma once
// Reads the numbers of a transaction text exactly, without a detour through floating point: whole
// numbers (quantities, order numbers, identifiers) and prices, which may carry a '.' or a ','
// before their fraction and become integers in units of the contract's last decimal place.

#include <cstdint>
#include <string_view>

namespace velkor::market {

enum class NumberError {
  kNone,
  kMalformed,   // not a number at all
  kOutOfRange,  // a number, but far beyond anything the market accepts
  kTooFine,     // a price with a non-zero digit below the contract's last decimal place
};

struct NumberReading {
  NumberError error = NumberError::kNone;
  std::int64_t value = 0;
};

// Magnitudes above this are out of range; it leaves room for any arithmetic on prices and
// quantities in 64 bits.
inline constexpr std::int64_t kLargestNumber = 1'000'000'000'000'000;

// An optional '-' and decimal digits, nothing else.
NumberReading ReadWholeNumber(std::string_view text);

// An optional '-', digits, and optionally one '.' or ',' followed by digits. The result is the
// price times 10 to the power of `decimals` (0 to 9); further fraction digits must be zeros.
NumberReading ReadScaledPrice(std::string_view text, int decimals);

}  // namespace velkor::market
