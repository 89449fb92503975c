// The current-parameters table: its number of columns (column 5), its column names (6), the
// per-class arrays of column descriptors (7) and the value rows of the securities (8).
//
// A name array is one whose records read as names and hold "bid" and "offer"; the descriptor
// roots are a fixed array with one descriptor array per class, in which every name has a
// descriptor of its own; the value rows an array that gives every security a row of its own.
// They are taken only together: the names' positions, through the class's descriptors, must
// give every contract found a bid and an offer that look like a market, and like its book where
// the terminal shows one. A name array with no descriptors behind it gives nothing, and neither
// do look-alike arrays.

#include <algorithm>
#include <cmath>
#include <limits>
#include <set>

#include "layouts/finder/finder_search.h"
#include "layouts/market_sense.h"
#include "reader/terminal_records.h"

namespace velkor::finder {
namespace {

using namespace records;

constexpr std::uint32_t kMostColumns = 4096;
constexpr std::int16_t kMostSlot = 4096;
// Where the printed rows put these columns from the names.
constexpr std::uint32_t kCountBeforeNames = 16;      // c6 - c5
constexpr std::uint32_t kDescriptorsAfterNames = 4;  // c7 - c6

struct NameList {
  std::uint32_t at;  // column 6
  std::uint32_t array;
  std::vector<std::string> names;  // as far as the records read as names
};

std::optional<std::string> NameAt(const Search& search, std::uint64_t entry_at) {
  const auto record = search.Pointer(entry_at);
  if (!record) return std::nullopt;
  const auto name = search.Text(*record, kColumnNameBytes, kColumnNameBytes);
  if (!name || !CodeLike(*name, kColumnNameBytes - 1)) return std::nullopt;
  return name;
}

std::vector<NameList> NameLists(const Search& search) {
  std::vector<NameList> lists;
  std::vector<std::vector<std::uint32_t>> records;
  for (const StaticPointer& pointer : search.pointers) {
    NameList list{pointer.at, pointer.value, {}};
    std::vector<std::uint32_t> of_list;
    std::set<std::uint32_t> seen;
    bool bid = false;
    bool offer = false;
    while (of_list.size() < kMostColumns) {
      const std::uint64_t entry_at = std::uint64_t{pointer.value} + 4 * of_list.size();
      const auto name = NameAt(search, entry_at);
      // A list holds a name record once: a second time is past its end.
      if (!name || !seen.insert(*search.U32(entry_at)).second) break;
      bid = bid || *name == "bid";
      offer = offer || *name == "offer";
      list.names.push_back(*name);
      of_list.push_back(*search.U32(entry_at));
    }
    // A list without both names is neither a candidate nor a list one could be part of.
    if (!bid || !offer) continue;
    lists.push_back(std::move(list));
    records.push_back(std::move(of_list));
  }
  // A pointer into the middle of another list is no list of its own.
  const std::vector<bool> parts = PartsOfOthers(records);
  std::vector<NameList> whole;
  for (std::size_t l = 0; l < lists.size(); ++l) {
    if (!lists[l].names.empty() && !parts[l]) whole.push_back(std::move(lists[l]));
  }
  return whole;
}

// The positions of the last "bid" and "offer" among the first `count` names, as the lookup
// finds them.
std::optional<std::pair<std::uint32_t, std::uint32_t>> QuoteColumns(const NameList& list,
                                                                    std::uint32_t count) {
  std::optional<std::uint32_t> bid;
  std::optional<std::uint32_t> offer;
  for (std::uint32_t i = 0; i < count && i < list.names.size(); ++i) {
    if (list.names[i] == "bid") bid = i;
    if (list.names[i] == "offer") offer = i;
  }
  if (!bid || !offer) return std::nullopt;
  return std::pair{*bid, *offer};
}

using Column = Search::QuoteColumn;

std::optional<Column> Descriptor(const Search& search, std::uint32_t descriptors,
                                 std::uint32_t index) {
  const auto descriptor = search.Pointer(std::uint64_t{descriptors} + 4 * std::uint64_t{index});
  if (!descriptor) return std::nullopt;
  const auto type = search.U16(std::uint64_t{*descriptor} + kDescriptorTypeOffset);
  const auto slot = search.U16(std::uint64_t{*descriptor} + kDescriptorSlotOffset);
  if (!type || !slot) return std::nullopt;
  const auto signed_slot = static_cast<std::int16_t>(*slot);
  if (signed_slot < 0 || signed_slot >= kMostSlot) return std::nullopt;
  return Column{(*type & kDoubleColumnType) != 0, signed_slot};
}

// Every column of the list has its own descriptor in the class's array: the array of a list
// with more names than the table has columns runs into whatever lies after it.
bool EveryColumnDescribed(const Search& search, std::uint32_t descriptors, std::uint32_t count) {
  std::set<std::uint32_t> seen;
  for (std::uint32_t i = 0; i < count; ++i) {
    if (!Descriptor(search, descriptors, i)) return false;
    if (!seen.insert(*search.U32(std::uint64_t{descriptors} + 4 * std::uint64_t{i})).second)
      return false;
  }
  return true;
}

// Arrays that give every sampled security a row of its own: an old copy of the value rows, or a
// pointer into the middle of them, gives some securities another's row or none.
std::vector<StaticPointer> ValueRowArrays(const Search& search) {
  std::vector<std::uint32_t> securities = search.sample;
  for (const Contract& contract : search.contracts)
    if (contract.index) securities.push_back(*contract.index);
  std::sort(securities.begin(), securities.end());
  securities.erase(std::unique(securities.begin(), securities.end()), securities.end());
  std::vector<StaticPointer> arrays;
  for (const StaticPointer& pointer : search.pointers) {
    if (search.Located(pointer.at)) continue;
    std::set<std::uint32_t> rows;
    bool all = true;
    for (const std::uint32_t s : securities) {
      const auto row = search.Pointer(std::uint64_t{pointer.value} + 4 * std::uint64_t{s});
      all = row && rows.insert(*row).second;
      if (!all) break;
    }
    if (all) arrays.push_back(pointer);
  }
  return arrays;
}

// The descriptor roots: every class's entry a pointer; the class's own entry given.
std::vector<std::uint32_t> DescriptorRoots(const Search& search) {
  std::vector<std::uint32_t> roots;
  const std::uint32_t k = *search.class_index;
  for (const StaticPointer& pointer : search.pointers) {
    if (pointer.at < 4 * k) continue;
    const std::uint32_t at = pointer.at - 4 * k;
    bool all = true;
    for (std::uint32_t i = 0; all && i < search.class_count; ++i)
      all = search.memory.InSections(at + 4 * i) &&
            search.memory.Readable(search.memory.SectionDword(at + 4 * i));
    if (all) roots.push_back(at);
  }
  return roots;
}

}  // namespace

std::optional<std::int32_t> Cell(const Search& search, std::uint32_t row, const Column& column) {
  if (!column.doubles)
    return search.I32(std::uint64_t{row} + kValueIntegersOffset + 4 * std::uint64_t(column.slot));
  const auto value =
      search.F64(std::uint64_t{row} + kValueDoublesOffset + 8 * std::uint64_t(column.slot));
  if (!value) return std::nullopt;
  const double rounded = std::nearbyint(*value);
  if (!(rounded >= std::numeric_limits<std::int32_t>::min() &&
        rounded <= std::numeric_limits<std::int32_t>::max()))
    return std::nullopt;
  return static_cast<std::int32_t>(rounded);
}

namespace {

struct Fit {
  std::uint32_t names;  // column 6
  std::uint32_t count;  // of columns
  Column bid;
  Column offer;
  std::uint32_t roots;                            // column 7
  std::uint32_t values;                           // column 8
  std::vector<std::optional<BookQuotes>> quotes;  // per contract
};

}  // namespace

std::optional<BookQuotes> Search::TableQuotes(std::uint32_t security_index) const {
  if (value_rows == 0) return std::nullopt;
  const auto step = StepOf(security_index);
  const auto row = Pointer(std::uint64_t{value_rows} + 4 * std::uint64_t{security_index});
  if (!step || !row) return std::nullopt;
  const auto bid = Cell(*this, *row, bid_column);
  const auto offer = Cell(*this, *row, offer_column);
  if (!bid || !offer || !QuotesMakeSense({*bid, *offer}, *step)) return std::nullopt;
  return BookQuotes{*bid, *offer};
}

std::optional<std::int32_t> Search::StepOf(std::uint32_t security_index) const {
  if (security_array == 0) return std::nullopt;
  const auto record = Pointer(std::uint64_t{security_array} + 4 * std::uint64_t{security_index});
  if (!record) return std::nullopt;
  return I32(std::uint64_t{*record} + kSecurityPriceStepOffset);
}

void FindQuoteTable(Search& search) {
  if (!search.class_index || search.class_count == 0) return;
  const std::vector<NameList> names = NameLists(search);
  const std::vector<std::uint32_t> roots = DescriptorRoots(search);
  const std::vector<StaticPointer> value_arrays = ValueRowArrays(search);
  std::vector<std::uint32_t> contracts;  // those found, by their index in the search
  for (std::size_t c = 0; c < search.contracts.size(); ++c)
    if (search.contracts[c].index && StepMakesSense(search.contracts[c].step))
      contracts.push_back(static_cast<std::uint32_t>(c));
  if (contracts.empty()) return;
  const std::uint32_t k = *search.class_index;

  std::vector<Fit> fits;
  for (const NameList& list : names) {
    for (const std::uint32_t root : roots) {
      const std::uint32_t descriptors = search.memory.SectionDword(root + 4 * k);
      // Every name has a descriptor, and a dword of the data holds their number.
      const auto count = static_cast<std::uint32_t>(list.names.size());
      if (search.DwordsEqualTo(count, search.TakenSpans()).empty() ||
          !EveryColumnDescribed(search, descriptors, count))
        continue;
      const auto [bid_index, offer_index] = *QuoteColumns(list, count);
      const auto bid = Descriptor(search, descriptors, bid_index);
      const auto offer = Descriptor(search, descriptors, offer_index);
      for (const StaticPointer& values : value_arrays) {
        std::vector<std::optional<BookQuotes>> quotes(search.contracts.size());
        bool all = true;
        for (const std::uint32_t c : contracts) {
          const Contract& contract = search.contracts[c];
          const auto row =
              search.Pointer(std::uint64_t{values.value} + 4 * std::uint64_t{*contract.index});
          const auto b = row ? Cell(search, *row, *bid) : std::nullopt;
          const auto o = row ? Cell(search, *row, *offer) : std::nullopt;
          // Quotes of a market, and of this contract's market where its book shows it.
          if (!b || !o || !QuotesMakeSense({*b, *o}, contract.step) ||
              (contract.book && !QuotesAgree({*b, *o}, *contract.book, contract.step))) {
            all = false;
            break;
          }
          quotes[c] = BookQuotes{*b, *o};
        }
        if (all) fits.push_back({list.at, count, *bid, *offer, root, values.at, std::move(quotes)});
      }
    }
  }

  const auto same = [](std::uint32_t a, std::uint32_t b) { return a == b; };
  // The names first, then the roots among what fits them, then the rows.
  std::vector<std::uint32_t> name_places;
  std::vector<std::uint32_t> names_by_roots;
  for (const Fit& fit : fits) {
    name_places.push_back(fit.names);
    if (fit.roots == fit.names + kDescriptorsAfterNames) names_by_roots.push_back(fit.names);
  }
  std::sort(name_places.begin(), name_places.end());
  name_places.erase(std::unique(name_places.begin(), name_places.end()), name_places.end());
  const Pick<std::uint32_t> names_at = PickOne<std::uint32_t>(name_places, names_by_roots, same);
  if (!names_at.value) return;
  std::erase_if(fits, [&](const Fit& fit) { return fit.names != *names_at.value; });

  std::vector<std::uint32_t> root_places;
  for (const Fit& fit : fits)
    root_places.push_back(fit.roots);
  std::sort(root_places.begin(), root_places.end());
  root_places.erase(std::unique(root_places.begin(), root_places.end()), root_places.end());
  const Pick<std::uint32_t> roots_at =
      PickOne<std::uint32_t>(root_places, {*names_at.value + kDescriptorsAfterNames}, same);
  if (!roots_at.value) return;
  std::erase_if(fits, [&](const Fit& fit) { return fit.roots != *roots_at.value; });

  std::set<std::uint32_t> value_places;
  for (const Fit& fit : fits)
    value_places.insert(fit.values);
  if (value_places.size() != 1) return;

  const Fit& fit = fits.front();
  search.Set(kColumnNamesAt, fit.names, names_at.finding);
  search.Set(kColumnDescriptorsAt, fit.roots, roots_at.finding);
  search.Set(kValueRowsAt, fit.values, ColumnFinding::kFound);
  search.value_rows = search.memory.SectionDword(fit.values);
  for (const std::uint32_t s : search.sample) {
    if (const auto row = search.Pointer(std::uint64_t{search.value_rows} + 4 * std::uint64_t{s}))
      search.claimed.insert(*row);
  }
  search.bid_column = fit.bid;
  search.offer_column = fit.offer;
  for (std::size_t c = 0; c < search.contracts.size(); ++c)
    search.contracts[c].quotes = fit.quotes[c];

  const std::vector<std::uint32_t> counts = search.DwordsEqualTo(fit.count, search.TakenSpans());
  const Pick<std::uint32_t> count =
      PickOne<std::uint32_t>(counts, {fit.names - kCountBeforeNames}, same);
  if (count.value) search.Set(kColumnCountAt, *count.value, count.finding);
}

}  // namespace velkor::finder
