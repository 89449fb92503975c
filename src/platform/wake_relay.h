#pragma once
// Hands a wake from one thread to a waiting worker that may come and go: whoever signals holds
// the relay, never the worker, and once Set(nullptr) has returned no wake reaches the old
// target. The relay's own lock is held only to pass the wake on, never across anything the
// target's thread waits for.

#include <mutex>

namespace platform {

// What a relay wakes: a worker that returns from its wait at once when woken.
class Wakeable {
 public:
  virtual void Wake() = 0;

 protected:
  ~Wakeable() = default;
};

class WakeRelay {
 public:
  void Set(Wakeable* target) {
    std::lock_guard lock(mutex_);
    target_ = target;
  }
  void Wake() {
    std::lock_guard lock(mutex_);
    if (target_ != nullptr) target_->Wake();
  }

 private:
  std::mutex mutex_;
  Wakeable* target_ = nullptr;
};

}  // namespace platform
