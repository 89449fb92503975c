#pragma once
// Calls that other threads hand to the window thread and wait for. The window thread runs them
// when it is woken; once the window is going, every waiting thread is let go without its call
// having run, and no new call is taken.

#include <condition_variable>
#include <deque>
#include <functional>
#include <memory>
#include <mutex>
#include <string>

namespace platform::win32 {

class SyncCalls {
 public:
  struct Call;
  using ErrorReport = std::function<void(const std::string& text)>;

  // Queues `fn`; null once closed.
  std::shared_ptr<Call> Enqueue(std::function<void()> fn);
  // Takes a call back that has not been started yet; true when it was (it will never run).
  bool Withdraw(const std::shared_ptr<Call>& call);
  // Blocks until the call has run (true) or was let go without running (false).
  static bool Wait(Call& call);

  // On the window thread: runs the queued calls in order. An exception that escapes a call
  // goes to `report`; its caller is released as after a completed call.
  void RunQueued(const ErrorReport& report);

  // Lets every queued call go without running and refuses new ones.
  void Close();
  bool Closed() const;

 private:
  mutable std::mutex mutex_;
  std::deque<std::shared_ptr<Call>> queue_;
  bool closed_ = false;
};

struct SyncCalls::Call {
  std::function<void()> fn;
  std::mutex mutex;
  std::condition_variable finished;
  bool done = false;
  bool ran = false;
};

}  // namespace platform::win32
