#include "platform/thread.h"

#include <mutex>
#include <utility>

namespace platform {

Thread::Thread(Body body, bool lower_priority)
    : body_(std::move(body)), lower_priority_(lower_priority) {}

Thread::~Thread() {
  Terminate();
  // Lasts until the body returns, so a body must check for termination; a thread never resumed is
  // not joinable.
  if (thread_.joinable()) thread_.join();
}

void Thread::Resume() {
  std::lock_guard lock(signal_);
  paused_ = false;
  if (started_) {
    woken_ = true;
  } else {
    started_ = true;
    thread_ = std::thread([this] { Run(); });
  }
  signal_.NotifyAll();
}

void Thread::Pause() {
  std::lock_guard lock(signal_);
  paused_ = true;
}

bool Thread::Paused() const {
  std::lock_guard lock(signal_);
  return paused_;
}

bool Thread::Started() const {
  std::lock_guard lock(signal_);
  return started_;
}

bool Thread::Finished() const {
  std::lock_guard lock(signal_);
  return finished_;
}

void Thread::Terminate() {
  std::lock_guard lock(signal_);
  terminated_ = true;
  signal_.NotifyAll();
}

bool Thread::Terminated() const {
  std::lock_guard lock(signal_);
  return terminated_;
}

bool Thread::WaitWhilePaused() {
  std::lock_guard lock(signal_);
  while (paused_ && !terminated_)
    signal_.Wait();
  return !terminated_;
}

void Thread::Sleep(std::chrono::milliseconds duration) {
  const auto until = std::chrono::steady_clock::now() + duration;
  std::lock_guard lock(signal_);
  sleeping_ = true;
  while (!terminated_ && !woken_) {
    const auto left =
        std::chrono::ceil<std::chrono::milliseconds>(until - std::chrono::steady_clock::now());
    if (left.count() <= 0) break;
    signal_.WaitFor(left);
  }
  sleeping_ = false;
  woken_ = false;
}

void Thread::Wake() {
  std::lock_guard lock(signal_);
  woken_ = true;
  signal_.NotifyAll();
}

bool Thread::Asleep() const {
  std::lock_guard lock(signal_);
  return sleeping_ && !woken_ && !terminated_;
}

void Thread::Run() {
  if (lower_priority_) LowerCurrentThreadPriority();
  body_(*this);
  std::lock_guard lock(signal_);
  finished_ = true;
}

}  // namespace platform
