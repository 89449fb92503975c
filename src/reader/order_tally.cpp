/*
 * Answers order lookups from a copy of the table's numbers, reading from the terminal only what
 * may have changed. LookUp drops the copy when the generation differs; Update then checks that the
 * copy still fits the table, refreshes the records last seen active and appends the new ones. Only
 * after that are the questions answered, from the copy alone. Both vectors run in table order, so
 * a position in numbers_ is also the record's index. A failed read leaves the tally empty instead
 * of half updated.
 */
#include "reader/order_tally.h"

#include <algorithm>
#include <bit>
#include <utility>

#include "reader/terminal_records.h"

namespace velkor {

using namespace records;

namespace {

// The same record still: the very bits of its number, whatever number they make.
bool SameBits(double a, double b) {
  // With == a NaN would differ from itself and make an unchanged table look rebuilt, while 0.0 and
  // -0.0 would pass as the same record.
  return std::bit_cast<std::uint64_t>(a) == std::bit_cast<std::uint64_t>(b);
}

bool Listed(const std::vector<double>& list, double number) {
  return std::find(list.begin(), list.end(), number) != list.end();
}

}  // namespace

void OrderTally::Forget(TerminalAddress where) {
  where_ = where;
  last_ = 0;
  numbers_.clear();
  active_.clear();
}

bool OrderTally::WasActive(std::int32_t index) const {
  // The binary search relies on active_ being sorted by index: ReadNew appends in rising order and
  // RecheckActive keeps that order when it drops records.
  const auto it = std::lower_bound(active_.begin(), active_.end(), index,
                                   [](const Active& a, std::int32_t i) { return a.index < i; });
  return it != active_.end() && it->index == index;
}

bool OrderTally::GoesOn(const TerminalMemory& memory, const RecordList& orders) const {
  const auto walked = static_cast<std::int32_t>(numbers_.size());
  // An empty tally has no last record to compare, so it counts as not going on; the Forget that
  // follows then only notes where the table lies.
  if (walked == 0 || orders.size() < walked || orders.Where() != where_) return false;
  const auto last = orders.At(walked - 1);
  if (!last || *last != last_) return false;
  const auto number = memory.F64(TerminalAddress{*last} + kOrderNumberOffset);
  return number && SameBits(*number, numbers_.back());
}

OrderTally::Outcome OrderTally::RecheckActive(const TerminalMemory& memory,
                                              const RecordList& orders) {
  std::vector<Active> still;
  for (const Active& active : active_) {
    const auto at = orders.At(active.index);
    if (!at) return Outcome::kFailed;
    const auto number = memory.F64(TerminalAddress{*at} + kOrderNumberOffset);
    if (!number) return Outcome::kFailed;
    // Both the address and the number must match, since a record can move while keeping its
    // number, or stay in place and hold another order.
    if (*at != active.address ||
        !SameBits(*number, numbers_[static_cast<std::size_t>(active.index)]))
      return Outcome::kRebuilt;
    const auto flags = memory.U32(TerminalAddress{*at} + kOrderFlagsOffset);
    if (!flags) return Outcome::kFailed;
    if ((*flags & kOrderActiveFlag) != 0) still.push_back(active);
  }
  active_ = std::move(still);
  return Outcome::kRead;
}

bool OrderTally::ReadNew(const TerminalMemory& memory, const RecordList& orders) {
  for (auto i = static_cast<std::int32_t>(numbers_.size()); i < orders.size(); ++i) {
    const auto at = orders.At(i);
    if (!at) return false;
    const auto number = memory.F64(TerminalAddress{*at} + kOrderNumberOffset);
    if (!number) return false;
    // The flags are read before anything is stored, so numbers_, active_ and last_ advance
    // together for each record.
    const auto flags = memory.U32(TerminalAddress{*at} + kOrderFlagsOffset);
    if (!flags) return false;
    numbers_.push_back(*number);
    if ((*flags & kOrderActiveFlag) != 0) active_.push_back({i, *at});
    last_ = *at;
  }
  return true;
}

bool OrderTally::Update(const TerminalMemory& memory, const RecordList& orders) {
  // After a Forget there are no active records to recheck, so RecheckActive reports kRead and
  // ReadNew starts from record 0.
  if (!GoesOn(memory, orders)) Forget(orders.Where());
  switch (RecheckActive(memory, orders)) {
    case Outcome::kRead:
      break;
    case Outcome::kRebuilt:
      // Emptying the tally here makes ReadNew below take in the whole table within this same call.
      Forget(orders.Where());
      break;
    case Outcome::kFailed:
      Forget(0);
      return false;
  }
  if (ReadNew(memory, orders)) return true;
  // Whatever was read is read again next time, from the table's start.
  Forget(0);
  return false;
}

std::optional<OrderTableFacts> OrderTally::LookUp(const platform::ProcessMemory* process,
                                                  LayoutRef layout, std::uint64_t generation,
                                                  const std::vector<double>& numbers,
                                                  bool find_other_active,
                                                  const std::vector<double>& known) {
  if (layout.get() == nullptr || process == nullptr ||
      !HasTable(*layout.get(), TerminalTable::kOrders))
    return std::nullopt;
  if (generation != generation_) {
    Forget(0);
    generation_ = generation;
  }
  const TerminalMemory memory(process);
  if (!Update(memory, RecordList::Orders(memory, *layout.get()))) return std::nullopt;

  // Each number's newest record, the newest first, as the walk from the last record finds them.
  std::vector<std::pair<std::int32_t, double>> newest;
  for (const double number : numbers) {
    // A repeated number would otherwise appear twice in the answer, which the walk in LookUpOrders
    // never does.
    if (std::any_of(newest.begin(), newest.end(),
                    [number](const auto& found) { return found.second == number; }))
      continue;
    // Searching from the end gives the newest record: with numbers_ {7, 9, 7}, asking for 7 finds
    // index 2, and that record's state decides even if record 0 is active.
    for (auto i = static_cast<std::int32_t>(numbers_.size()) - 1; i >= 0; --i) {
      if (numbers_[static_cast<std::size_t>(i)] != number) continue;
      newest.emplace_back(i, number);
      break;
    }
  }
  std::sort(newest.begin(), newest.end(),
            [](const auto& a, const auto& b) { return a.first > b.first; });
  OrderTableFacts facts;
  for (const auto& [index, number] : newest)
    facts.found.emplace_back(number, WasActive(index));
  if (find_other_active) {
    facts.other_active = std::any_of(active_.begin(), active_.end(), [&](const Active& active) {
      const double number = numbers_[static_cast<std::size_t>(active.index)];
      return !Listed(numbers, number) && !Listed(known, number);
    });
  }
  return facts;
}

}  // namespace velkor
