#include "practice/win32/port_file.h"

#include <windows.h>

#include <string>

#include "practice/win32/wire_text.h"

namespace velkor::practice {

std::wstring FileInFolder(const std::wstring& folder, const wchar_t* name) {
  std::wstring path = folder;
  // An empty folder gets no separator: the bare name then means the current directory, not the
  // root of the drive.
  if (!path.empty() && path.back() != L'\\' && path.back() != L'/') path += L'\\';
  return path + name;
}

bool ReplaceFileWith(const std::wstring& path, const std::string& text) {
  const std::wstring temporary = path + L".new";
  const HANDLE file = CreateFileW(temporary.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS,
                                  FILE_ATTRIBUTE_NORMAL, nullptr);
  if (file == INVALID_HANDLE_VALUE) return false;
  DWORD written = 0;
  const bool ok =
      WriteFile(file, text.data(), static_cast<DWORD>(text.size()), &written, nullptr) &&
      written == text.size();
  CloseHandle(file);
  return ok && MoveFileExW(temporary.c_str(), path.c_str(), MOVEFILE_REPLACE_EXISTING);
}

bool WritePortFile(const std::wstring& folder, std::uint16_t port) {
  return ReplaceFileWith(FileInFolder(folder, kPortFileName), std::to_string(port) + "\r\n");
}

std::optional<std::uint16_t> ReadPortFile(const std::wstring& folder) {
  const std::wstring path = FileInFolder(folder, kPortFileName);
  // Sharing everything, deletion too, keeps a reader from blocking RemovePortFile.
  const HANDLE file = CreateFileW(path.c_str(), GENERIC_READ,
                                  FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
                                  OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
  if (file == INVALID_HANDLE_VALUE) return std::nullopt;
  char text[32] = {};
  DWORD read = 0;
  const bool ok = ReadFile(file, text, sizeof text - 1, &read, nullptr);
  CloseHandle(file);
  if (!ok) return std::nullopt;
  std::string_view digits(text, read);
  while (!digits.empty() &&
         (digits.back() == '\n' || digits.back() == '\r' || digits.back() == ' '))
    digits.remove_suffix(1);
  const auto port = ParseInt32(digits);
  if (!port || *port <= 0 || *port > 65535) return std::nullopt;
  return static_cast<std::uint16_t>(*port);
}

void RemovePortFile(const std::wstring& folder) {
  DeleteFileW(FileInFolder(folder, kPortFileName).c_str());
}

std::wstring ModuleFolder(const void* address) {
  HMODULE module = nullptr;
  // With no address `module` stays null, which stands for the executable. The flag leaves the
  // module's reference count alone, so there is no handle to free.
  if (address != nullptr)
    GetModuleHandleExW(
        GET_MODULE_HANDLE_EX_FLAG_FROM_ADDRESS | GET_MODULE_HANDLE_EX_FLAG_UNCHANGED_REFCOUNT,
        static_cast<LPCWSTR>(address), &module);
  std::wstring path(MAX_PATH, L'\0');
  while (true) {
    const DWORD n = GetModuleFileNameW(module, path.data(), static_cast<DWORD>(path.size()));
    if (n == 0) return L".\\";
    // A result as long as the buffer means the path was cut, so the buffer doubles, 260 to 520 and
    // on, until the path fits with room to spare.
    if (n < path.size()) {
      path.resize(n);
      break;
    }
    path.resize(path.size() * 2);
  }
  // Keeps the last separator: C:\T\info.exe gives C:\T\.
  return path.substr(0, path.find_last_of(L"\\/") + 1);
}

}  // namespace velkor::practice
