#pragma once
// When recent events happened, on a millisecond clock that may wrap (the system's tick count):
// how many fall within the last so many milliseconds. Events older than the longest window asked
// for are let go.

#include <cstdint>
#include <deque>

namespace velkor {

class EventTimes {
 public:
  // Keeps the events of the last `span_ms` milliseconds.
  explicit EventTimes(std::uint32_t span_ms) : span_ms_(span_ms) {}

  void Add(std::uint32_t now);
  // The events of the last `window_ms` milliseconds before `now` (at most the span).
  int Within(std::uint32_t now, std::uint32_t window_ms) const;
  void Clear() { times_.clear(); }

 private:
  void Forget(std::uint32_t now);

  std::uint32_t span_ms_;
  std::deque<std::uint32_t> times_;  // oldest first
};

}  // namespace velkor
