/*
 * Wraps the system's modal message box for UTF-8 text, titling both the plain and the confirming
 * box with the running executable's name.
 */
#include "platform/win32/message_box.h"

#include "platform/win32/executable_path.h"
#include "platform/win32/wide_text.h"

namespace platform::win32 {

std::wstring ProgramTitle() {
  std::wstring name = ExecutablePath();
  // Without a separator find_last_of gives npos, and npos + 1 wraps to 0, so the whole name is
  // kept.
  name = name.substr(name.find_last_of(L"\\/") + 1);
  const auto dot = name.find_last_of(L'.');
  return dot == std::wstring::npos ? name : name.substr(0, dot);
}

void ShowMessageBox(HWND owner, const std::string& text, UINT icon) {
  MessageBoxW(owner, Widen(text).c_str(), ProgramTitle().c_str(), MB_OK | icon);
}

bool ConfirmBox(HWND owner, const std::string& text) {
  // Esc gives IDCANCEL and a failed call gives 0; both count as a refusal.
  return MessageBoxW(owner, Widen(text).c_str(), ProgramTitle().c_str(),
                     MB_OKCANCEL | MB_ICONWARNING | MB_DEFBUTTON2) == IDOK;
}

}  // namespace platform::win32
