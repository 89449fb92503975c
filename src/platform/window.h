#pragma once
// A window served by the window thread: its caption and place, the controls it shows, its
// timers, and a table of handlers for the messages posted to it.

#include <cstdint>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "platform/controls.h"

namespace platform {

// An opaque window identity as the system knows it (an HWND on Windows); 0 = none.
using WindowHandle = std::uintptr_t;

inline constexpr std::uint32_t kWmHotKey = 0x0312;
inline constexpr std::uint32_t kWmUser = 0x0400;

class Window {
 public:
  using Handler = std::function<void(std::uintptr_t wparam, std::intptr_t lparam)>;

  virtual ~Window() = default;
  Window() = default;
  Window(const Window&) = delete;
  Window& operator=(const Window&) = delete;

  // --- window thread only ---
  void SetHandler(std::uint32_t message, Handler handler) {
    handlers_[message] = std::move(handler);
  }
  // Whether a handler is set for `message`.
  bool Handles(std::uint32_t message) const { return handlers_.count(message) > 0; }
  // Runs the handler of `message`, if any. An exception that escapes it is shown in the
  // platform's error box and goes no further.
  void Dispatch(std::uint32_t message, std::uintptr_t wparam, std::intptr_t lparam);

  const std::string& Caption() const { return caption_; }
  void SetCaption(std::string caption);
  int Top() const { return top_; }
  int Left() const { return left_; }
  void SetPosition(int left, int top);
  int Width() const { return width_; }
  int Height() const { return height_; }
  void SetSize(int width, int height);

  // Registers controls and timers to be shown; the caller keeps them alive as long as the window.
  void AddControl(Control& control) { controls_.push_back(&control); }
  void AddTimer(Timer& timer) { timers_.push_back(&timer); }
  const std::vector<Control*>& Controls() const { return controls_; }
  const std::vector<Timer*>& Timers() const { return timers_; }

  // Creates the native peers of the registered controls and shows the window.
  virtual void Show() = 0;
  // Asks the window to close; the message loop ends once it has.
  virtual void Close() = 0;
  // From now on posts are dropped and synchronous calls return without running.
  virtual void BeginDestroy() = 0;

  // --- any thread ---
  // Queues `message` for the window thread; false when the window is gone or going.
  virtual bool Post(std::uint32_t message, std::uintptr_t wparam = 0, std::intptr_t lparam = 0) = 0;
  // Runs `fn` on the window thread and waits for it. Once the window is being destroyed it
  // returns false without running, so no thread is left waiting at shutdown.
  virtual bool Synchronize(const std::function<void()>& fn) = 0;
  virtual WindowHandle Handle() const = 0;

  // Shows an exception that escaped a handler in the platform's standard error box.
  virtual void ReportError(const std::string& text) = 0;

  // --- window thread only, while a handler runs ---
  // When the message being handled was posted, on the system's millisecond clock (the one
  // System::TickCount reads): for a hotkey, when its key went down.
  virtual std::uint32_t MessageTime() const { return 0; }

 protected:
  // Runs `fn`; an exception that escapes it is shown by ReportError and goes no further.
  void RunReportingErrors(const std::function<void()>& fn);

  // Told when the caption, place or size changes from code.
  virtual void FrameChanged() {}
  // For a backend whose user moved the window: takes the new place without telling FrameChanged.
  void PositionChangedBySystem(int left, int top) {
    left_ = left;
    top_ = top;
  }

 private:
  std::map<std::uint32_t, Handler> handlers_;
  std::vector<Control*> controls_;
  std::vector<Timer*> timers_;
  std::string caption_;
  int top_ = 0;
  int left_ = 0;
  int width_ = 0;
  int height_ = 0;
};

}  // namespace platform
