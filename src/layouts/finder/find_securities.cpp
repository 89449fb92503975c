// The security hash table (column 3), the security list (4), the class index inside a security
// record (16), the class list (1) and its count (0).
//
// The hash table lies among the fixed data itself: for the traded contract's bucket a small
// count with a pointer before it, and from there the buckets of the other contracts at their
// own distances, every bucket of the table a small count. The security list is the array whose
// entries at the buckets' security indexes lead to records of those very codes: a list in
// another order (a sorted index) leads elsewhere. The class list is an array of class records
// one of which is the class; of several, the one whose index of the class the contracts'
// records carry, at an offset where every security's record holds some class's index.

#include <algorithm>
#include <set>

#include "layouts/finder/finder_search.h"
#include "reader/terminal_records.h"

namespace velkor::finder {
namespace {

using namespace records;

constexpr std::uint32_t kMostInBucket = 64;
constexpr std::uint32_t kMostSecurities = 1u << 20;
constexpr std::uint32_t kHashTableBytes = kBucketBytes * kSecurityBuckets;
constexpr std::uint32_t kMostRecordOffset = 1024;
constexpr std::uint32_t kPrintedClassOffset = 144;
constexpr std::size_t kSampledBuckets = 512;
constexpr std::uint32_t kMostClasses = 4096;
// Where the printed rows put these columns from others.
constexpr std::uint32_t kClassesBeforeHash = 1220;                     // c3 - c1
constexpr std::uint32_t kClassCountsAfterList[] = {0x3CCE4, 0x3B1B4};  // c0 - c1
constexpr std::uint32_t kClassCountsAfterSecurities[] = {7708, 748};   // c0 - c4

struct HashTable {
  std::uint32_t at;                                 // column 3
  std::vector<std::vector<std::uint32_t>> entries;  // per contract
};

// The bucket of `code` in a table at `at`, when every dword of it reads as one.
std::optional<std::vector<std::uint32_t>> Bucket(const Search& search, std::uint32_t at,
                                                 const std::string& code) {
  const std::uint64_t count_at = std::uint64_t{at} + kBucketBytes * SecurityBucket(code);
  const std::uint32_t count = search.memory.SectionDword(static_cast<std::uint32_t>(count_at));
  std::vector<std::uint32_t> entries;
  if (count == 0) return entries;
  const auto array = search.Pointer(count_at - kBucketEntriesBeforeCount);
  if (!array) return std::nullopt;
  for (std::uint32_t j = 0; j < count; ++j) {
    const auto entry = search.U32(std::uint64_t{*array} + 4 * j);
    if (!entry || *entry >= kMostSecurities) return std::nullopt;
    entries.push_back(*entry);
  }
  return entries;
}

// Every bucket of a table at `at` is a small count, with a readable entry array when not 0.
bool TableShaped(const Search& search, std::uint32_t at) {
  if (!search.memory.InSections(std::uint64_t{at} - kBucketEntriesBeforeCount,
                                kHashTableBytes + kBucketEntriesBeforeCount))
    return false;
  for (std::uint32_t h = 0; h < kSecurityBuckets; ++h) {
    const std::uint32_t count_at = at + kBucketBytes * h;
    const std::uint32_t count = search.memory.SectionDword(count_at);
    if (count > kMostInBucket) return false;
    if (count > 0 && !search.memory.Readable(search.memory.SectionDword(count_at - 4)))
      return false;
  }
  return true;
}

std::vector<HashTable> HashTables(const Search& search) {
  const std::string& traded = search.contracts.front().code;
  const std::uint32_t distance = kBucketBytes * SecurityBucket(traded);
  std::set<std::uint32_t> tried;
  std::vector<HashTable> tables;
  for (const StaticPointer& pointer : search.pointers) {
    // The entry array pointer of the traded contract's bucket, with its count after it.
    const std::uint64_t count_at = std::uint64_t{pointer.at} + kBucketEntriesBeforeCount;
    if (!search.memory.InSections(count_at)) continue;
    const std::uint32_t count = search.memory.SectionDword(static_cast<std::uint32_t>(count_at));
    if (count == 0 || count > kMostInBucket || count_at < distance) continue;
    const auto at = static_cast<std::uint32_t>(count_at - distance);
    if (!tried.insert(at).second || !TableShaped(search, at)) continue;
    HashTable table{at, {}};
    bool readable = true;
    for (const Contract& contract : search.contracts) {
      auto entries = Bucket(search, at, contract.code);
      if (!entries) readable = false;
      table.entries.push_back(entries.value_or(std::vector<std::uint32_t>{}));
    }
    if (readable && !table.entries.front().empty()) tables.push_back(std::move(table));
  }
  return tables;
}

// The security record of `index` in the list at `array` when it carries `code`.
std::optional<std::uint32_t> RecordOf(const Search& search, std::uint32_t array,
                                      std::uint32_t index, const std::string& code) {
  const auto record = search.Pointer(std::uint64_t{array} + 4 * std::uint64_t{index});
  if (!record) return std::nullopt;
  const auto text = search.Text(std::uint64_t{*record} + kSecurityCodeOffset, kSecurityCodeBytes,
                                kSecurityCodeBytes);
  if (!text || *text != code) return std::nullopt;
  return record;
}

struct SecurityList {
  std::uint32_t table;    // column 3
  std::uint32_t pointer;  // column 4
  std::uint32_t array;
  std::size_t matched;  // contracts whose bucket leads to their own record
  friend bool operator==(const SecurityList& a, const SecurityList& b) {
    return a.table == b.table && a.pointer == b.pointer;
  }
};

std::vector<SecurityList> SecurityLists(const Search& search,
                                        const std::vector<HashTable>& tables) {
  std::vector<SecurityList> lists;
  for (const HashTable& table : tables) {
    for (const StaticPointer& pointer : search.pointers) {
      std::size_t matched = 0;
      bool traded = false;
      for (std::size_t c = 0; c < search.contracts.size(); ++c) {
        for (const std::uint32_t index : table.entries[c]) {
          if (!RecordOf(search, pointer.value, index, search.contracts[c].code)) continue;
          ++matched;
          traded = traded || c == 0;
          break;
        }
      }
      if (traded) lists.push_back({table.at, pointer.at, pointer.value, matched});
    }
  }
  // The lists that lead the most contracts to their records.
  std::size_t best = 0;
  for (const SecurityList& list : lists)
    best = std::max(best, list.matched);
  std::erase_if(lists, [best](const SecurityList& list) { return list.matched < best; });
  return lists;
}

struct ClassList {
  std::uint32_t at;     // column 1
  std::uint32_t index;  // of the class
  std::uint32_t count;  // class records from the start
  friend bool operator==(const ClassList& a, const ClassList& b) { return a.at == b.at; }
};

bool ClassRecord(const Search& search, std::uint32_t entry_at, std::string* code = nullptr) {
  if (!search.memory.InSections(entry_at)) return false;
  const std::uint32_t record = search.memory.SectionDword(entry_at);
  if (record == 0 || !search.memory.Readable(record)) return false;
  // The code is compared up to its first NUL among the first bytes; a record's field holds a
  // NUL before its end.
  const auto text =
      search.Text(std::uint64_t{record} + kClassCodeOffset, kClassCodeBytes, kClassCodeBytes);
  if (!text || !CodeLike(*text, kClassCodeBytes - 1)) return false;
  if (code != nullptr) *code = text->substr(0, kClassCodeLength);
  return true;
}

std::vector<ClassList> ClassLists(const Search& search) {
  std::vector<ClassList> lists;
  for (const StaticPointer& pointer : search.pointers) {
    std::string code;
    if (!ClassRecord(search, pointer.at, &code) || code != search.class_code) continue;
    std::uint32_t start = pointer.at;
    while (pointer.at - start < 4 * kMostClasses && ClassRecord(search, start - 4))
      start -= 4;
    std::uint32_t end = pointer.at + 4;
    while (end - start < 4 * kMostClasses && ClassRecord(search, end))
      end += 4;
    const ClassList list{start, (pointer.at - start) / 4, (end - start) / 4};
    // The class appears once in a list; the last of several wins, as the lookup has it.
    std::erase(lists, list);
    lists.push_back(list);
  }
  return lists;
}

// Whether `offset` holds the class index `list` gives the class in one of each contract's
// records (a code may be a security of another class too), and some class's index in every
// sampled security's record.
bool ClassIndexAt(const Search& search, const std::vector<std::vector<std::uint32_t>>& records,
                  std::uint32_t offset, const ClassList& list) {
  for (const std::vector<std::uint32_t>& of_contract : records) {
    const bool one = std::any_of(of_contract.begin(), of_contract.end(), [&](std::uint32_t r) {
      const auto index = search.U32(std::uint64_t{r} + offset);
      return index && *index == list.index;
    });
    if (!one) return false;
  }
  for (const std::uint32_t s : search.sample) {
    const auto record = search.Pointer(std::uint64_t{search.security_array} + 4 * std::uint64_t{s});
    if (!record) return false;
    const auto index = search.U32(std::uint64_t{*record} + offset);
    if (!index || *index >= list.count) return false;
  }
  return true;
}

// Security indexes from the first buckets that have entries.
std::vector<std::uint32_t> SampleSecurities(const Search& search, std::uint32_t table) {
  std::vector<std::uint32_t> sample;
  std::size_t buckets = 0;
  for (std::uint32_t h = 0; h < kSecurityBuckets && buckets < kSampledBuckets; ++h) {
    const std::uint32_t count_at = table + kBucketBytes * h;
    const std::uint32_t count = search.memory.SectionDword(count_at);
    if (count == 0) continue;
    ++buckets;
    const auto array = search.Pointer(count_at - kBucketEntriesBeforeCount);
    for (std::uint32_t j = 0; array && j < count; ++j) {
      const auto entry = search.U32(std::uint64_t{*array} + 4 * j);
      if (entry && *entry < kMostSecurities) sample.push_back(*entry);
    }
  }
  std::sort(sample.begin(), sample.end());
  sample.erase(std::unique(sample.begin(), sample.end()), sample.end());
  return sample;
}

void FindClasses(Search& search, const std::vector<std::vector<std::uint32_t>>& records) {
  const std::vector<ClassList> lists = ClassLists(search);
  // Offsets and lists that fit together; the printed offset first.
  std::vector<std::uint32_t> offsets{kPrintedClassOffset};
  for (std::uint32_t o = 0; o < kMostRecordOffset; o += 4)
    if (o != kPrintedClassOffset) offsets.push_back(o);
  std::vector<std::uint32_t> fitting_offsets;
  std::vector<std::pair<std::uint32_t, ClassList>> fits;
  for (const std::uint32_t offset : offsets) {
    bool any = false;
    for (const ClassList& list : lists) {
      if (!ClassIndexAt(search, records, offset, list)) continue;
      fits.push_back({offset, list});
      any = true;
    }
    if (any) fitting_offsets.push_back(offset);
  }
  const Pick<std::uint32_t> offset =
      PickOne<std::uint32_t>(fitting_offsets, {kPrintedClassOffset},
                             [](std::uint32_t a, std::uint32_t b) { return a == b; });
  if (!offset.value) return;
  search.Set(kSecurityClassOffset, *offset.value, offset.finding);

  std::vector<ClassList> candidates;
  for (const auto& [o, list] : fits)
    if (o == *offset.value) candidates.push_back(list);
  const std::uint32_t hash_at = search.row()[kSecurityHashAt];
  const Pick<ClassList> list =
      PickOne<ClassList>(candidates, {ClassList{hash_at - kClassesBeforeHash, 0, 0}},
                         [](const ClassList& a, const ClassList& b) { return a.at == b.at; });
  if (!list.value) return;
  search.Set(kClassPointersAt, list.value->at, list.finding);
  search.class_index = list.value->index;
  search.class_count = list.value->count;

  // The count of classes: a dword of the data that holds it, away from the tables found.
  const std::vector<std::uint32_t> counts =
      search.DwordsEqualTo(list.value->count, search.TakenSpans());
  std::vector<std::uint32_t> predicted;
  for (const std::uint32_t after : kClassCountsAfterList)
    predicted.push_back(list.value->at + after);
  for (const std::uint32_t after : kClassCountsAfterSecurities)
    predicted.push_back(search.row()[kSecurityPointersAt] + after);
  const Pick<std::uint32_t> count = PickOne<std::uint32_t>(
      counts, predicted, [](std::uint32_t a, std::uint32_t b) { return a == b; });
  if (count.value) search.Set(kClassCountAt, *count.value, count.finding);
}

}  // namespace

void FindSecurities(Search& search) {
  const std::vector<HashTable> tables = HashTables(search);
  const std::vector<SecurityList> lists = SecurityLists(search, tables);
  const Pick<SecurityList> list = PickOne<SecurityList>(
      lists,
      [&] {
        std::vector<SecurityList> predicted;
        for (const SecurityList& l : lists)
          if (l.pointer == l.table + kHashTableBytes) predicted.push_back(l);
        return predicted;
      }(),
      [](const SecurityList& a, const SecurityList& b) { return a == b; });
  if (!list.value) return;
  // Both columns stand or fall together: the table is what the list was checked against.
  search.Set(kSecurityHashAt, list.value->table, list.finding);
  search.Set(kSecurityPointersAt, list.value->pointer, list.finding);
  search.security_array = list.value->array;
  search.sample = SampleSecurities(search, list.value->table);
  for (const std::uint32_t s : search.sample) {
    if (const auto record =
            search.Pointer(std::uint64_t{search.security_array} + 4 * std::uint64_t{s}))
      search.claimed.insert(*record);
  }

  const HashTable& table = *std::find_if(
      tables.begin(), tables.end(), [&](const HashTable& t) { return t.at == list.value->table; });
  std::vector<std::vector<std::uint32_t>> records;
  for (std::size_t c = 0; c < search.contracts.size(); ++c) {
    Contract& contract = search.contracts[c];
    contract.entries = table.entries[c];
    std::vector<std::uint32_t> of_contract;
    for (const std::uint32_t index : contract.entries) {
      if (const auto record = RecordOf(search, list.value->array, index, contract.code))
        of_contract.push_back(*record);
    }
    if (!of_contract.empty()) records.push_back(std::move(of_contract));
  }
  FindClasses(search, records);
  if (!search.class_index) return;

  // Each contract's own record is the one of the class; its step, as the program reads it.
  const std::uint32_t offset = search.row()[kSecurityClassOffset];
  for (Contract& contract : search.contracts) {
    contract.index.reset();
    for (const std::uint32_t index : contract.entries) {
      const auto record = RecordOf(search, list.value->array, index, contract.code);
      if (!record) continue;
      const auto klass = search.U32(std::uint64_t{*record} + offset);
      if (!klass || *klass != *search.class_index) continue;
      contract.index = index;
      contract.record = *record;
    }
    if (contract.index)
      contract.step =
          search.I32(std::uint64_t{contract.record} + kSecurityPriceStepOffset).value_or(0);
  }
}

}  // namespace velkor::finder
