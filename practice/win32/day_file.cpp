/*
 * Stores the text of the day in the terminal's folder through ReplaceFileWith and reads it back
 * whole or not at all.
 */
#include "practice/win32/day_file.h"

#include <windows.h>

#include "practice/win32/port_file.h"

namespace velkor::practice {
namespace {

// A day of 100,000 orders and trades takes some 10 MiB; no day file is bigger than this.
constexpr DWORD kLargestDayFile = 256u << 20;

}  // namespace

bool WriteDayFile(const std::wstring& folder, const std::string& text) {
  return ReplaceFileWith(FileInFolder(folder, kDayFileName), text);
}

std::optional<std::string> ReadDayFile(const std::wstring& folder) {
  const std::wstring path = FileInFolder(folder, kDayFileName);
  const HANDLE file = CreateFileW(path.c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr,
                                  OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
  if (file == INVALID_HANDLE_VALUE) return std::nullopt;
  LARGE_INTEGER size{};
  std::optional<std::string> text;
  // Checked before the buffer is allocated; the bound also keeps the size within the DWORD that
  // ReadFile takes.
  if (GetFileSizeEx(file, &size) && size.QuadPart >= 0 && size.QuadPart <= kLargestDayFile) {
    std::string bytes(static_cast<std::size_t>(size.QuadPart), '\0');
    DWORD read = 0;
    // A short read counts as a failure, while an empty file gives an empty text rather than
    // nothing.
    if (ReadFile(file, bytes.data(), static_cast<DWORD>(bytes.size()), &read, nullptr) &&
        read == bytes.size())
      text = std::move(bytes);
  }
  CloseHandle(file);
  return text;
}

}  // namespace velkor::practice
