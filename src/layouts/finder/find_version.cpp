// Column 17: the dword that points to the terminal's version text. Copies of the text lie about
// in a terminal's memory, and pointers to texts that begin like it; only the dword whose text
// reads as the version, as the version check reads it, is taken.

#include "core/cp1251.h"
#include "layouts/finder/finder_search.h"
#include "reader/terminal_discovery.h"
#include "reader/terminal_records.h"

namespace velkor::finder {

void FindVersionText(Search& search) {
  const std::string wanted = Utf8ToCp1251(search.input.version_text);
  std::vector<std::uint32_t> found;
  for (const AddressSpan& span : search.memory.Sections()) {
    for (std::uint64_t at = span.begin; at + 4 <= span.end; at += 4) {
      // A text need not lie at a dword boundary, so every value is followed here.
      const std::uint32_t text_at = search.memory.SectionDword(static_cast<std::uint32_t>(at));
      if (text_at == 0 || !search.memory.Readable(text_at, records::kVersionTextBytes)) continue;
      std::string text(records::kVersionTextBytes, '\0');
      if (!search.memory.Read(text_at, text.data(), text.size())) continue;
      if (TrimControls(text) == wanted) found.push_back(static_cast<std::uint32_t>(at));
    }
  }
  if (found.size() == 1) search.Set(kVersionTextAt, found.front(), ColumnFinding::kFound);
}

}  // namespace velkor::finder
