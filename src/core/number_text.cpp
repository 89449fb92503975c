/*
 * Converts doubles to text and back with a caller-chosen decimal separator. Formatting lets printf
 * do the rounding and then rewrites separator and exponent; parsing checks the grammar itself and
 * hands strtod a normalised copy. The texts for NaN and infinity are output only: ParseNumber
 * gives no value for them.
 */
#include "core/number_text.h"

#include <cctype>
#include <cmath>
#include <cstdio>
#include <cstdlib>

namespace velkor {

std::string FormatNumber(double value, char decimal_separator) {
  if (std::isnan(value)) return "NAN";
  if (std::isinf(value)) return value < 0 ? "-INF" : "INF";
  if (value == 0.0) return "0";  // also takes -0.0

  // %.15g rounds to 15 significant digits, drops trailing zeros and switches to scientific
  // notation exactly where the rule does (exponent below -4 or above 14).
  char buffer[64];
  std::snprintf(buffer, sizeof buffer, "%.15g", value);
  std::string_view text(buffer);

  std::string out;
  // Without an exponent e is npos, and substr then takes the whole text as mantissa.
  const auto e = text.find('e');
  const std::string_view mantissa = text.substr(0, e);
  for (const char c : mantissa)
    out += (c == '.') ? decimal_separator : c;
  if (e != std::string_view::npos) {
    std::string_view exponent = text.substr(e + 1);
    out += 'E';
    if (!exponent.empty() && (exponent[0] == '+' || exponent[0] == '-')) {
      if (exponent[0] == '-') out += '-';
      exponent.remove_prefix(1);
    }
    // printf pads the exponent to at least two digits: 0.00001 arrives as "1e-05" and leaves as
    // "1E-5", while 1e15 goes from "1e+15" to "1E15". The size check keeps a last digit.
    while (exponent.size() > 1 && exponent[0] == '0')
      exponent.remove_prefix(1);
    out += exponent;
  }
  return out;
}

std::string FormatScaledPrice(long long scaled, long long scale, char decimal_separator) {
  if (scale == 0) return FormatNumber(static_cast<double>(scaled), decimal_separator);
  // For example, 12345 with scale 100 gives 123.45.
  return FormatNumber(static_cast<double>(scaled) / static_cast<double>(scale), decimal_separator);
}

std::optional<double> ParseNumber(std::string_view text, char decimal_separator) {
  const auto blank = [](char c) { return static_cast<unsigned char>(c) <= ' '; };
  while (!text.empty() && blank(text.front()))
    text.remove_prefix(1);
  while (!text.empty() && blank(text.back()))
    text.remove_suffix(1);

  std::string plain;  // the text with a '.' separator, checked character by character
  std::size_t i = 0;
  const auto digit = [&](std::size_t k) {
    return k < text.size() && std::isdigit(static_cast<unsigned char>(text[k]));
  };
  if (i < text.size() && (text[i] == '-' || text[i] == '+')) plain += text[i++];
  // Counts digits on both sides of the separator, so ".5" and "5." pass but a lone sign or
  // separator does not.
  std::size_t digits = 0;
  while (digit(i))
    plain += text[i++], ++digits;
  if (i < text.size() && text[i] == decimal_separator) {
    plain += '.';
    ++i;
    while (digit(i))
      plain += text[i++], ++digits;
  }
  if (digits == 0) return std::nullopt;
  if (i < text.size() && (text[i] == 'E' || text[i] == 'e')) {
    plain += 'e';
    ++i;
    if (i < text.size() && (text[i] == '-' || text[i] == '+')) plain += text[i++];
    // An exponent mark needs at least one digit after it: "1E" and "1E+" give no value.
    if (!digit(i)) return std::nullopt;
    while (digit(i))
      plain += text[i++];
  }
  // Leftover characters, such as a second separator or an inner blank, reject the whole text.
  if (i != text.size()) return std::nullopt;
  const double value = std::strtod(plain.c_str(), nullptr);
  // A well-formed number too large for a double, such as 1E999, becomes infinite in strtod and is
  // refused here.
  if (!std::isfinite(value)) return std::nullopt;
  return value;
}

}  // namespace velkor
