#pragma once
// How numbers become text wherever the program shows or sends one: the general format with at
// most 15 significant digits, the user's decimal separator, and the same rule read backwards.

#include <optional>
#include <string>
#include <string_view>

namespace velkor {

// Formats `value` with at most 15 significant digits: fixed notation while the integer part has
// at most 15 digits and the magnitude is at least 0.0001, otherwise "1E-5" style scientific
// notation. No thousands separators, no trailing zeros, zero prints as "0".
std::string FormatNumber(double value, char decimal_separator);

// A scaled integer price divided by `scale`, formatted as above. A scale of 0 would divide by
// zero, so the value is then shown unscaled.
std::string FormatScaledPrice(long long scaled, long long scale, char decimal_separator);

// Reads a number written with `decimal_separator` (optionally signed, optionally with an
// exponent, blanks allowed at both ends). Anything else gives no value.
std::optional<double> ParseNumber(std::string_view text, char decimal_separator);

}  // namespace velkor
