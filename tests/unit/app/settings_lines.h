#pragma once
// A whole options.ini for tests: the designed defaults, with the lines a test names changed.

#include <initializer_list>
#include <string>
#include <utility>
#include <vector>

namespace velkor::testing {

inline std::string SettingsText(std::initializer_list<std::pair<int, std::string>> changes) {
  // clang-format off
  std::vector<std::string> lines = {
      "C:\\Program Files\\QUIK\\", "SPBFUT", "1", "1", "1", "1", "1", "-1",
      "0", "0", "0", "0", "0", "0", "0", "0",
      "FALSE", "FALSE", "99", "744", "FALSE", "50", "50", "50", "0", "0"};
  // clang-format on
  for (const auto& [line, text] : changes)
    lines[static_cast<std::size_t>(line - 1)] = text;
  std::string out;
  for (const auto& line : lines)
    out += line + "\r\n";
  return out;
}

}  // namespace velkor::testing
