#include "platform/win32/console_output.h"

#include <windows.h>

#include "platform/win32/wide_text.h"

namespace platform::win32 {

void WriteToCaller(const std::string& utf8) {
  HANDLE out = GetStdHandle(STD_OUTPUT_HANDLE);
  DWORD mode = 0;
  if (out != nullptr && out != INVALID_HANDLE_VALUE && GetConsoleMode(out, &mode) == FALSE) {
    // A file or a pipe: the bytes as they are.
    DWORD written = 0;
    WriteFile(out, utf8.data(), static_cast<DWORD>(utf8.size()), &written, nullptr);
    return;
  }
  const std::wstring text = Widen(utf8);
  DWORD written = 0;
  if (out != nullptr && out != INVALID_HANDLE_VALUE) {
    WriteConsoleW(out, text.data(), static_cast<DWORD>(text.size()), &written, nullptr);
    return;
  }
  // A window program has no console of its own; the command line's is borrowed.
  if (AttachConsole(ATTACH_PARENT_PROCESS) == FALSE) return;
  const HANDLE console =
      CreateFileW(L"CONOUT$", GENERIC_WRITE, FILE_SHARE_WRITE, nullptr, OPEN_EXISTING, 0, nullptr);
  if (console == INVALID_HANDLE_VALUE) return;
  WriteConsoleW(console, text.data(), static_cast<DWORD>(text.size()), &written, nullptr);
  CloseHandle(console);
}

}  // namespace platform::win32
