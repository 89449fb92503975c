#pragma once
// A window with no screen behind it, for native tests. Its window thread is the thread that
// created it: the test runs the queue (RunUntilIdle) and moves time on (AdvanceTime).

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <deque>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "platform/window.h"

namespace platform {

class HeadlessWindow : public Window {
 public:
  // How Close takes effect: a main window closes once what was posted before is served, as the
  // system's close message does; a window that only receives messages goes at once.
  enum class Closing { kAtOnce, kWhenServed };

  explicit HeadlessWindow(Closing closing = Closing::kAtOnce);
  ~HeadlessWindow() override;

  void Show() override { shown_ = true; }
  // Once closed, the window is being destroyed: posts fail and waiting callers are let go.
  void Close() override;
  void BeginDestroy() override;
  bool Post(std::uint32_t message, std::uintptr_t wparam = 0, std::intptr_t lparam = 0) override;
  bool Synchronize(const std::function<void()>& fn) override;
  WindowHandle Handle() const override { return handle_; }
  void ReportError(const std::string& text) override { errors.push_back(text); }
  // The window's clock when the message was posted, in milliseconds.
  std::uint32_t MessageTime() const override { return message_time_; }

  // Runs queued messages and synchronous calls until none is left; returns how many ran.
  int RunUntilIdle();
  // Waits up to `timeout` for something to arrive, then runs the queue until idle.
  int RunFor(std::chrono::milliseconds timeout);
  // Moves the clock on, firing the enabled timers that fall due, each in its own turn.
  void AdvanceTime(std::chrono::milliseconds elapsed);

  bool Shown() const { return shown_; }
  bool Closed() const { return closed_; }
  std::size_t Pending() const;

  std::vector<std::string> errors;

 private:
  struct Item {
    std::uint32_t message = 0;
    std::uintptr_t wparam = 0;
    std::intptr_t lparam = 0;
    std::uint32_t time = 0;
    std::function<void()> call;  // set for a synchronous call
    std::shared_ptr<struct SyncState> sync;
    bool close = false;
  };
  bool RunOne();

  const WindowHandle handle_;
  const Closing closing_;
  const std::thread::id owner_;
  mutable std::mutex mutex_;
  std::condition_variable arrived_;
  std::deque<Item> queue_;
  bool destroying_ = false;
  bool shown_ = false;
  std::atomic<bool> closed_{false};
  std::chrono::milliseconds now_{0};
  std::atomic<std::uint32_t> clock_ms_{0};  // now_, for posts from any thread
  std::uint32_t message_time_ = 0;
  std::vector<std::chrono::milliseconds> timer_due_;
};

}  // namespace platform
