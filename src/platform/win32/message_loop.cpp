/*
 * Pumps the window thread's messages until WM_QUIT, taking the Tab key out before translation so
 * that a main window moves its focus as a dialog does.
 */
#include "platform/win32/message_loop.h"

#include "platform/win32/main_window.h"

namespace platform::win32 {

bool MoveFocusOnTab(const MSG& message) {
  if (message.message != WM_KEYDOWN || message.wParam != VK_TAB) return false;
  const HWND root = GetAncestor(message.hwnd, GA_ROOT);
  if (!root || root == message.hwnd || !IsMainWindow(root)) return false;
  const bool back = GetKeyState(VK_SHIFT) < 0;
  const HWND next = GetNextDlgTabItem(root, GetFocus(), back);
  if (!next) return false;
  SetFocus(next);
  wchar_t window_class[16] = {};
  GetClassNameW(next, window_class, 16);
  // SetFocus alone leaves an edit's selection as it was; 0 to -1 selects the whole text.
  if (lstrcmpiW(window_class, L"Edit") == 0) SendMessageW(next, EM_SETSEL, 0, -1);
  return true;
}

void RunMessageLoop() {
  // WM_QUIT comes from the last window's destruction, so with none open GetMessageW could wait
  // forever.
  if (OpenMainWindows() == 0) return;
  MSG message{};
  while (GetMessageW(&message, nullptr, 0, 0) > 0) {
    if (MoveFocusOnTab(message)) continue;
    TranslateMessage(&message);
    DispatchMessageW(&message);
  }
}

}  // namespace platform::win32
