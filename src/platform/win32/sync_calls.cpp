/*
 * Passes functions from other threads to the window thread through a locked queue. A caller
 * enqueues a call and waits on that call's own condition variable; RunQueued or Close finishes it
 * and records whether it ran. The queue's mutex and a call's mutex are never held together.
 */
#include "platform/win32/sync_calls.h"

#include <algorithm>
#include <exception>
#include <optional>
#include <utility>

namespace platform::win32 {
namespace {

void Finish(SyncCalls::Call& call, bool ran) {
  // Both flags change under the mutex that Wait checks them with, so the wake-up cannot fall
  // between its check and its sleep.
  std::lock_guard lock(call.mutex);
  call.done = true;
  call.ran = ran;
  call.finished.notify_all();
}

}  // namespace

std::shared_ptr<SyncCalls::Call> SyncCalls::Enqueue(std::function<void()> fn) {
  auto call = std::make_shared<Call>();
  call->fn = std::move(fn);
  std::lock_guard lock(mutex_);
  // Checked under the lock that Close takes, so no call can slip into the queue after it was
  // emptied.
  if (closed_) return nullptr;
  queue_.push_back(call);
  return call;
}

bool SyncCalls::Withdraw(const std::shared_ptr<Call>& call) {
  std::lock_guard lock(mutex_);
  // A call that RunQueued has taken or Close has dropped is no longer found, and the result is
  // false.
  const auto it = std::find(queue_.begin(), queue_.end(), call);
  if (it == queue_.end()) return false;
  queue_.erase(it);
  return true;
}

bool SyncCalls::Wait(Call& call) {
  std::unique_lock lock(call.mutex);
  call.finished.wait(lock, [&] { return call.done; });
  return call.ran;
}

void SyncCalls::RunQueued(const ErrorReport& report) {
  for (;;) {
    std::shared_ptr<Call> call;
    {
      std::lock_guard lock(mutex_);
      if (closed_ || queue_.empty()) return;
      call = std::move(queue_.front());
      queue_.pop_front();
    }
    std::optional<std::string> error;
    try {
      // Runs with the queue unlocked, so other threads can enqueue or withdraw meanwhile.
      call->fn();
    } catch (const std::exception& e) {
      error = e.what();
    } catch (...) {
      error = "Неизвестная ошибка";
    }
    // The caller goes on before the error is shown: the box runs a modal loop of its own.
    Finish(*call, true);
    if (error && report) report(*error);
  }
}

void SyncCalls::Close() {
  std::deque<std::shared_ptr<Call>> dropped;
  {
    std::lock_guard lock(mutex_);
    closed_ = true;
    // A call already taken by RunQueued is not in the queue, so it still finishes as run.
    dropped.swap(queue_);
  }
  for (const auto& call : dropped)
    Finish(*call, false);
}

bool SyncCalls::Closed() const {
  std::lock_guard lock(mutex_);
  return closed_;
}

}  // namespace platform::win32
