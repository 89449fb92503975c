/*
 * Keeps one list of sent transactions under one mutex and folds the gateway's replies, reports and
 * trades into it. `Sending` or `SendingClose` enters a transaction before it is handed on, since a
 * reply can only be matched to an entry already there. `OnReply` and `OnOrderStatus` find the
 * entry by identifier or number, update it, and may hand back a cancel for the caller to send;
 * nothing is sent from here. Fates live in a separate map, so a watched one can still be read
 * after its entry is pruned.
 */
#include "trading/own_orders.h"

#include <algorithm>

#include "trading/reply_tracking.h"

namespace velkor {

std::uint64_t OwnOrders::Sending(Order order) {
  std::lock_guard lock(mutex_);
  return Enter(std::move(order));
}

std::uint64_t OwnOrders::SendingClose(Order order, std::int64_t expected_pending) {
  std::lock_guard lock(mutex_);
  order.closing = true;
  // Two closes that both saw 0 pending: the first enters 5 lots, so the second finds 5 instead of
  // 0 and gets 0 back. Keys start at 1, so 0 is never a real one.
  if (PendingLocked(order.values.SecCode, order.side, true) != expected_pending) return 0;
  return Enter(std::move(order));
}

// The caller holds `mutex_`. Entries are appended, which keeps the list in sending order; `Oldest`
// relies on that.
std::uint64_t OwnOrders::Enter(Order order) {
  Entry entry;
  entry.key = next_key_++;
  entry.order = std::move(order);
  if (entry.order.watched) fates_[entry.key] = TransactionFate::kWaiting;
  entries_.push_back(std::move(entry));
  return entries_.back().key;
}

void OwnOrders::NotSent(std::uint64_t key) {
  std::lock_guard lock(mutex_);
  const auto it = std::find_if(entries_.begin(), entries_.end(),
                               [key](const Entry& e) { return e.key == key; });
  if (it == entries_.end()) return;
  // A cancel that never went must release its order, or `cancel_sent` would block every later
  // cancel of it.
  if (it->order.lots == 0) CancelAnswered(*it, TransactionFate::kRefused);
  Settle(*it, TransactionFate::kRefused);
  // Erased outright rather than marked ended: with no answer to come, an entry left here would
  // take the reply meant for the next transaction of its identifier.
  entries_.erase(it);
}

// With `unanswered`, finds the entry a reply belongs to; without it, the entry a status report may
// give a number to, which rules out cancels, ended orders and those already numbered.
OwnOrders::Entry* OwnOrders::Oldest(std::uint32_t trans_id, bool unanswered) {
  for (Entry& entry : entries_) {
    if (entry.order.trans_id != trans_id) continue;
    if (unanswered ? !entry.answered : entry.number == 0 && entry.order.lots > 0 && !entry.ended) {
      return &entry;
    }
  }
  return nullptr;
}

OwnOrders::Entry* OwnOrders::ByNumber(double number) {
  // 0 marks a number not yet known, so matching on it would pick an unrelated waiting entry.
  if (number == 0) return nullptr;
  Entry* found = nullptr;
  for (Entry& entry : entries_)
    if (entry.number == number) found = &entry;
  return found;
}

// Erasing invalidates pointers into `entries_`, so callers finish with their entry, `CancelIfDue`
// included, before calling this.
void OwnOrders::Prune() {
  std::erase_if(entries_, [](const Entry& e) { return e.ended && e.answered; });
}

void OwnOrders::Settle(const Entry& entry, TransactionFate fate) {
  if (entry.order.watched) fates_[entry.key] = fate;
}

void OwnOrders::CancelAnswered(const Entry& cancel, TransactionFate fate) {
  // A cancel carried out leaves its order to its status report; one that certainly did not go,
  // or whose fate is unknown, leaves the order to be cancelled again.
  if (Entry* order = ByNumber(cancel.order.cancels))
    order->cancel_sent = fate == TransactionFate::kCarriedOut;
}

std::optional<OwnOrders::Cancel> OwnOrders::CancelIfDue(Entry& entry) {
  // When only the number is missing, `cancel_due` stays set, and the reply or report that brings
  // the number releases the cancel.
  if (!entry.cancel_due || entry.number == 0 || entry.ended || entry.cancel_sent) {
    return std::nullopt;
  }
  entry.cancel_due = false;
  // Whoever takes the cancel sends it; until its answer the order is not cancelled twice.
  entry.cancel_sent = true;
  return Cancel{entry.number, entry.order.values};
}

std::optional<OwnOrders::Cancel> OwnOrders::OnReply(std::int32_t aResult, std::int32_t aReplyCode,
                                                    std::uint32_t aTransactionId, double aOrderNum,
                                                    std::string_view aMessage) {
  std::lock_guard lock(mutex_);
  ++generation_;
  Entry* entry = Oldest(aTransactionId, true);
  if (entry == nullptr) return std::nullopt;
  entry->answered = true;
  // The reply code counts only when `aResult` is 0; any other result leaves the outcome unknown,
  // whatever the code says.
  const TransactionFate fate = aResult != 0                   ? TransactionFate::kUnknown
                               : aReplyCode == kReplyExecuted ? TransactionFate::kCarriedOut
                                                              : TransactionFate::kRefused;
  Settle(*entry, fate);
  if (entry->order.lots == 0) {
    // A cancel makes no order.
    entry->ended = true;
    CancelAnswered(*entry, fate);
  } else if (fate == TransactionFate::kUnknown && entry->order.closing && entry->order.watched) {
    // The lots keep counting in `PendingLocked`: after a lost answer to a 5-lot close, a
    // `SendingClose` expecting 0 is still turned down. A status report that already ended the
    // order settles the doubt.
    entry->doubtful = !entry->ended;
  } else if (fate != TransactionFate::kCarriedOut) {
    // A refusal makes no order. A hotkey's transaction the library answered for says it never
    // got an answer: whatever it made shows in the position from now on.
    entry->ended = true;
  } else if (entry->number == 0) {
    double number = aOrderNum;
    // The number may stand only in the message text. If it can't be read there either, the entry
    // stays at 0 and a status report can still supply it.
    if (number == 0) {
      if (const auto read = ReadReplyOrderNumber(aMessage); read.number)
        number = static_cast<double>(*read.number);
    }
    entry->number = number;
  }
  auto cancel = CancelIfDue(*entry);
  Prune();
  return cancel;
}

std::optional<OwnOrders::Cancel> OwnOrders::OnOrderStatus(std::uint32_t dwTransID, double dNumber,
                                                          std::int32_t nBalance,
                                                          std::int32_t nStatus) {
  std::lock_guard lock(mutex_);
  ++generation_;
  Entry* entry = ByNumber(dNumber);
  // A report can arrive before the reply. The number is then taken from here, and `OnReply` leaves
  // it as it is.
  if (entry == nullptr && dwTransID != 0) {
    entry = Oldest(dwTransID, false);
    if (entry != nullptr) entry->number = dNumber;
  }
  if (entry == nullptr) return std::nullopt;
  if (nStatus != kOrderLive) {
    entry->ended = true;
  } else {
    // The count only goes down: with 3 lots left, a late report of 5 keeps 3, and a negative
    // balance counts as 0.
    entry->order.lots = std::min(entry->order.lots, std::max(nBalance, 0));
  }
  auto cancel = CancelIfDue(*entry);
  Prune();
  return cancel;
}

void OwnOrders::OnTrade(double dONumber, std::int32_t nQty) {
  std::lock_guard lock(mutex_);
  ++generation_;
  if (dONumber == 0) return;
  for (Entry& entry : entries_) {
    if (entry.number != dONumber) continue;
    // Held at 0 from below, and a negative quantity takes nothing off: 2 lots less a trade of 3
    // leaves 0.
    entry.order.lots = std::max(entry.order.lots - std::max(nQty, 0), 0);
  }
}

std::uint64_t OwnOrders::Generation() const {
  std::lock_guard lock(mutex_);
  return generation_;
}

std::vector<double> OwnOrders::Numbers() const {
  std::lock_guard lock(mutex_);
  std::vector<double> numbers;
  for (const Entry& entry : entries_)
    if (entry.number != 0 && !entry.ended) numbers.push_back(entry.number);
  return numbers;
}

void OwnOrders::Looked(const OrderTableFacts& facts) {
  std::lock_guard lock(mutex_);
  for (Entry& entry : entries_) {
    // Only a definite inactive answer ends the order; with any other fact the entry stays as it
    // was.
    if (entry.number != 0 && facts.Of(entry.number) == OrderFact::kInactive) entry.ended = true;
  }
  Prune();
}

void OwnOrders::NoneActiveIn(std::string_view sec_code) {
  std::lock_guard lock(mutex_);
  for (Entry& entry : entries_) {
    // Other entries are left alone, since an order still waiting for its reply may not have
    // reached the table yet. A doubtful one is already answered, so `Prune` drops it at once.
    if (entry.doubtful && entry.order.values.SecCode == sec_code) entry.ended = true;
  }
  Prune();
}

std::int64_t OwnOrders::Pending(std::string_view sec_code, Side side, bool closing_only) const {
  std::lock_guard lock(mutex_);
  return PendingLocked(sec_code, side, closing_only);
}

// The caller holds `mutex_`, which is not recursive: `SendingClose` must use this and not
// `Pending`.
std::int64_t OwnOrders::PendingLocked(std::string_view sec_code, Side side,
                                      bool closing_only) const {
  std::int64_t lots = 0;
  for (const Entry& entry : entries_) {
    const Order& order = entry.order;
    if (entry.ended || order.values.SecCode != sec_code || order.side != side) continue;
    if (closing_only && !order.closing) continue;
    lots += order.lots;
  }
  return lots;
}

std::vector<OwnOrders::Working> OwnOrders::WorkingOf(std::string_view sec_code) const {
  std::lock_guard lock(mutex_);
  std::vector<Working> working;
  for (const Entry& entry : entries_) {
    const Order& order = entry.order;
    if (entry.ended || order.lots <= 0 || order.values.SecCode != sec_code) continue;
    working.push_back({order.side, order.price, order.lots});
  }
  return working;
}

bool OwnOrders::MayTrade(std::string_view sec_code) const {
  std::lock_guard lock(mutex_);
  return std::any_of(entries_.begin(), entries_.end(), [&](const Entry& e) {
    return !e.ended && e.order.lots > 0 && e.order.values.SecCode == sec_code;
  });
}

std::vector<OwnOrders::Cancel> OwnOrders::CancelWhere(std::string_view sec_code,
                                                      const std::optional<Side>& side) {
  std::lock_guard lock(mutex_);
  std::vector<Cancel> cancels;
  for (Entry& entry : entries_) {
    const Order& order = entry.order;
    // Zero lots covers the cancel transactions in the list as well as orders with nothing left to
    // fill.
    if (entry.ended || order.lots == 0 || order.closing || order.values.SecCode != sec_code ||
        entry.cancel_sent || (side && order.side != *side))
      continue;
    // Set even when the number is unknown; such an order adds nothing to this result, and its
    // cancel comes out of `OnReply` or `OnOrderStatus` later.
    entry.cancel_due = true;
    if (auto cancel = CancelIfDue(entry)) cancels.push_back(std::move(*cancel));
  }
  return cancels;
}

std::vector<OwnOrders::Cancel> OwnOrders::CancelAll(std::string_view sec_code) {
  return CancelWhere(sec_code, std::nullopt);
}

std::vector<OwnOrders::Cancel> OwnOrders::CancelSide(std::string_view sec_code, Side side) {
  return CancelWhere(sec_code, side);
}

TransactionFate OwnOrders::FateOf(std::uint64_t key) const {
  std::lock_guard lock(mutex_);
  const auto it = fates_.find(key);
  // Never entered, or forgotten: nothing can be said of it.
  return it == fates_.end() ? TransactionFate::kUnknown : it->second;
}

void OwnOrders::Forget(std::uint64_t key) {
  std::lock_guard lock(mutex_);
  fates_.erase(key);
}

}  // namespace velkor
