#pragma once
// Text for whoever started the program from a command line: its redirected standard output, or
// the console of the command line that started it. A program started otherwise writes nothing.
// Declared without <windows.h>.

#include <string>

namespace platform::win32 {

// Writes `utf8` as it is to a redirected standard output, or as text to the parent's console.
void WriteToCaller(const std::string& utf8);

}  // namespace platform::win32
