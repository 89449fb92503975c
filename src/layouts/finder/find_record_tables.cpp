// The positions (columns 9 and 10), the trades (11, 12 and the trade record's offsets 19 to 22)
// and the orders (14, 15), in either walk. Tables without records cannot be told from anything
// else and are not found; what needs them stays off until they hold records and the finder is
// run again.
//
// A position list is an array of records that read as positions (an account and a code as
// texts, a net position in lots), one of them of a contract found. A trade record names a
// security of the list, at a price on its step near its quotes, for a number of lots; an order
// record holds an order number. A table is taken when every record looked at reads so: a
// look-alike table holds other records. The count of a table of the older walk is the dword of
// the data that holds the number of its records.

#include <algorithm>
#include <cmath>
#include <map>
#include <optional>
#include <set>

#include "layouts/finder/finder_search.h"
#include "layouts/market_sense.h"
#include "reader/terminal_records.h"

namespace velkor::finder {
namespace {

using namespace records;

constexpr std::uint32_t kMostRecords = kMostCount;
constexpr std::uint32_t kMostPositions = 1'000'000;
constexpr std::int32_t kLargestNet = 10'000'000;
constexpr std::int32_t kLargestQuantity = 1'000'000;
constexpr double kLargestOrderNumber = 1e15;
// Records looked at from each end of a table.
constexpr std::uint32_t kCheckedAtEachEnd = 64;
// The printed record offsets of a trade: direction, security, price, quantity.
constexpr std::uint32_t kDirectionOffset = 152;
constexpr std::uint32_t kSecurityOffset = 88;
constexpr std::uint32_t kPriceOffset = 92;
constexpr std::uint32_t kQuantityOffset = 96;
// Where the printed rows put the counts from the arrays: positions 2,220 to 2,244 bytes on,
// trades 2,720 to 2,728, orders 960 to 968.
struct Window {
  std::uint32_t least;
  std::uint32_t most;
};
constexpr Window kPositionCount{2000, 2600};
constexpr Window kTradeCount{2500, 3000};
constexpr Window kOrderCount{800, 1100};
// In the newer walk the order table lies 4 bytes before the trade table.
constexpr std::uint32_t kOrdersBeforeTrades = 4;

const auto kSame = [](std::uint32_t a, std::uint32_t b) { return a == b; };

std::vector<std::uint32_t> InWindow(const std::vector<std::uint32_t>& places, std::uint32_t from,
                                    Window window) {
  std::vector<std::uint32_t> inside;
  for (const std::uint32_t at : places)
    if (at >= from + window.least && at <= from + window.most) inside.push_back(at);
  return inside;
}

// The records of `count` to look at: the first and the last few.
std::vector<std::uint32_t> Looked(std::uint32_t count) {
  std::vector<std::uint32_t> indexes;
  for (std::uint32_t i = 0; i < count && i < kCheckedAtEachEnd; ++i)
    indexes.push_back(i);
  const std::uint32_t last_ones = count > 2 * kCheckedAtEachEnd
                                      ? count - kCheckedAtEachEnd
                                      : std::min(count, kCheckedAtEachEnd);
  for (std::uint32_t i = last_ones; i < count; ++i)
    indexes.push_back(i);
  return indexes;
}

bool PositionRecord(const Search& search, std::uint32_t record, bool& ours) {
  const auto code = search.Text(std::uint64_t{record} + kPositionCodeOffset, kPositionTextBytes,
                                kPositionTextLength);
  const auto account = search.Text(std::uint64_t{record} + kPositionAccountOffset,
                                   kPositionTextBytes, kPositionTextLength);
  const auto net = search.I32(std::uint64_t{record} + kPositionNetOffset);
  if (!code || !account || !net || !CodeLike(*code, kPositionTextLength) ||
      !CodeLike(*account, kPositionTextLength) || *net < -kLargestNet || *net > kLargestNet)
    return false;
  ours = ours || std::any_of(search.contracts.begin(), search.contracts.end(),
                             [&](const Contract& c) { return c.index && c.code == *code; });
  return true;
}

bool TradeRecord(const Search& search, std::uint32_t record) {
  const auto security = search.U16(std::uint64_t{record} + kSecurityOffset);
  const auto price = search.I32(std::uint64_t{record} + kPriceOffset);
  const auto quantity = search.I32(std::uint64_t{record} + kQuantityOffset);
  const auto direction = search.U16(std::uint64_t{record} + kDirectionOffset);
  if (!security || !price || !quantity || !direction || *quantity < 1 ||
      *quantity > kLargestQuantity)
    return false;
  // A security whose quotes the table gives, at a price near them on its step.
  const auto quotes = search.TableQuotes(*security);
  const auto step = search.StepOf(*security);
  return quotes && step && PriceNearQuotes(*price, *quotes, *step);
}

// One of the records looked at is a trade of a contract found.
bool TradesOurs(const Search& search, const std::vector<std::uint32_t>& records) {
  return std::any_of(records.begin(), records.end(), [&](std::uint32_t record) {
    const auto security = search.U16(std::uint64_t{record} + kSecurityOffset);
    return security && std::any_of(search.contracts.begin(), search.contracts.end(),
                                   [&](const Contract& c) { return c.index == *security; });
  });
}

bool OrderRecord(const Search& search, std::uint32_t record) {
  const auto number = search.F64(std::uint64_t{record} + kOrderNumberOffset);
  const auto flags = search.U32(std::uint64_t{record} + kOrderFlagsOffset);
  return number && flags && std::isfinite(*number) && *number >= 1 &&
         *number <= kLargestOrderNumber && *number == std::floor(*number);
}

using RecordTest = bool (*)(const Search&, std::uint32_t);

struct Table {
  std::uint32_t at;                   // the dword that leads to it
  std::uint32_t count;                // of records
  std::vector<std::uint32_t> looked;  // the records looked at
  // Where record i lies: at first + stride * i in a block, or at the pointer there.
  std::uint64_t first = 0;
  std::uint32_t stride = 4;
  bool in_block = false;
};

// Record `i` of `table`, when it can be read.
std::optional<std::uint32_t> RecordOf(const Search& search, const Table& table, std::uint32_t i) {
  const std::uint64_t at = table.first + std::uint64_t{table.stride} * i;
  if (table.in_block) {
    if (at > 0xFFFFFFFFull) return std::nullopt;
    return static_cast<std::uint32_t>(at);
  }
  return search.Pointer(at);
}

// Newer walk: table objects whose block's records pass `test`.
std::vector<Table> TableObjects(const Search& search, int stride, RecordTest test) {
  std::vector<Table> found;
  for (const StaticPointer& pointer : search.pointers) {
    const std::uint64_t table = pointer.value;
    const auto count = search.U32(table + kTableCountOffset);
    if (!count || *count == 0 || *count > kMostRecords) continue;
    const auto a = search.Pointer(table + kTableFirstLinkOffset);
    const auto b = a ? search.Pointer(std::uint64_t{*a} + kTableSecondLinkOffset) : std::nullopt;
    const auto c = b ? search.Pointer(*b) : std::nullopt;
    const auto block = c ? search.Pointer(std::uint64_t{*c} + kTableBlockOffset) : std::nullopt;
    if (!block) continue;
    // The block holds every record the count says it does.
    const std::uint64_t first = std::uint64_t{*block} + kBlockFirstRecordOffset;
    const std::uint64_t bytes = std::uint64_t{*count} * static_cast<std::uint64_t>(stride);
    if (first + bytes > 0xFFFFFFFFull || !search.memory.Readable(first, bytes)) continue;
    Table candidate{pointer.at, *count, {}, first, static_cast<std::uint32_t>(stride), true};
    bool all = true;
    for (const std::uint32_t i : Looked(*count)) {
      const auto record = static_cast<std::uint32_t>(first + std::uint64_t{i} * stride);
      all = test(search, record);
      if (!all) break;
      candidate.looked.push_back(record);
    }
    if (all) found.push_back(std::move(candidate));
  }
  return found;
}

// Older walk: arrays of pointers to records that pass `test`, as far as they go. A dword
// already found to be another column is none of these, and neither is a pointer into the middle
// of an array.
std::vector<Table> PointerTables(const Search& search, RecordTest test, std::uint32_t most) {
  std::vector<Table> tables;
  std::vector<std::vector<std::uint32_t>> records;
  for (const StaticPointer& pointer : search.pointers) {
    if (search.Located(pointer.at)) continue;
    Table candidate{pointer.at, 0, {}, pointer.value, 4, false};
    std::vector<std::uint32_t> of_table;
    std::set<std::uint32_t> seen;
    while (candidate.count < most) {
      const auto record =
          search.Pointer(std::uint64_t{pointer.value} + 4 * std::uint64_t{candidate.count});
      // A table holds a record once, and only its own: a second time, or a record of another
      // table, is past its end.
      if (!record || search.claimed.contains(*record) || !seen.insert(*record).second ||
          !test(search, *record))
        break;
      ++candidate.count;
      of_table.push_back(*record);
      if (candidate.looked.size() < kCheckedAtEachEnd) candidate.looked.push_back(*record);
    }
    if (candidate.count == 0) continue;
    tables.push_back(std::move(candidate));
    records.push_back(std::move(of_table));
  }
  const std::vector<bool> parts = PartsOfOthers(records);
  std::vector<Table> whole;
  for (std::size_t t = 0; t < tables.size(); ++t) {
    if (!parts[t]) whole.push_back(tables[t]);
  }
  return whole;
}

std::vector<std::uint32_t> Places(const std::vector<Table>& tables) {
  std::vector<std::uint32_t> places;
  for (const Table& table : tables)
    places.push_back(table.at);
  return places;
}

// The one table and its count, or nothing; the count's prediction is a window after the array.
struct Counted {
  Pick<std::uint32_t> array;
  Pick<std::uint32_t> count;
};

Counted CountedTable(Search& search, const std::vector<Table>& tables, Window window) {
  // Only an array whose number of records some dword holds can be a table of the older walk.
  std::vector<std::uint32_t> places;
  for (const Table& table : tables)
    if (!search.DwordsEqualTo(table.count, search.TakenSpans()).empty()) places.push_back(table.at);
  Counted counted;
  counted.array = PickOne<std::uint32_t>(places, {}, kSame);
  if (!counted.array.value) return counted;
  const Table& table = *std::find_if(tables.begin(), tables.end(),
                                     [&](const Table& t) { return t.at == *counted.array.value; });
  const std::vector<std::uint32_t> counts = search.DwordsEqualTo(table.count, search.TakenSpans());
  counted.count = PickOne<std::uint32_t>(counts, InWindow(counts, table.at, window), kSame);
  return counted;
}

bool TradeRecordTest(const Search& search, std::uint32_t record) {
  return TradeRecord(search, record);
}
bool OrderRecordTest(const Search& search, std::uint32_t record) {
  return OrderRecord(search, record);
}
bool PositionRecordTest(const Search& search, std::uint32_t record) {
  bool ours = false;
  return PositionRecord(search, record, ours);
}

// How far a table is walked to tell it from a look-alike.
constexpr std::uint32_t kMostWalked = 100'000;

// The net lots of each contract over every account, as the positions table found gives them;
// nothing where it was not found.
std::optional<std::map<std::string, std::int64_t>> PositionTotals(const Search& search) {
  if (!search.Has(kPositionPointersAt) || !search.Has(kPositionCountAt)) return std::nullopt;
  const std::uint32_t array =
      search.memory.SectionDword(search.proposal.layout.row[kPositionPointersAt]);
  const std::uint32_t count =
      search.memory.SectionDword(search.proposal.layout.row[kPositionCountAt]);
  std::map<std::string, std::int64_t> totals;
  for (std::uint32_t i = 0; i < count && i < kMostPositions; ++i) {
    const auto record = search.Pointer(std::uint64_t{array} + 4 * std::uint64_t{i});
    if (!record) return std::nullopt;
    const auto code = search.Text(std::uint64_t{*record} + kPositionCodeOffset, kPositionTextBytes,
                                  kPositionTextLength);
    const auto net = search.I32(std::uint64_t{*record} + kPositionNetOffset);
    if (!code || !net) return std::nullopt;
    totals[*code] += *net;
  }
  return totals;
}

// Whether the trades of `table` leave each contract found the lots the positions show in all.
bool TradesLeavePositions(const Search& search, const Table& table,
                          const std::map<std::string, std::int64_t>& totals) {
  std::map<std::uint32_t, std::int64_t> sums;
  for (std::uint32_t i = 0; i < table.count && i < kMostWalked; ++i) {
    const auto record = RecordOf(search, table, i);
    const auto security =
        record ? search.U16(std::uint64_t{*record} + kSecurityOffset) : std::nullopt;
    const auto direction =
        record ? search.U16(std::uint64_t{*record} + kDirectionOffset) : std::nullopt;
    const auto quantity =
        record ? search.I32(std::uint64_t{*record} + kQuantityOffset) : std::nullopt;
    if (!security || !direction || !quantity) return false;
    sums[*security] += *direction == kBuy ? *quantity : -std::int64_t{*quantity};
  }
  return std::all_of(search.contracts.begin(), search.contracts.end(), [&](const Contract& c) {
    if (!c.index) return true;
    const auto held = totals.find(c.code);
    const auto traded = sums.find(*c.index);
    return (held == totals.end() ? 0 : held->second) == (traded == sums.end() ? 0 : traded->second);
  });
}

// Whether `table` holds every order the trading interface reported.
bool HoldsReportedOrders(const Search& search, const Table& table) {
  std::set<double> wanted(search.input.order_numbers.begin(), search.input.order_numbers.end());
  for (std::uint32_t i = table.count; i > 0 && !wanted.empty() && table.count - i < kMostWalked;
       --i) {
    const auto record = RecordOf(search, table, i - 1);
    const auto number =
        record ? search.F64(std::uint64_t{*record} + kOrderNumberOffset) : std::nullopt;
    if (!number) return false;
    wanted.erase(*number);
  }
  return wanted.empty();
}

// Keeps of `a` and `b` the tables that pass `test`, where any does; else all of them.
template <typename Test>
void PreferPassing(std::vector<Table>& a, std::vector<Table>& b, Test test) {
  if (a.size() + b.size() < 2) return;
  const auto passing = [&](const Table& t) { return test(t); };
  if (std::none_of(a.begin(), a.end(), passing) && std::none_of(b.begin(), b.end(), passing))
    return;
  std::erase_if(a, [&](const Table& t) { return !test(t); });
  std::erase_if(b, [&](const Table& t) { return !test(t); });
}

// Where several tables, or tables of both walks, pass for the trades or the orders: the
// terminal's order table holds the orders the trading interface reported, and its trades leave
// the positions the positions table shows; a look-alike does neither but by chance. Either is
// only preferred, never required: a position carried over from another day leaves no table of
// trades that adds up to it. Then the terminal keeps its trades and its orders in one walk: a
// walk that gives both beats one that gives only one of them.
void TellTablesApart(Search& search, std::vector<Table>& trade_objects,
                     std::vector<Table>& trade_arrays, std::vector<Table>& order_objects,
                     std::vector<Table>& order_arrays) {
  if (!search.input.order_numbers.empty()) {
    PreferPassing(order_objects, order_arrays,
                  [&](const Table& t) { return HoldsReportedOrders(search, t); });
  }
  if (const auto totals = PositionTotals(search)) {
    PreferPassing(trade_objects, trade_arrays,
                  [&](const Table& t) { return TradesLeavePositions(search, t, *totals); });
  }
  const bool objects_whole = !trade_objects.empty() && !order_objects.empty();
  const bool arrays_whole = !trade_arrays.empty() && !order_arrays.empty();
  if (objects_whole && !arrays_whole) {
    trade_arrays.clear();
    order_arrays.clear();
  } else if (arrays_whole && !objects_whole) {
    trade_objects.clear();
    order_objects.clear();
  }
}

}  // namespace

void FindPositions(Search& search) {
  std::vector<Table> tables = PointerTables(search, PositionRecordTest, kMostPositions);
  // One of the records at least is of a contract found.
  std::erase_if(tables, [&](const Table& table) {
    const std::uint32_t array = search.memory.SectionDword(table.at);
    bool ours = false;
    for (std::uint32_t i = 0; i < table.count && !ours; ++i) {
      const auto record = search.Pointer(std::uint64_t{array} + 4 * i);
      if (record) PositionRecord(search, *record, ours);
    }
    return !ours;
  });
  const Counted positions = CountedTable(search, tables, kPositionCount);
  if (positions.array.value && positions.count.value) {
    search.Set(kPositionPointersAt, *positions.array.value, positions.array.finding);
    search.Set(kPositionCountAt, *positions.count.value, positions.count.finding);
    const std::uint32_t array = search.memory.SectionDword(*positions.array.value);
    for (std::uint32_t i = 0;; ++i) {
      const auto record = search.Pointer(std::uint64_t{array} + 4 * std::uint64_t{i});
      if (!record || i >= search.memory.SectionDword(*positions.count.value)) break;
      search.claimed.insert(*record);
    }
    return;
  }
  search.proposal.notes.push_back(tables.empty()
                                      ? "позиций в квике нет: таблица позиций не найдена"
                                      : "таблица позиций не найдена: подходят несколько мест");
}

void FindTradesAndOrders(Search& search) {
  if (search.security_array == 0) return;
  // A trade table holds a trade of a contract found among the records looked at.
  const auto ours = [&](std::vector<Table> tables) {
    std::erase_if(tables, [&](const Table& t) { return !TradesOurs(search, t.looked); });
    return tables;
  };
  // Newer walk.
  std::vector<Table> trade_objects = ours(TableObjects(search, kTradeStride, TradeRecordTest));
  std::vector<Table> order_objects = TableObjects(search, kOrderStride, OrderRecordTest);
  // Older walk.
  std::vector<Table> trade_arrays = ours(PointerTables(search, TradeRecordTest, kMostRecords));
  std::vector<Table> order_arrays = PointerTables(search, OrderRecordTest, kMostRecords);
  TellTablesApart(search, trade_objects, trade_arrays, order_objects, order_arrays);

  const bool objects = !trade_objects.empty() || !order_objects.empty();
  const bool arrays = !trade_arrays.empty() || !order_arrays.empty();
  if (objects && arrays) {
    search.proposal.notes.push_back("сделки и заявки не найдены: подходят оба обхода таблиц");
    return;
  }
  bool trades = false;
  bool orders = false;
  if (objects) {
    search.proposal.layout.walk = TableWalk::kTableObject;
    // Where one of the two is found alone, the other is predicted beside it.
    Pick<std::uint32_t> trade = PickOne<std::uint32_t>(Places(trade_objects), {}, kSame);
    std::vector<std::uint32_t> predicted;
    if (trade.value) predicted.push_back(*trade.value - kOrdersBeforeTrades);
    const Pick<std::uint32_t> order =
        PickOne<std::uint32_t>(Places(order_objects), predicted, kSame);
    if (!trade.value && order.value && order.finding == ColumnFinding::kFound) {
      trade = PickOne<std::uint32_t>(Places(trade_objects), {*order.value + kOrdersBeforeTrades},
                                     kSame);
    }
    if (trade.value) search.Set(kTradesAt, *trade.value, trade.finding);
    if (order.value) search.Set(kOrdersAt, *order.value, order.finding);
    trades = trade.value.has_value();
    orders = order.value.has_value();
  } else if (arrays) {
    search.proposal.layout.walk = TableWalk::kPointerArrays;
    const Counted trade = CountedTable(search, trade_arrays, kTradeCount);
    if (trade.array.value && trade.count.value) {
      search.Set(kTradePointersAt, *trade.array.value, trade.array.finding);
      search.Set(kTradesAt, *trade.count.value, trade.count.finding);
      trades = true;
    }
    const Counted order = CountedTable(search, order_arrays, kOrderCount);
    if (order.array.value && order.count.value) {
      search.Set(kOrderPointersAt, *order.array.value, order.array.finding);
      search.Set(kOrdersAt, *order.count.value, order.count.finding);
      orders = true;
    }
  }
  if (search.proposal.layout.walk == TableWalk::kTableObject) {
    search.proposal.findings[kTradePointersAt] = ColumnFinding::kUnused;
    search.proposal.findings[kOrderPointersAt] = ColumnFinding::kUnused;
  }
  if (trades) {
    // The record's offsets are the printed ones, and every trade looked at read by them.
    search.Set(kTradeDirectionOffset, kDirectionOffset, ColumnFinding::kPredicted);
    search.Set(kTradeSecurityOffset, kSecurityOffset, ColumnFinding::kPredicted);
    search.Set(kTradePriceOffset, kPriceOffset, ColumnFinding::kPredicted);
    search.Set(kTradeQuantityOffset, kQuantityOffset, ColumnFinding::kPredicted);
  } else {
    search.proposal.notes.push_back(objects || arrays
                                        ? "таблица сделок не найдена: подходят несколько мест"
                                        : "сделок в квике нет: таблица сделок не найдена");
  }
  if (!orders) {
    search.proposal.notes.push_back(objects || arrays
                                        ? "таблица заявок не найдена: подходят несколько мест"
                                        : "заявок в квике нет: таблица заявок не найдена");
  }
}

}  // namespace velkor::finder
