#pragma once
// Text read from a file, from another process's memory or from the terminal's messages, without
// what surrounds it.

#include <string_view>

namespace velkor {

// `text` without the bytes 0 to 32 (NUL, control characters, blanks) and DEL at either end; the
// bytes inside are kept as they are. A view into `text`.
std::string_view TrimControls(std::string_view text);

}  // namespace velkor
