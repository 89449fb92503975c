#include "trading/event_times.h"

namespace velkor {

void EventTimes::Add(std::uint32_t now) {
  Forget(now);
  times_.push_back(now);
}

void EventTimes::Forget(std::uint32_t now) {
  // The differences wrap with the clock, so they stay right across its wrap.
  while (!times_.empty() && now - times_.front() >= span_ms_)
    times_.pop_front();
}

int EventTimes::Within(std::uint32_t now, std::uint32_t window_ms) const {
  int count = 0;
  for (auto it = times_.rbegin(); it != times_.rend() && now - *it < window_ms; ++it)
    ++count;
  return count;
}

}  // namespace velkor
