#pragma once
// Text read from a file or from another process's memory, without what surrounds it.

#include <string>
#include <string_view>

namespace velkor {

// `text` without the bytes 0 to 32 (NUL, control characters, blanks) and DEL at either end; the
// bytes inside are kept as they are.
std::string TrimControls(std::string_view text);

}  // namespace velkor
