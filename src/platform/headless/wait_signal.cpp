#include "platform/wait_signal.h"

#include <condition_variable>
#include <mutex>

namespace platform {

struct WaitSignal::Parts {
  std::mutex mutex;
  std::condition_variable condition;
};

WaitSignal::WaitSignal() : parts_(std::make_unique<Parts>()) {}
WaitSignal::~WaitSignal() = default;

void WaitSignal::lock() {
  parts_->mutex.lock();
}
void WaitSignal::unlock() {
  parts_->mutex.unlock();
}

void WaitSignal::Wait() {
  std::unique_lock lock(parts_->mutex, std::adopt_lock);
  parts_->condition.wait(lock);
  lock.release();
}

void WaitSignal::WaitFor(std::chrono::milliseconds duration) {
  std::unique_lock lock(parts_->mutex, std::adopt_lock);
  parts_->condition.wait_for(lock, duration);
  lock.release();
}

void WaitSignal::NotifyAll() {
  parts_->condition.notify_all();
}

}  // namespace platform
