#pragma once
// The program's fixed texts with gaps: each "…" of a pattern stands for what the moment gives (a
// number, a contract, a folder), filled in the order the gaps stand.

#include <algorithm>
#include <array>
#include <initializer_list>
#include <string>
#include <string_view>

namespace velkor {

// `pattern` with its "…" replaced by `details` in order; a "…" without a detail stays.
std::string Filled(std::string_view pattern, std::initializer_list<std::string_view> details);

// The texts `Parts` one after another, as a text of the program's own (built once, at compile
// time), so that a text made of two fixed ones is written only in them.
template <const std::string_view&... Parts>
struct Joined {
  static constexpr auto kChars = [] {
    std::array<char, (Parts.size() + ...)> chars{};
    auto at = chars.begin();
    ((at = std::copy(Parts.begin(), Parts.end(), at)), ...);
    return chars;
  }();
  static constexpr std::string_view kText{kChars.data(), kChars.size()};
};

}  // namespace velkor
