/*
 * Fills a pattern's gaps from left to right in one pass over the pattern, so a "…" inside a detail
 * is not taken for a gap.
 */
#include "core/filled_text.h"

namespace velkor {

std::string Filled(std::string_view pattern, std::initializer_list<std::string_view> details) {
  constexpr std::string_view kGap = "…";
  std::string line;
  auto detail = details.begin();
  std::size_t from = 0;
  // Details beyond the last gap are dropped.
  for (std::size_t at = pattern.find(kGap); at != std::string_view::npos && detail != details.end();
       at = pattern.find(kGap, from), ++detail) {
    line.append(pattern.substr(from, at - from)).append(*detail);
    from = at + kGap.size();
  }
  line.append(pattern.substr(from));
  return line;
}

}  // namespace velkor
