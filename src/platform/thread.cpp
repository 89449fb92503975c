#include "platform/thread.h"

#include <utility>

namespace platform {

Thread::Thread(Body body, bool lower_priority)
    : body_(std::move(body)), lower_priority_(lower_priority) {}

Thread::~Thread() {
  Terminate();
  if (thread_.joinable()) thread_.join();
}

void Thread::Resume() {
  std::lock_guard lock(mutex_);
  paused_ = false;
  if (started_) {
    woken_ = true;
  } else {
    started_ = true;
    thread_ = std::thread([this] { Run(); });
  }
  wake_.notify_all();
}

void Thread::Pause() {
  std::lock_guard lock(mutex_);
  paused_ = true;
}

bool Thread::Paused() const {
  std::lock_guard lock(mutex_);
  return paused_;
}

bool Thread::Started() const {
  std::lock_guard lock(mutex_);
  return started_;
}

bool Thread::Finished() const {
  std::lock_guard lock(mutex_);
  return finished_;
}

void Thread::Terminate() {
  std::lock_guard lock(mutex_);
  terminated_ = true;
  wake_.notify_all();
}

bool Thread::Terminated() const {
  std::lock_guard lock(mutex_);
  return terminated_;
}

bool Thread::WaitWhilePaused() {
  std::unique_lock lock(mutex_);
  wake_.wait(lock, [this] { return !paused_ || terminated_; });
  return !terminated_;
}

void Thread::Sleep(std::chrono::milliseconds duration) {
  std::unique_lock lock(mutex_);
  sleeping_ = true;
  wake_.wait_for(lock, duration, [this] { return terminated_ || woken_; });
  sleeping_ = false;
  woken_ = false;
}

void Thread::Wake() {
  std::lock_guard lock(mutex_);
  woken_ = true;
  wake_.notify_all();
}

bool Thread::Asleep() const {
  std::lock_guard lock(mutex_);
  return sleeping_ && !woken_ && !terminated_;
}

void Thread::Run() {
  if (lower_priority_) LowerCurrentThreadPriority();
  body_(*this);
  std::lock_guard lock(mutex_);
  finished_ = true;
}

}  // namespace platform
