#pragma once
// The hotkeys' order rate: at most so many transactions in any rolling second and so many in
// any rolling minute. A transaction that would go over is not sent.

#include <cstdint>
#include <string>

#include "trading/event_times.h"

namespace velkor {

class OrderRate {
 public:
  OrderRate() : sent_(60'000) {}

  void SetLimits(int per_second, int per_minute) {
    per_second_ = per_second;
    per_minute_ = per_minute;
  }
  // Why one more transaction at `now` would go over the rate; empty when it may go.
  std::string Over(std::uint32_t now) const;
  // A transaction went at `now`.
  void Sent(std::uint32_t now) { sent_.Add(now); }

 private:
  int per_second_ = 5;
  int per_minute_ = 60;
  EventTimes sent_;
};

}  // namespace velkor
