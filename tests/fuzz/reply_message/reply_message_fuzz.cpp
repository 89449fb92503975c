// The order number a reply's message gives, read from any text: whatever the message holds, the
// reading ends with either a number or the piece that is not one, and a number it gives is
// written in the message.

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "trading/reply_tracking.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view message(reinterpret_cast<const char*>(data), size);
  const velkor::ReplyOrderNumber read = velkor::ReadReplyOrderNumber(message);
  if (read.number) {
    if (!read.not_an_integer.empty()) __builtin_trap();
    // The digits of the number stand in the message as they are (a sign or leading zeros may
    // come before them).
    std::string digits = std::to_string(*read.number);
    if (!digits.empty() && digits.front() == '-') digits.erase(0, 1);
    if (message.find(digits) == std::string_view::npos) __builtin_trap();
  } else {
    velkor::NotAnIntegerText(read.not_an_integer);
  }
  return 0;
}
