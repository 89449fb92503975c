/*
 * Cuts a byte string into lines in one forward pass, so "a\r\n\nb" gives "a", "" and "b".
 */
#include "core/text_lines.h"

namespace velkor {

std::vector<std::string> SplitLines(const std::string& bytes) {
  std::vector<std::string> lines;
  std::size_t start = 0;
  while (start < bytes.size()) {
    std::size_t end = bytes.find('\n', start);
    const bool last = end == std::string::npos;
    if (last) end = bytes.size();
    std::string line = bytes.substr(start, end - start);
    // An unterminated last line keeps its trailing CR.
    if (!last && !line.empty() && line.back() == '\r') line.pop_back();
    lines.push_back(std::move(line));
    start = end + 1;
  }
  return lines;
}

}  // namespace velkor
