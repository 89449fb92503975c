#pragma once
// The backend of native tests: headless windows and a fake system the test sets up.

#include <memory>
#include <vector>

#include "platform/backend.h"
#include "platform/headless/fake_system.h"
#include "platform/headless/headless_window.h"

namespace platform {

class HeadlessBackend : public Backend {
 public:
  std::unique_ptr<Window> CreateMainWindow() override;
  std::unique_ptr<Window> CreateChildWindow(Window& parent) override;
  // Served only by the thread that made it, never by RunUntilIdle.
  std::unique_ptr<ThreadWindow> CreateThreadWindow() override;
  System& GetSystem() override { return system; }
  // Runs every window's queue until all are idle.
  void RunMessageLoop() override;

  // The windows created so far, main window first (they stay owned by their creators).
  HeadlessWindow& Main() { return *windows_.front(); }
  const std::vector<HeadlessWindow*>& Windows() const { return windows_; }
  // Runs the queues of all windows until none has anything left.
  int RunUntilIdle();

  FakeSystem system;

 private:
  std::vector<HeadlessWindow*> windows_;
};

}  // namespace platform
