#pragma once
// A message-only window of a worker thread, served by that thread's own loop.

#include <windows.h>

#include "platform/thread_window.h"
#include "platform/win32/child_window.h"

namespace platform::win32 {

class ThreadMessageWindow final : public ThreadWindow {
 public:
  ThreadMessageWindow() : window_(nullptr) {}

  Window& Get() override { return window_; }
  void Serve(std::chrono::milliseconds timeout) override;

 private:
  ChildWindow window_;
};

}  // namespace platform::win32
