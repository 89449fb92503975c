#pragma once
// Every exit order Velkor sent and the terminal has not yet reported ended, in the order they
// were placed. A switch, a change of contract, a refused move or a lost link never removes an
// entry: only the terminal's word that the order ended, or that it refused the placing, does.
// Not locked: the engine that owns it guards it.

#include <cstdint>
#include <optional>
#include <string_view>
#include <vector>

#include "trading/exit_order.h"

namespace velkor {

class ExitLedger {
 public:
  // Adds the entry under a new key and returns it.
  ExitOrder& Add(ExitOrder order);
  void Remove(std::uint64_t key);

  // Raised by every notification and every change made outside a cycle: a plan made from a
  // reading taken before the last change is stale.
  std::uint64_t Generation() const { return generation_; }
  void Touch() { ++generation_; }

  // An entry whose placing or move is given up without the terminal's word (its answers were
  // lost and the order table shows nothing of it): should the order turn up after all, a report
  // with its identifier finds it here and it is taken back. The newest few are kept.
  void GiveUp(const ExitOrder& order);
  // The given-up entry of `trans_id`, taken out; none when there is none.
  std::optional<ExitOrder> TakeGivenUp(std::uint32_t trans_id);

  // The entry whose outstanding transaction carries `trans_id`; null when none (0 never matches).
  ExitOrder* ByTransaction(std::uint32_t trans_id);
  // The entry of the terminal's order `number`; null when none (0 never matches).
  ExitOrder* ByNumber(double number);
  ExitOrder* ByKey(std::uint64_t key);
  // The first entry of `kind` in the contract `sec_code`.
  const ExitOrder* Find(std::string_view sec_code, ExitKind kind) const;

  const std::vector<ExitOrder>& Entries() const { return entries_; }
  std::vector<ExitOrder>& Entries() { return entries_; }
  bool Empty() const { return entries_.empty(); }

 private:
  std::vector<ExitOrder> entries_;
  std::uint64_t next_key_ = 1;
  std::uint64_t generation_ = 0;
  std::vector<ExitOrder> given_up_;
};

}  // namespace velkor
