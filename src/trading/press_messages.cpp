/*
 * Builds the text of a press's red lines as one string, from a message's templates and the values
 * that fill them.
 */
#include "trading/press_messages.h"

namespace velkor {

std::string PressWords(const RedLineMessage& message, std::initializer_list<std::string_view> first,
                       std::initializer_list<std::string_view> second) {
  return Filled(message.first, first) + " " + Filled(message.second, second);
}

std::string PressRefusal(std::string_view not_sent, const RedLineMessage& message,
                         std::initializer_list<std::string_view> second) {
  // `message.first` is not used here; `not_sent` and the colon replace it.
  return std::string(not_sent) + ": " + Filled(message.second, second);
}

}  // namespace velkor
