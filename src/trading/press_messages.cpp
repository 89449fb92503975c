#include "trading/press_messages.h"

namespace velkor {

std::string Filled(std::string_view pattern, std::initializer_list<std::string_view> details) {
  constexpr std::string_view kGap = "…";
  std::string line;
  auto detail = details.begin();
  std::size_t from = 0;
  for (std::size_t at = pattern.find(kGap); at != std::string_view::npos && detail != details.end();
       at = pattern.find(kGap, from), ++detail) {
    line.append(pattern.substr(from, at - from)).append(*detail);
    from = at + kGap.size();
  }
  line.append(pattern.substr(from));
  return line;
}

std::string PressWords(const RedLineMessage& message, std::initializer_list<std::string_view> first,
                       std::initializer_list<std::string_view> second) {
  return Filled(message.first, first) + " " + Filled(message.second, second);
}

std::string PressRefusal(std::string_view not_sent, const RedLineMessage& message,
                         std::initializer_list<std::string_view> second) {
  return std::string(not_sent) + ": " + Filled(message.second, second);
}

}  // namespace velkor
