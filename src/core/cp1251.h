#pragma once
// Windows-1251, the code page of the terminal's memory and of a Russian Windows' ANSI texts.

#include <string>
#include <string_view>

namespace velkor {

// UTF-8 to Windows-1251; a character the code page lacks becomes '?'.
std::string Utf8ToCp1251(std::string_view utf8);

// Windows-1251 to UTF-8; the one unassigned byte (0x98) becomes U+FFFD.
std::string Cp1251ToUtf8(std::string_view bytes);

}  // namespace velkor
