#pragma once
// How long a transaction that the terminal refused, or that could not be sent, waits before it
// is tried again: not at all after the first failure, then 1, 3, 7, ... cycles, at most 63.

#include <algorithm>

namespace velkor {

inline constexpr int kMaxHoldCycles = 63;

class Backoff {
 public:
  // One more failure in a row.
  void Failed() {
    failures_ = std::min(failures_ + 1, 7);
    hold_cycles_ = std::min((1 << (failures_ - 1)) - 1, kMaxHoldCycles);
  }
  // The terminal carried the transaction out: the next failure starts from the beginning.
  void Clear() { *this = {}; }
  // Whether this cycle must still wait.
  bool Holding() const { return hold_cycles_ > 0; }
  // One cycle has gone by.
  void Tick() {
    if (hold_cycles_ > 0) --hold_cycles_;
  }

 private:
  int failures_ = 0;
  int hold_cycles_ = 0;
};

}  // namespace velkor
