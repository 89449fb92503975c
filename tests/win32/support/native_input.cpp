/*
 * Input is sent straight to window procedures with SendMessageW, so its handlers have run when a
 * helper returns. Selecting takes two steps, changing the control and then notifying the owner.
 * The error box is instead polled for, and its OK is posted.
 */
#include "native_input.h"

#include <commctrl.h>

#include "platform/win32/message_box.h"
#include "platform/win32/wide_text.h"

namespace win32_test {

void ClickArrow(HWND arrows, bool up) {
  RECT client{};
  GetClientRect(arrows, &client);
  // With a client height of 40, up clicks at y = 10 and down at y = 30.
  const LPARAM at = MAKELPARAM(client.right / 2, up ? client.bottom / 4 : client.bottom * 3 / 4);
  SendMessageW(arrows, WM_LBUTTONDOWN, MK_LBUTTON, at);
  SendMessageW(arrows, WM_LBUTTONUP, 0, at);
}

void SelectTab(HWND owner, HWND tabs, int index) {
  SendMessageW(tabs, TCM_SETCURSEL, static_cast<WPARAM>(index), 0);
  // TCM_SETCURSEL sends no TCN_SELCHANGE itself, so the owner would miss the change.
  NMHDR header{tabs, static_cast<UINT_PTR>(GetDlgCtrlID(tabs)), static_cast<UINT>(TCN_SELCHANGE)};
  SendMessageW(owner, WM_NOTIFY, header.idFrom, reinterpret_cast<LPARAM>(&header));
}

void SelectComboItem(HWND owner, HWND combo, int index) {
  SendMessageW(combo, CB_SETCURSEL, static_cast<WPARAM>(index), 0);
  NotifyCommand(owner, combo, CBN_SELCHANGE);
}

void NotifyCommand(HWND owner, HWND control, WORD code) {
  SendMessageW(owner, WM_COMMAND, MAKEWPARAM(GetDlgCtrlID(control), code),
               reinterpret_cast<LPARAM>(control));
}

void PressEnter(HWND box) {
  SendMessageW(box, WM_KEYDOWN, VK_RETURN, 0);
  // A sent key skips TranslateMessage, which would otherwise produce this character.
  SendMessageW(box, WM_CHAR, L'\r', 0);
}

std::string DismissErrorBox() {
  const std::wstring title = platform::win32::ProgramTitle();
  for (int tries = 0; tries < 300; ++tries) {
    const HWND box = FindWindowW(L"#32770", title.c_str());
    if (box) {
      wchar_t text[256] = {};
      GetDlgItemTextW(box, 0xFFFF, text, 256);  // the message text of a message box
      // Text beyond 255 characters is cut off.
      PostMessageW(box, WM_COMMAND, IDOK, 0);
      return platform::win32::Narrow(text);
    }
    Sleep(10);
  }
  return "(no error box)";
}

}  // namespace win32_test
