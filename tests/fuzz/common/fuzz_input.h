#pragma once
// Reading a fuzzer's input, and stopping the run where a property fails.

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <string_view>
#include <vector>

namespace fuzz {

// Stops the run with `what`; the fuzzer keeps the input that led here.
[[noreturn]] inline void Fail(const char* what) {
  std::fprintf(stderr, "property failed: %s\n", what);
  __builtin_trap();
}

inline void Require(bool holds, const char* what) {
  if (!holds) Fail(what);
}

// The input's lines, split at '\n' (the '\n' not included), at most `most` of them.
inline std::vector<std::string_view> Lines(const std::uint8_t* data, std::size_t size,
                                           std::size_t most) {
  std::vector<std::string_view> lines;
  std::string_view rest(reinterpret_cast<const char*>(data), size);
  while (!rest.empty() && lines.size() < most) {
    const std::size_t end = rest.find('\n');
    lines.push_back(rest.substr(0, end));
    rest = end == std::string_view::npos ? std::string_view{} : rest.substr(end + 1);
  }
  return lines;
}

}  // namespace fuzz
