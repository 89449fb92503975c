/*
 * Hands out headless windows and serves their queues on demand in place of an endless message
 * loop. Main and child windows enter a shared list on construction and leave it on destruction,
 * and RunUntilIdle walks that list. Thread windows stay off it, because their own threads serve
 * them.
 */
#include "platform/headless/headless_backend.h"

namespace platform {
namespace {

// Tells the backend when a window it handed out goes away.
class TrackedWindow : public HeadlessWindow {
 public:
  TrackedWindow(std::vector<HeadlessWindow*>& registry, Closing closing)
      : HeadlessWindow(closing), registry_(registry) {
    registry_.push_back(this);
  }
  // Erasing keeps the order of the rest, so the main window stays first if it was created first.
  // The list belongs to the backend, which must outlive these windows.
  ~TrackedWindow() override { std::erase(registry_, static_cast<HeadlessWindow*>(this)); }

 private:
  std::vector<HeadlessWindow*>& registry_;
};

// A window of a worker thread, which serves it in its own loop.
class HeadlessThreadWindow final : public ThreadWindow {
 public:
  Window& Get() override { return window_; }
  void Serve(std::chrono::milliseconds timeout) override { window_.RunFor(timeout); }

 private:
  HeadlessWindow window_;
};

}  // namespace

std::unique_ptr<Window> HeadlessBackend::CreateMainWindow() {
  return std::make_unique<TrackedWindow>(windows_, HeadlessWindow::Closing::kWhenServed);
}

std::unique_ptr<Window> HeadlessBackend::CreateChildWindow(Window&) {
  return std::make_unique<TrackedWindow>(windows_, HeadlessWindow::Closing::kAtOnce);
}

std::unique_ptr<ThreadWindow> HeadlessBackend::CreateThreadWindow() {
  return std::make_unique<HeadlessThreadWindow>();
}

int HeadlessBackend::RunUntilIdle() {
  int total = 0;
  for (;;) {
    int ran = 0;
    // Indexed, with the size read again each time, because a handler may create or destroy windows
    // and so change the list.
    for (std::size_t i = 0; i < windows_.size(); ++i)
      ran += windows_[i]->RunUntilIdle();
    // One window's handler may post to a window already passed, so only a full round that ran
    // nothing ends the loop.
    if (ran == 0) return total;
    total += ran;
  }
}

void HeadlessBackend::RunMessageLoop() {
  RunUntilIdle();
}

}  // namespace platform
