#pragma once
// A timer's native side: a system timer on the window while the timer is enabled.

#include <windows.h>

#include "platform/controls.h"

namespace platform::win32 {

class TimerPeer final : public ControlPeer {
 public:
  TimerPeer(HWND window, UINT_PTR id, Timer& timer) : window_(window), id_(id), timer_(timer) {}
  ~TimerPeer() override;
  TimerPeer(const TimerPeer&) = delete;
  TimerPeer& operator=(const TimerPeer&) = delete;

  void Refresh() override;
  Timer& Model() const { return timer_; }

 private:
  HWND window_;
  UINT_PTR id_;
  Timer& timer_;
  bool running_ = false;
};

}  // namespace platform::win32
