#pragma once
// What the finder's searches share: the surveyed memory, the data sections' pointers, what has
// been learnt so far (the contracts' indexes and records, the class index, the quotes), and the
// proposal being filled. Each search fills its columns and what the later ones build on.

#include <cstdint>
#include <optional>
#include <set>
#include <string>
#include <unordered_map>
#include <vector>

#include "layouts/finder/layout_finder.h"
#include "layouts/finder/surveyed_memory.h"
#include "layouts/market_sense.h"
#include "reader/quote_readers.h"

namespace velkor::finder {

// A dword of the data sections whose value points into readable memory.
struct StaticPointer {
  std::uint32_t at;
  std::uint32_t value;
};

// One of the program's contracts, as far as the searches have found it.
struct Contract {
  std::string code;                    // Windows-1251
  std::vector<std::uint32_t> entries;  // security indexes in its hash bucket
  std::optional<std::uint32_t> index;  // its security index
  std::uint32_t record = 0;            // its security record
  std::int32_t step = 0;
  std::optional<BookQuotes> quotes;  // from the current-parameters table
  std::optional<BookQuotes> book;    // from its order book, when the terminal shows one
};

// The largest number of records a table is taken to hold.
inline constexpr std::uint32_t kMostCount = 10'000'000;

struct Search {
  Search(const SurveyedMemory& memory, const FinderInput& input, LayoutProposal& proposal);

  const SurveyedMemory& memory;
  const FinderInput& input;
  LayoutProposal& proposal;
  std::vector<StaticPointer> pointers;
  // Where the data sections hold each value small enough to be a count.
  std::unordered_map<std::uint32_t, std::vector<std::uint32_t>> counts;
  std::vector<Contract> contracts;  // the input's, in its order
  std::string class_code;           // Windows-1251
  std::optional<std::uint32_t> class_index;
  std::uint32_t class_count = 0;
  std::vector<std::uint32_t> version_places;  // the dwords that point to the version text
  std::uint32_t security_array = 0;           // [c4]
  std::vector<std::uint32_t> sample;          // security indexes from the hash table, for checks
  // The current-parameters table as found: [c8], and the bid's and offer's type and slot.
  struct QuoteColumn {
    bool doubles = false;
    std::int16_t slot = 0;
  };
  std::uint32_t value_rows = 0;
  QuoteColumn bid_column;
  QuoteColumn offer_column;
  // Records found to belong to a table: no other table holds them.
  std::set<std::uint32_t> claimed;

  // A security's bid and offer in the current-parameters table, when it was found and they
  // look like a market on the security's own step.
  std::optional<BookQuotes> TableQuotes(std::uint32_t security_index) const;
  // The price step in a security's record.
  std::optional<std::int32_t> StepOf(std::uint32_t security_index) const;

  LayoutRow& row() { return proposal.layout.row; }
  void Set(LayoutColumn column, std::uint32_t value, ColumnFinding finding);
  // Whether `address` is a column found already.
  bool Located(std::uint32_t address) const;
  bool Has(LayoutColumn column) const {
    return proposal.findings[column] == ColumnFinding::kFound ||
           proposal.findings[column] == ColumnFinding::kPredicted;
  }

  // Typed reads through the surveyed memory.
  std::optional<std::uint32_t> U32(std::uint64_t address) const;
  std::optional<std::int32_t> I32(std::uint64_t address) const;
  std::optional<std::uint16_t> U16(std::uint64_t address) const;
  std::optional<double> F64(std::uint64_t address) const;
  // A pointer read at `address` that leads into readable memory.
  std::optional<std::uint32_t> Pointer(std::uint64_t address) const;
  // The text of `bytes` bytes at `address` up to its first NUL among the first `length`.
  std::optional<std::string> Text(std::uint64_t address, int bytes, int length) const;

  // The data sections' addresses holding exactly `value` (a count: 1 to kMostCount), outside
  // `skip` and the columns found.
  std::vector<std::uint32_t> DwordsEqualTo(std::uint32_t value,
                                           const std::vector<AddressSpan>& skip) const;
  // The spans of the data sections the found tables take (the hash table, fixed arrays).
  std::vector<AddressSpan> TakenSpans() const;
};

// For each of `lists`, whether its elements are all elements of a longer one: a pointer into the
// middle of an array, or into old copies of it left behind when it grew, leads to such a list,
// which is part of the whole array and no list of its own. Lists hold each element once.
std::vector<bool> PartsOfOthers(const std::vector<std::vector<std::uint32_t>>& lists);

// The one candidate; else the candidate that is also the prediction; else nothing.
template <typename T>
struct Pick {
  std::optional<T> value;
  ColumnFinding finding = ColumnFinding::kNotFound;
};

template <typename T, typename Same>
Pick<T> PickOne(const std::vector<T>& candidates, const std::vector<T>& predictions, Same same) {
  if (candidates.size() == 1) return {candidates.front(), ColumnFinding::kFound};
  std::optional<T> chosen;
  for (const T& candidate : candidates) {
    for (const T& predicted : predictions) {
      if (!same(candidate, predicted)) continue;
      if (chosen && !same(*chosen, candidate)) return {};  // two predictions fit: no telling
      chosen = candidate;
    }
  }
  if (chosen) return {chosen, ColumnFinding::kPredicted};
  return {};
}

// The searches, in the order the finder runs them.
void FindVersionText(Search& search);
// Column 17 among several places, once the lookups are found.
void PlaceVersionText(Search& search);
void FindSecurities(Search& search);       // columns 3, 4, 16, 1, 0
void FindBook(Search& search);             // column 13
void FindQuoteTable(Search& search);       // columns 5 to 8
void FindPositions(Search& search);        // columns 9 and 10
void FindTradesAndOrders(Search& search);  // columns 11, 12, 14, 15, 19 to 22, and the walk

}  // namespace velkor::finder
