/*
 * Pairs a slim reader/writer lock, taken exclusively, with a condition variable, so threads can
 * sleep until NotifyAll wakes them.
 */
#include <windows.h>

#include <algorithm>

#include "platform/wait_signal.h"

namespace platform {

struct WaitSignal::Parts {
  SRWLOCK lock = SRWLOCK_INIT;
  CONDITION_VARIABLE condition = CONDITION_VARIABLE_INIT;
};

WaitSignal::WaitSignal() : parts_(std::make_unique<Parts>()) {}
WaitSignal::~WaitSignal() = default;

void WaitSignal::lock() {
  AcquireSRWLockExclusive(&parts_->lock);
}
void WaitSignal::unlock() {
  ReleaseSRWLockExclusive(&parts_->lock);
}

// The caller must hold the lock, which is released during the sleep and held again on return.
// Wakes can be spurious, so recheck the condition in a loop.
void WaitSignal::Wait() {
  SleepConditionVariableSRW(&parts_->condition, &parts_->lock, INFINITE, 0);
}

// A timeout and a wake look the same to the caller.
void WaitSignal::WaitFor(std::chrono::milliseconds duration) {
  // Below INFINITE, which would never end.
  const auto millis = std::clamp<std::chrono::milliseconds::rep>(duration.count(), 0, INFINITE - 1);
  SleepConditionVariableSRW(&parts_->condition, &parts_->lock, static_cast<DWORD>(millis), 0);
}

void WaitSignal::NotifyAll() {
  WakeAllConditionVariable(&parts_->condition);
}

}  // namespace platform
