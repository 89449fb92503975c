#pragma once
// A small random generator whose sequence depends on its seed alone, on every compiler and
// platform, so that a market started with the same seed moves the same way.

#include <cstdint>

namespace velkor::market {

class SeededRandom {
 public:
  explicit SeededRandom(std::uint64_t seed) : state_(seed) {}

  std::uint64_t Next() {
    // splitmix64
    std::uint64_t z = (state_ += 0x9E3779B97F4A7C15ull);
    z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
    z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
    return z ^ (z >> 31);
  }

  // A number from 0 to n - 1; n must be at least 1.
  std::uint32_t Below(std::uint32_t n) { return static_cast<std::uint32_t>(Next() % n); }

  // A number from low to high, both included; low must not exceed high and the range must hold
  // fewer than 2^32 numbers.
  std::int32_t Between(std::int32_t low, std::int32_t high) {
    const auto span = static_cast<std::uint32_t>(static_cast<std::int64_t>(high) - low + 1);
    return static_cast<std::int32_t>(low + static_cast<std::int64_t>(Below(span)));
  }

 private:
  std::uint64_t state_;
};

}  // namespace velkor::market
