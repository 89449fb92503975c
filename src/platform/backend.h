#pragma once
// What a backend gives the program: its windows, its system, and the window thread's loop.

#include <memory>

#include "platform/system.h"
#include "platform/thread_window.h"
#include "platform/window.h"

namespace platform {

class Backend {
 public:
  virtual ~Backend() = default;
  // The program's main window, hidden until Show.
  virtual std::unique_ptr<Window> CreateMainWindow() = 0;
  // A window that only receives messages, owned by `parent` in the system's sense.
  virtual std::unique_ptr<Window> CreateChildWindow(Window& parent) = 0;
  // A window of the calling thread, which serves it and lets it go.
  virtual std::unique_ptr<ThreadWindow> CreateThreadWindow() = 0;
  virtual System& GetSystem() = 0;
  // Serves the window thread until the main window has closed.
  virtual void RunMessageLoop() = 0;
};

}  // namespace platform
