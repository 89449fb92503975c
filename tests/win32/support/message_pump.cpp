/*
 * Each round drains the calling thread's queue, tests the condition, then sleeps briefly, so
 * window procedures run inside the wait.
 */
#include "message_pump.h"

#include <algorithm>

#include "platform/win32/message_loop.h"
#include "platform/win32/wide_text.h"

namespace win32_test {

bool PumpUntil(const std::function<bool()>& done, std::chrono::milliseconds timeout) {
  const auto end = std::chrono::steady_clock::now() + timeout;
  for (;;) {
    MSG message{};
    while (PeekMessageW(&message, nullptr, 0, 0, PM_REMOVE)) {
      // A message consumed as focus movement must not also reach the control.
      if (platform::win32::MoveFocusOnTab(message)) continue;
      TranslateMessage(&message);
      DispatchMessageW(&message);
    }
    // Tested before the deadline, so even a zero timeout serves the queue once.
    if (done()) return true;
    const auto now = std::chrono::steady_clock::now();
    if (now >= end) return false;
    const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(end - now);
    // Sleeps at most 10 ms, so a condition that changes without a message is still noticed.
    MsgWaitForMultipleObjects(
        0, nullptr, FALSE, static_cast<DWORD>(std::min<long long>(left.count(), 10)), QS_ALLINPUT);
  }
}

void PumpFor(std::chrono::milliseconds duration) {
  PumpUntil([] { return false; }, duration);
}

std::string TextOf(HWND window) {
  return platform::win32::Narrow(platform::win32::WindowText(window));
}

}  // namespace win32_test
