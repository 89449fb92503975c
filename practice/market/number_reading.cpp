/*
 * Turns decimal text into integers digit by digit. Whole numbers go through the price reader with
 * zero decimals once separators are ruled out, so both kinds share the same sign, digit and range
 * checks. Shape is checked first, then magnitude, then surplus fraction digits, and a failed
 * reading carries value 0.
 */
#include "practice/market/number_reading.h"

namespace velkor::market {
namespace {

bool IsDigit(char c) {
  return c >= '0' && c <= '9';
}

// Appends one digit to `value`; false once the magnitude passes kLargestNumber.
bool AppendDigit(std::int64_t& value, char digit) {
  value = value * 10 + (digit - '0');
  return value <= kLargestNumber;
}

}  // namespace

NumberReading ReadWholeNumber(std::string_view text) {
  if (text.find_first_of(".,") != std::string_view::npos) return {NumberError::kMalformed, 0};
  return ReadScaledPrice(text, 0);
}

NumberReading ReadScaledPrice(std::string_view text, int decimals) {
  if (decimals < 0 || decimals > 9) return {NumberError::kMalformed, 0};
  const bool negative = !text.empty() && text.front() == '-';
  if (negative) text.remove_prefix(1);

  const std::size_t separator = text.find_first_of(".,");
  const std::string_view whole = text.substr(0, separator);
  const std::string_view fraction =
      separator == std::string_view::npos ? std::string_view{} : text.substr(separator + 1);
  if (whole.empty() || (separator != std::string_view::npos && fraction.empty()))
    return {NumberError::kMalformed, 0};
  for (const char c : whole)
    if (!IsDigit(c)) return {NumberError::kMalformed, 0};
  for (const char c : fraction)
    if (!IsDigit(c)) return {NumberError::kMalformed, 0};

  std::int64_t value = 0;
  bool in_range = true;
  // The && stops appending after the first digit that passes the limit, so `value` stays near ten
  // times kLargestNumber at most and cannot overflow 64 bits.
  for (const char c : whole)
    in_range = in_range && AppendDigit(value, c);
  // Missing fraction digits count as zeros: with two decimals, "12.5" grows 1, 12, 125, 1250.
  for (int i = 0; i < decimals; ++i) {
    const char digit = i < static_cast<int>(fraction.size()) ? fraction[i] : '0';
    in_range = in_range && AppendDigit(value, digit);
  }
  if (!in_range) return {NumberError::kOutOfRange, 0};
  // With one decimal, "12.50" reads as 125 while "12.55" is too fine.
  for (std::size_t i = static_cast<std::size_t>(decimals); i < fraction.size(); ++i)
    if (fraction[i] != '0') return {NumberError::kTooFine, 0};
  return {NumberError::kNone, negative ? -value : value};
}

}  // namespace velkor::market
