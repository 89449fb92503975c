/*
 * Creates a bare native window for receiving messages, under the given parent or under
 * HWND_MESSAGE, and destroys it on Close.
 */
#include "platform/win32/child_window.h"

namespace platform::win32 {

ChildWindow::ChildWindow(HWND parent) {
  const wchar_t* window_class = WindowClass(L"VelkorMessageWindow", nullptr);
  if (parent) {
    CreateNative(window_class, WS_CHILD, 0, parent);
  } else {
    CreateNative(window_class, 0, 0, HWND_MESSAGE);
  }
}

void ChildWindow::Close() {
  BeginDestroy();
  DestroyNative();
}

}  // namespace platform::win32
