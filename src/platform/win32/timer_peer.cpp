#include "platform/win32/timer_peer.h"

namespace platform::win32 {

TimerPeer::~TimerPeer() {
  if (running_) KillTimer(window_, id_);
}

void TimerPeer::Refresh() {
  if (timer_.Enabled() == running_) return;
  if (timer_.Enabled()) {
    running_ = SetTimer(window_, id_, static_cast<UINT>(timer_.Interval()), nullptr) != 0;
  } else {
    KillTimer(window_, id_);
    running_ = false;
  }
}

}  // namespace platform::win32
