#pragma once
// A text file's bytes as its lines.

#include <string>
#include <vector>

namespace velkor {

// LF ends a line and a CR just before it belongs to the line end; a lone CR stays inside its
// line. A last line without an LF is a line too; nothing after the last LF is no line.
std::vector<std::string> SplitLines(const std::string& bytes);

}  // namespace velkor
