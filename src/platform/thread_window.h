#pragma once
// A window that only receives messages, of a worker thread: made on that thread and served by
// it, in its own loop, so that what is posted to it (a hotkey registered on it, a request from
// another thread) is handled however busy the window thread is.

#include <chrono>

#include "platform/window.h"

namespace platform {

class ThreadWindow {
 public:
  virtual ~ThreadWindow() = default;
  ThreadWindow() = default;
  ThreadWindow(const ThreadWindow&) = delete;
  ThreadWindow& operator=(const ThreadWindow&) = delete;

  // The window: posts, synchronous calls and its handlers, as any window's.
  virtual Window& Get() = 0;
  // For the thread that made it: serves what has arrived, first waiting up to `timeout` for
  // something to arrive.
  virtual void Serve(std::chrono::milliseconds timeout) = 0;
};

}  // namespace platform
