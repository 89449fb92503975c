#include "platform/win32/thread_message_window.h"

namespace platform::win32 {

void ThreadMessageWindow::Serve(std::chrono::milliseconds timeout) {
  // Wakes for anything posted to the thread, already waiting or arriving within the time.
  MsgWaitForMultipleObjectsEx(0, nullptr, static_cast<DWORD>(timeout.count()), QS_ALLINPUT,
                              MWMO_INPUTAVAILABLE);
  MSG message{};
  while (PeekMessageW(&message, nullptr, 0, 0, PM_REMOVE)) {
    if (message.message == WM_QUIT) continue;
    DispatchMessageW(&message);
  }
}

}  // namespace platform::win32
