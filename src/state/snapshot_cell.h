#pragma once
// A value several threads read while one thread replaces it: a reader takes a snapshot (a shared
// pointer to one immutable value) and uses it to the end of its pass, whatever is published
// meanwhile. The lock is held only to copy or swap the pointer.

#include <memory>
#include <mutex>

namespace velkor {

template <typename T>
class SnapshotCell {
 public:
  SnapshotCell() = default;
  explicit SnapshotCell(std::shared_ptr<const T> value) : value_(std::move(value)) {}

  std::shared_ptr<const T> Snapshot() const {
    std::lock_guard lock(mutex_);
    return value_;
  }
  void Publish(std::shared_ptr<const T> next) {
    std::lock_guard lock(mutex_);
    value_.swap(next);
    // The old value goes when `next` does, outside the lock.
  }

 private:
  mutable std::mutex mutex_;
  std::shared_ptr<const T> value_;
};

}  // namespace velkor
