#pragma once
// Conversions between the texts of the practice terminal (UTF-8 inside), the ANSI code page the
// trading library's callers use, and the wide texts of the Windows API.

#include <string>
#include <string_view>

namespace velkor::practice {

std::wstring Utf8ToWide(std::string_view utf8);
std::string WideToUtf8(std::wstring_view wide);
// The system's ANSI code page; a character it lacks becomes '?'.
std::string Utf8ToAnsi(std::string_view utf8);
std::string AnsiToUtf8(std::string_view ansi);
std::wstring AnsiToWide(std::string_view ansi);

}  // namespace velkor::practice
