// Column 17: the dword that points to the terminal's version text. Copies of the text lie about
// in a terminal's memory, and pointers to texts that begin like it; only the dword whose text
// reads as the version, as the version check reads it, is taken. Where several dwords point to
// the text itself, the one below every other table is taken once the lookups show the structure
// every known build shares, in which the version text's dword lies lowest.

#include <algorithm>
#include <cstdint>
#include <iterator>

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
  search.version_places = found;
  if (found.size() == 1) search.Set(kVersionTextAt, found.front(), ColumnFinding::kFound);
}

namespace {

// The distances inside the lookups' blocks in every known build: the column count, names and
// descriptors 16 and 4 bytes apart, the class list 1,220 bytes before the security hash table.
constexpr std::uint32_t kNamesAfterCount = 16;
constexpr std::uint32_t kDescriptorsAfterNames = 4;
constexpr std::uint32_t kHashAfterClasses = 1220;

bool KeepsTheKnownStructure(const Search& search) {
  for (const LayoutColumn column :
       {kColumnCountAt, kColumnNamesAt, kColumnDescriptorsAt, kClassPointersAt, kSecurityHashAt})
    if (!search.Has(column)) return false;
  const LayoutRow& row = search.proposal.layout.row;
  return row[kColumnNamesAt] - row[kColumnCountAt] == kNamesAfterCount &&
         row[kColumnDescriptorsAt] - row[kColumnNamesAt] == kDescriptorsAfterNames &&
         row[kSecurityHashAt] - row[kClassPointersAt] == kHashAfterClasses;
}

}  // namespace

void PlaceVersionText(Search& search) {
  if (search.Has(kVersionTextAt) || search.version_places.size() < 2) return;
  if (!KeepsTheKnownStructure(search)) return;
  std::uint32_t lowest = UINT32_MAX;
  for (const LayoutColumn column :
       {kClassCountAt, kClassPointersAt, kSecurityHashAt, kSecurityPointersAt, kColumnCountAt,
        kColumnNamesAt, kColumnDescriptorsAt, kValueRowsAt, kPositionCountAt, kPositionPointersAt,
        kBookFirstNodeAt}) {
    if (search.Has(column)) lowest = std::min(lowest, search.proposal.layout.row[column]);
  }
  std::vector<std::uint32_t> below;
  std::copy_if(search.version_places.begin(), search.version_places.end(),
               std::back_inserter(below), [&](std::uint32_t at) { return at < lowest; });
  if (below.size() == 1) search.Set(kVersionTextAt, below.front(), ColumnFinding::kPredicted);
}

}  // namespace velkor::finder
