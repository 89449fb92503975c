#pragma once
// A file system path from a UTF-8 text, whatever the system's own narrow code page is.

#include <filesystem>
#include <string>
#include <string_view>

namespace velkor {

inline std::filesystem::path PathFromUtf8(std::string_view utf8) {
  return std::filesystem::path(
      std::u8string(reinterpret_cast<const char8_t*>(utf8.data()), utf8.size()));
}

}  // namespace velkor
