// Column 13: the dword that points to the first node of the order-book list. A candidate is a
// list that ends, whose nodes are readable, and that holds a book of a contract found; each such
// book must read as a market. A pointer to a later node of the list is the rest of the list, not
// its head. The books found are what the current-parameters table's quotes must agree with.

#include <algorithm>
#include <map>
#include <set>

#include "layouts/finder/finder_search.h"
#include "layouts/market_sense.h"
#include "reader/quote_readers.h"
#include "reader/terminal_records.h"

namespace velkor::finder {
namespace {

using namespace records;

constexpr std::size_t kMostNodes = 4096;
constexpr std::int32_t kMostLevels = 10000;
// Where the printed rows put the book from the column count: 9,760 to 9,980 bytes on.
constexpr std::uint32_t kBookAfterCountLeast = 9000;
constexpr std::uint32_t kBookAfterCountMost = 11000;

struct BookList {
  std::uint32_t at;                  // column 13
  std::vector<std::uint32_t> nodes;  // in list order
};

// The nodes from the first, when the list ends in a null pointer.
std::optional<std::vector<std::uint32_t>> Nodes(const Search& search, std::uint32_t first) {
  std::vector<std::uint32_t> nodes;
  std::set<std::uint32_t> seen;
  std::uint32_t node = first;
  while (node != 0) {
    if (nodes.size() == kMostNodes || !seen.insert(node).second) return std::nullopt;
    if (!search.memory.Readable(node, kBookNodeBytes)) return std::nullopt;
    const auto levels = search.I32(std::uint64_t{node} + kBookLevelCountOffset);
    if (!levels || *levels < 0 || *levels > kMostLevels) return std::nullopt;
    nodes.push_back(node);
    const auto next = search.U32(std::uint64_t{node} + kBookNextOffset);
    if (!next) return std::nullopt;
    node = *next;
  }
  return nodes;
}

}  // namespace

void FindBook(Search& search) {
  std::vector<BookList> lists;
  for (const StaticPointer& pointer : search.pointers) {
    auto nodes = Nodes(search, pointer.value);
    if (!nodes) continue;
    std::map<std::int32_t, std::uint32_t> by_security;
    for (const std::uint32_t node : *nodes)
      by_security.emplace(search.I32(std::uint64_t{node} + kBookSecurityOffset).value_or(-1), node);
    MemoryLayout trial;
    trial.row[kBookFirstNodeAt] = pointer.at;
    bool any = false;
    bool sound = true;
    for (const Contract& contract : search.contracts) {
      if (!contract.index || !by_security.contains(static_cast<std::int32_t>(*contract.index)))
        continue;
      const BookQuotes book =
          ReadBookQuotes(&search.memory, static_cast<int>(*contract.index), trial);
      if (book.bid == kNoBid && book.offer == kNoOffer) continue;  // a book with no levels
      if (!QuotesMakeSense(book, contract.step)) {
        sound = false;
        break;
      }
      any = true;
    }
    if (any && sound) lists.push_back({pointer.at, std::move(*nodes)});
  }
  // A list whose first node another list reaches later is that list's tail.
  std::vector<std::uint32_t> heads;
  for (const BookList& list : lists) {
    const bool tail = std::any_of(lists.begin(), lists.end(), [&](const BookList& other) {
      return std::find(other.nodes.begin() + 1, other.nodes.end(), list.nodes.front()) !=
             other.nodes.end();
    });
    if (!tail) heads.push_back(list.at);
  }
  std::vector<std::uint32_t> predicted;
  if (search.Has(kColumnCountAt)) {
    const std::uint32_t count_at = search.row()[kColumnCountAt];
    for (const std::uint32_t at : heads)
      if (at >= count_at + kBookAfterCountLeast && at <= count_at + kBookAfterCountMost)
        predicted.push_back(at);
  }
  const Pick<std::uint32_t> book = PickOne<std::uint32_t>(
      heads, predicted, [](std::uint32_t a, std::uint32_t b) { return a == b; });
  if (book.value) {
    search.Set(kBookFirstNodeAt, *book.value, book.finding);
    for (const BookList& list : lists)
      if (list.at == *book.value) search.claimed.insert(list.nodes.begin(), list.nodes.end());
    MemoryLayout trial;
    trial.row[kBookFirstNodeAt] = *book.value;
    for (Contract& contract : search.contracts) {
      if (!contract.index) continue;
      const BookQuotes quotes =
          ReadBookQuotes(&search.memory, static_cast<int>(*contract.index), trial);
      if (QuotesMakeSense(quotes, contract.step)) contract.book = quotes;
    }
  } else {
    search.proposal.notes.push_back(heads.empty() ? "стаканов в квике нет: стакан не найден"
                                                  : "стакан не найден: подходят несколько мест");
  }
}

}  // namespace velkor::finder
