/*
 * Reads the four version numbers from the running executable's own version resource and turns such
 * numbers into dotted text. Each lookup that fails ends in an empty optional, so a caller gets
 * four numbers or none.
 */
#include "practice/win32/own_version.h"

#include <windows.h>

#include <vector>

namespace velkor::practice {

std::optional<platform::FileVersion> OwnFileVersion() {
  wchar_t path[MAX_PATH * 4] = {};
  if (GetModuleFileNameW(nullptr, path, MAX_PATH * 4) == 0) return std::nullopt;
  DWORD ignored = 0;
  const DWORD size = GetFileVersionInfoSizeW(path, &ignored);
  if (size == 0) return std::nullopt;
  std::vector<unsigned char> data(size);
  if (!GetFileVersionInfoW(path, 0, size, data.data())) return std::nullopt;
  // `info` will point into `data`, not at a copy, so the numbers are taken out before the buffer
  // goes.
  VS_FIXEDFILEINFO* info = nullptr;
  UINT length = 0;
  if (!VerQueryValueW(data.data(), L"\\", reinterpret_cast<void**>(&info), &length) ||
      info == nullptr || length < sizeof(VS_FIXEDFILEINFO))
    return std::nullopt;
  // Each 32-bit word packs two numbers: 0x00080005 in dwFileVersionMS gives major 8 and minor 5.
  return platform::FileVersion{HIWORD(info->dwFileVersionMS), LOWORD(info->dwFileVersionMS),
                               HIWORD(info->dwFileVersionLS), LOWORD(info->dwFileVersionLS)};
}

std::string VersionText(const platform::FileVersion& v) {
  return std::to_string(v.major) + "." + std::to_string(v.minor) + "." + std::to_string(v.release) +
         "." + std::to_string(v.build);
}

}  // namespace velkor::practice
