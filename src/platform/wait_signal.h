#pragma once
// The lock and condition a worker thread sleeps and is woken on. Each backend gives its own: on
// Windows the system's slim lock and condition variable, which wait and wake without a call of
// the system's server under Wine; the C runtime's condition variable makes such calls on every
// timed wait (a 10 ms wait costs some 150 us of CPU there, the system's own 45 us), and the
// workers wait that way up to a hundred times a second. Natively, the standard library's.

#include <chrono>
#include <memory>

namespace platform {

class WaitSignal {
 public:
  WaitSignal();
  ~WaitSignal();
  WaitSignal(const WaitSignal&) = delete;
  WaitSignal& operator=(const WaitSignal&) = delete;

  // The lock, for std::lock_guard and std::unique_lock.
  void lock();
  void unlock();

  // With the lock held: gives it up until notified (or for no reason: callers wait in a loop on
  // what they wait for), and holds it again.
  void Wait();
  // The same for `duration` at most.
  void WaitFor(std::chrono::milliseconds duration);
  // Any thread, with or without the lock: ends every current wait.
  void NotifyAll();

 private:
  struct Parts;
  const std::unique_ptr<Parts> parts_;
};

}  // namespace platform
