/*
 * Narrows a view from both ends without copying.
 */
#include "core/trim.h"

namespace velkor {

std::string_view TrimControls(std::string_view text) {
  const auto blank = [](char c) {
    // Unsigned, since a signed char would make bytes from 0x80 up negative and so blank.
    return static_cast<unsigned char>(c) <= ' ' || static_cast<unsigned char>(c) == 0x7F;
  };
  while (!text.empty() && blank(text.front()))
    text.remove_prefix(1);
  while (!text.empty() && blank(text.back()))
    text.remove_suffix(1);
  return text;
}

}  // namespace velkor
