/*
 * Converts text by way of UTF-16, the form the Windows calls work with: UTF-8 and ANSI are never
 * converted directly into each other, but in two steps.
 */
#include "practice/win32/text_codes.h"

#include <windows.h>

namespace velkor::practice {
namespace {

// The first call measures and the second fills a string of exactly that size. The length is passed
// explicitly, so no terminating zero is counted. Empty input returns early because the API rejects
// a length of 0; a failed measurement gives an empty string.
std::wstring ToWide(unsigned code_page, std::string_view text) {
  if (text.empty()) return {};
  const int size = static_cast<int>(text.size());
  const int n = MultiByteToWideChar(code_page, 0, text.data(), size, nullptr, 0);
  std::wstring out(static_cast<std::size_t>(n > 0 ? n : 0), L'\0');
  if (n > 0) MultiByteToWideChar(code_page, 0, text.data(), size, out.data(), n);
  return out;
}

std::string FromWide(unsigned code_page, std::wstring_view text) {
  if (text.empty()) return {};
  const int size = static_cast<int>(text.size());
  const int n = WideCharToMultiByte(code_page, 0, text.data(), size, nullptr, 0, nullptr, nullptr);
  std::string out(static_cast<std::size_t>(n > 0 ? n : 0), '\0');
  if (n > 0) WideCharToMultiByte(code_page, 0, text.data(), size, out.data(), n, nullptr, nullptr);
  return out;
}

}  // namespace

std::wstring Utf8ToWide(std::string_view utf8) {
  return ToWide(CP_UTF8, utf8);
}
std::string WideToUtf8(std::wstring_view wide) {
  return FromWide(CP_UTF8, wide);
}
std::string Utf8ToAnsi(std::string_view utf8) {
  return FromWide(CP_ACP, Utf8ToWide(utf8));
}
std::string AnsiToUtf8(std::string_view ansi) {
  return WideToUtf8(ToWide(CP_ACP, ansi));
}
std::wstring AnsiToWide(std::string_view ansi) {
  return ToWide(CP_ACP, ansi);
}

}  // namespace velkor::practice
