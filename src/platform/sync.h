#pragma once
// A critical section (re-entrant on its own thread, as the system's is) and a list of items
// guarded by a lock of its own.

#include <deque>
#include <mutex>
#include <optional>
#include <utility>

namespace platform {

class CriticalSection {
 public:
  void Enter() { mutex_.lock(); }
  void Leave() { mutex_.unlock(); }
  // For std::lock_guard and friends.
  void lock() { Enter(); }
  void unlock() { Leave(); }

 private:
  std::recursive_mutex mutex_;
};

// Items in arrival order; the lock is held only inside each call.
template <typename T>
class ThreadList {
 public:
  void Add(T item) {
    std::lock_guard lock(mutex_);
    items_.push_back(std::move(item));
  }
  std::optional<T> TakeFirst() {
    std::lock_guard lock(mutex_);
    if (items_.empty()) return std::nullopt;
    T item = std::move(items_.front());
    items_.pop_front();
    return item;
  }
  std::size_t Count() const {
    std::lock_guard lock(mutex_);
    return items_.size();
  }
  void Clear() {
    std::deque<T> dropped;
    {
      std::lock_guard lock(mutex_);
      dropped.swap(items_);
    }
  }

 private:
  mutable std::mutex mutex_;
  std::deque<T> items_;
};

}  // namespace platform
