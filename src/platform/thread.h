#pragma once
// A worker thread in the manner of the class library's: created suspended, resumed, paused only
// between cycles (the body waits at its cycle boundary, so it never stops while holding a lock),
// asked to terminate, and run one priority step below normal when asked.

#include <chrono>
#include <functional>
#include <thread>

#include "platform/wait_signal.h"

namespace platform {

// Lowers the calling thread's priority one step below normal (a no-op where there is none).
void LowerCurrentThreadPriority();

class Thread {
 public:
  using Body = std::function<void(Thread&)>;

  // Nothing runs until the first Resume.
  explicit Thread(Body body, bool lower_priority = true);
  // Asks the body to end, lets it past a pause, and waits for it: the thread is gone with its
  // object, so nothing it touches can be freed under it.
  ~Thread();
  Thread(const Thread&) = delete;
  Thread& operator=(const Thread&) = delete;

  // Starts the thread the first time; afterwards lifts a pause and ends the body's current or
  // next sleep, so that what the caller changed is acted on at once: a body that paused itself
  // sleeps once more on its way to the pause, and a Resume during that sleep is no wake it may
  // miss.
  void Resume();
  // Takes effect when the body next reaches WaitWhilePaused.
  void Pause();
  bool Paused() const;
  bool Started() const;
  // True once the body has returned.
  bool Finished() const;

  void Terminate();
  bool Terminated() const;

  // For the body, at its cycle boundary: blocks while paused. False once terminated.
  bool WaitWhilePaused();
  // For the body: sleeps for `duration`, waking early on a terminate request or a Wake. A wake
  // that came while the body was busy ends its next sleep at once, so nothing it announced is
  // left for a whole period; however many came, they end one sleep.
  void Sleep(std::chrono::milliseconds duration);
  // Any thread: ends the body's current or next sleep. It does not lift a pause.
  void Wake();
  // True while the body waits in Sleep with no wake or terminate request pending: it does
  // nothing more until a wake, a Resume or the sleep's end.
  bool Asleep() const;

 private:
  void Run();

  Body body_;
  bool lower_priority_;
  mutable WaitSignal signal_;
  bool started_ = false;
  bool paused_ = false;
  bool terminated_ = false;
  bool finished_ = false;
  bool woken_ = false;
  bool sleeping_ = false;
  std::thread thread_;
};

}  // namespace platform
