/*
 * Turns one scan of a process's data sections into a proposed layout row, then checks that row.
 * The Search constructor sorts the aligned dwords into possible pointers and small counts;
 * FindLayout then runs the searches in a fixed order, all of them sharing one proposal. Located
 * and TakenSpans read that proposal back, which is how DwordsEqualTo stops offering addresses
 * already placed. Verify comes last and puts a reason for refusal in proposal.problem.
 */
#include "layouts/finder/layout_finder.h"

#include <algorithm>
#include <cstring>
#include <unordered_map>

#include "core/cp1251.h"
#include "layouts/finder/executable_sections.h"
#include "layouts/finder/finder_search.h"
#include "layouts/finder/surveyed_memory.h"
#include "layouts/layout_check.h"
#include "reader/lookups.h"
#include "reader/terminal_records.h"

namespace velkor {
namespace finder {

Search::Search(const SurveyedMemory& memory, const FinderInput& input, LayoutProposal& proposal)
    : memory(memory), input(input), proposal(proposal), class_code(Utf8ToCp1251(input.class_code)) {
  for (const AddressSpan& span : memory.Sections()) {
    for (std::uint64_t at = span.begin; at + 4 <= span.end; at += 4) {
      const std::uint32_t value = memory.SectionDword(static_cast<std::uint32_t>(at));
      // A dword is kept as a pointer only when it is non-zero, 4-aligned and lands in readable
      // memory; 0x401, for one, is dropped without asking the map.
      if (value != 0 && value % 4 == 0 && memory.Readable(value))
        pointers.push_back({static_cast<std::uint32_t>(at), value});
      // Zero and values above kMostCount are not indexed, so DwordsEqualTo finds nothing for them,
      // however often they occur.
      if (value != 0 && value <= kMostCount)
        counts[value].push_back(static_cast<std::uint32_t>(at));
    }
  }
  for (const std::string& code : input.contracts)
    contracts.push_back(Contract{Utf8ToCp1251(code), {}, {}, 0, 0, {}, {}});
}

void Search::Set(LayoutColumn column, std::uint32_t value, ColumnFinding finding) {
  proposal.layout.row[column] = value;
  proposal.findings[column] = finding;
}

bool Search::Located(std::uint32_t address) const {
  for (std::size_t c = 0; c < kLayoutColumns; ++c) {
    const auto column = static_cast<LayoutColumn>(c);
    // Comparing an address with a record offset would mean nothing, so the class offset and the
    // columns from kTradeDirectionOffset on are passed over.
    if (Has(column) && proposal.layout.row[c] == address && c != kSecurityClassOffset &&
        c < kTradeDirectionOffset)
      return true;
  }
  return false;
}

// Addresses come in as 64 bits so that a pointer plus an offset that passes 4 GiB gives nothing
// here, instead of being cut to a low address by the cast.
std::optional<std::uint32_t> Search::U32(std::uint64_t address) const {
  std::uint32_t value = 0;
  if (address >= (std::uint64_t{1} << 32) ||
      !memory.Read(static_cast<std::uint32_t>(address), &value, 4))
    return std::nullopt;
  return value;
}

std::optional<std::int32_t> Search::I32(std::uint64_t address) const {
  const auto value = U32(address);
  if (!value) return std::nullopt;
  return static_cast<std::int32_t>(*value);
}

std::optional<std::uint16_t> Search::U16(std::uint64_t address) const {
  std::uint16_t value = 0;
  if (address >= (std::uint64_t{1} << 32) ||
      !memory.Read(static_cast<std::uint32_t>(address), &value, 2))
    return std::nullopt;
  return value;
}

std::optional<double> Search::F64(std::uint64_t address) const {
  double value = 0;
  if (address >= (std::uint64_t{1} << 32) ||
      !memory.Read(static_cast<std::uint32_t>(address), &value, 8))
    return std::nullopt;
  return value;
}

std::optional<std::uint32_t> Search::Pointer(std::uint64_t address) const {
  const auto value = U32(address);
  // Readable checks four bytes by default, so a longer record at the target can still fail to
  // read.
  if (!value || *value == 0 || !memory.Readable(*value)) return std::nullopt;
  return value;
}

std::optional<std::string> Search::Text(std::uint64_t address, int bytes, int length) const {
  // The whole field must be readable, even when the text in it is short. It is then cut to
  // `length` and at the first NUL, so A, B, NUL, C gives "AB". Without a NUL, find returns npos
  // and min keeps the size.
  std::string text(static_cast<std::size_t>(bytes), '\0');
  if (address >= (std::uint64_t{1} << 32) ||
      !memory.Read(static_cast<std::uint32_t>(address), text.data(), text.size()))
    return std::nullopt;
  text.resize(static_cast<std::size_t>(std::min(bytes, length)));
  text.resize(std::min(text.size(), text.find('\0')));
  return text;
}

std::vector<std::uint32_t> Search::DwordsEqualTo(std::uint32_t value,
                                                 const std::vector<AddressSpan>& skip) const {
  std::vector<std::uint32_t> found;
  const auto holding = counts.find(value);
  if (holding == counts.end()) return found;
  for (const std::uint32_t address : holding->second) {
    if (Located(address)) continue;
    if (std::any_of(skip.begin(), skip.end(),
                    [&](const AddressSpan& s) { return s.Contains(address, 4); }))
      continue;
    found.push_back(address);
  }
  return found;
}

std::vector<AddressSpan> Search::TakenSpans() const {
  using namespace records;
  std::vector<AddressSpan> taken;
  const LayoutRow& r = proposal.layout.row;
  if (Has(kSecurityHashAt)) {
    taken.push_back({r[kSecurityHashAt] - kBucketEntriesBeforeCount,
                     r[kSecurityHashAt] + kBucketBytes * kSecurityBuckets});
  }
  // Without a class count the array's length is unknown, so no span is given for it.
  if (Has(kClassPointersAt) && class_count > 0)
    taken.push_back({r[kClassPointersAt], r[kClassPointersAt] + 4 * class_count});
  if (Has(kColumnDescriptorsAt) && class_count > 0)
    taken.push_back({r[kColumnDescriptorsAt], r[kColumnDescriptorsAt] + 4 * class_count});
  return taken;
}

std::vector<bool> PartsOfOthers(const std::vector<std::vector<std::uint32_t>>& lists) {
  // Only lists that hold a list's first element can hold all of it.
  std::unordered_map<std::uint32_t, std::vector<std::size_t>> holding;
  for (std::size_t i = 0; i < lists.size(); ++i)
    for (const std::uint32_t element : lists[i])
      holding[element].push_back(i);
  std::vector<std::vector<std::uint32_t>> sorted(lists.size());
  // Sorts a list at its first use and keeps the copy; a differing size means it is not sorted yet.
  // `sorted` has its full size beforehand, so a reference returned earlier stays valid while
  // another list is sorted.
  const auto sorted_list = [&](std::size_t i) -> const std::vector<std::uint32_t>& {
    if (sorted[i].size() != lists[i].size()) {
      sorted[i] = lists[i];
      std::sort(sorted[i].begin(), sorted[i].end());
    }
    return sorted[i];
  };
  std::vector<bool> parts(lists.size(), false);
  for (std::size_t i = 0; i < lists.size(); ++i) {
    if (lists[i].empty()) continue;
    for (const std::size_t other : holding[lists[i].front()]) {
      // Only a strictly larger list can absorb this one, so two equal lists both stay unmarked.
      // With {7, 3} and {3, 5, 7}, element 7 leads to the second list, which includes {3, 7}, so
      // the first is marked.
      if (other == i || lists[other].size() <= lists[i].size()) continue;
      const auto& larger = sorted_list(other);
      const auto& own = sorted_list(i);
      if (std::includes(larger.begin(), larger.end(), own.begin(), own.end())) {
        parts[i] = true;
        break;
      }
    }
  }
  return parts;
}

}  // namespace finder

namespace {

// The columns without which nothing can be read with the layout.
constexpr LayoutColumn kRequired[] = {
    kClassCountAt,  kClassPointersAt,     kSecurityHashAt, kSecurityPointersAt,  kColumnCountAt,
    kColumnNamesAt, kColumnDescriptorsAt, kValueRowsAt,    kSecurityClassOffset, kVersionTextAt};

void Verify(const SurveyedMemory& memory, const FinderInput& input, LayoutProposal& proposal) {
  std::string missing;
  for (const LayoutColumn column : kRequired) {
    // A predicted column passes here. Missing ones are listed by number, and the check below is
    // then skipped, as it would read through columns left at 0.
    if (proposal.findings[column] == ColumnFinding::kNotFound)
      missing += (missing.empty() ? "" : ", ") + std::to_string(column);
  }
  if (!missing.empty()) {
    proposal.problem = "не найдены столбцы " + missing;
    return;
  }
  // The row as a whole reads what the searches read, by the readers the program trades with.
  const LayoutCheck check = CheckLayout(
      &memory, proposal.layout,
      {input.class_code, input.contracts.empty() ? "" : input.contracts.front(), input.account});
  if (!check.passed) proposal.problem = "найденная раскладка не прошла проверку: " + check.failed;
}

}  // namespace

LayoutProposal FindLayout(const platform::ProcessMemory& process, const FinderInput& input) {
  LayoutProposal proposal;
  proposal.findings.fill(ColumnFinding::kNotFound);
  for (const LayoutColumn unused : {kUnfollowedColumn2, kUnfollowedColumn18})
    proposal.findings[unused] = ColumnFinding::kUnused;
  proposal.findings[23] = ColumnFinding::kUnused;
  proposal.findings[24] = ColumnFinding::kUnused;
  const DataSections sections = FindDataSections(process, input.image_base);
  if (!sections.error.empty()) {
    proposal.problem = sections.error;
    return proposal;
  }
  if (input.contracts.empty()) {
    proposal.problem = "не выбран инструмент";
    return proposal;
  }
  const SurveyedMemory memory(process, sections.spans);
  finder::Search search(memory, input, proposal);
  // Each search can add columns that Located and TakenSpans consult, so moving one may change
  // which dwords the others can still pick.
  finder::FindVersionText(search);
  finder::FindSecurities(search);
  finder::FindBook(search);
  finder::FindQuoteTable(search);
  finder::PlaceVersionText(search);
  finder::FindPositions(search);
  finder::FindTradesAndOrders(search);
  Verify(memory, input, proposal);
  // Taken after Verify, so that calls made by the final check are counted too.
  proposal.calls = memory.Calls();
  return proposal;
}

}  // namespace velkor
