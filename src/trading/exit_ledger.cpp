/*
 * Searches its vector from the front, so of several matches the earliest added wins. References
 * and pointers handed out point into that vector and hold only until the next Add or Remove.
 * GiveUp and TakeGivenUp work on a second, bounded list and leave the entries alone, so moving an
 * order between the two also takes Remove or Add.
 */
#include "trading/exit_ledger.h"

#include <algorithm>
#include <utility>

namespace velkor {

ExitOrder& ExitLedger::Add(ExitOrder order) {
  // Any key the caller set is overwritten; keys count up from 1.
  order.key = next_key_++;
  entries_.push_back(std::move(order));
  return entries_.back();
}

void ExitLedger::Remove(std::uint64_t key) {
  std::erase_if(entries_, [key](const ExitOrder& order) { return order.key == key; });
}

void ExitLedger::GiveUp(const ExitOrder& order) {
  constexpr std::size_t kKept = 64;
  if (order.trans_id == 0) return;
  // The oldest goes first: a 65th order pushes out the first.
  if (given_up_.size() == kKept) given_up_.erase(given_up_.begin());
  given_up_.push_back(order);
}

std::optional<ExitOrder> ExitLedger::TakeGivenUp(std::uint32_t trans_id) {
  if (trans_id == 0) return std::nullopt;
  const auto it = std::find_if(given_up_.begin(), given_up_.end(),
                               [trans_id](const ExitOrder& o) { return o.trans_id == trans_id; });
  if (it == given_up_.end()) return std::nullopt;
  // Copied out first, since the erase invalidates the iterator.
  ExitOrder order = *it;
  given_up_.erase(it);
  return order;
}

ExitOrder* ExitLedger::ByTransaction(std::uint32_t trans_id) {
  if (trans_id == 0) return nullptr;
  const auto it = std::find_if(entries_.begin(), entries_.end(), [trans_id](const ExitOrder& o) {
    // Claimed orders count as outstanding too, so a report can find them here.
    return o.Outstanding() && o.trans_id == trans_id;
  });
  return it == entries_.end() ? nullptr : &*it;
}

ExitOrder* ExitLedger::ByNumber(double number) {
  // 0 stands for a number not known yet, which several placings may share.
  if (number == 0) return nullptr;
  const auto it = std::find_if(entries_.begin(), entries_.end(),
                               [number](const ExitOrder& o) { return o.number == number; });
  return it == entries_.end() ? nullptr : &*it;
}

ExitOrder* ExitLedger::ByKey(std::uint64_t key) {
  const auto it = std::find_if(entries_.begin(), entries_.end(),
                               [key](const ExitOrder& o) { return o.key == key; });
  return it == entries_.end() ? nullptr : &*it;
}

const ExitOrder* ExitLedger::Find(std::string_view sec_code, ExitKind kind) const {
  const auto it = std::find_if(
      entries_.begin(), entries_.end(),
      [sec_code, kind](const ExitOrder& o) { return o.kind == kind && o.SecCode() == sec_code; });
  return it == entries_.end() ? nullptr : &*it;
}

}  // namespace velkor
