#pragma once
// Text at the edge of the wide Windows API: UTF-8 inside the program, UTF-16 for the system,
// and the ANSI code page where a byte string is asked for.

#include <windows.h>

#include <string>

namespace platform::win32 {

std::wstring Widen(const std::string& utf8);
std::string Narrow(const std::wstring& wide);

// Between UTF-16 and the byte strings of `code_page`; a character the page lacks becomes '?'.
std::string WideToCodePage(const std::wstring& wide, UINT code_page);
std::wstring CodePageToWide(const std::string& bytes, UINT code_page);

// The window's text as the system holds it.
std::wstring WindowText(HWND window);

}  // namespace platform::win32
