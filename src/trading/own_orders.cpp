/*
 * Tracks transactions from just before they are sent until nothing of them can trade. Replies are
 * paired with entries in sending order, trades and status reports by order number. Whichever of
 * reply and status report comes first supplies that number, which releases a cancel CancelAll left
 * waiting. One mutex guards the list; the private helpers expect their caller to hold it.
 */
#include "trading/own_orders.h"

#include <algorithm>

#include "trading/reply_tracking.h"

namespace velkor {

// Call this before the text is handed on, so that a reply arriving at once on another thread finds
// its entry.
std::uint64_t OwnOrders::Sending(Order order) {
  std::lock_guard lock(mutex_);
  Entry entry;
  entry.key = next_key_++;
  entry.order = std::move(order);
  entries_.push_back(std::move(entry));
  return entries_.back().key;
}

// Left in the list, the entry would take the reply meant for the next transaction of its
// identifier.
void OwnOrders::NotSent(std::uint64_t key) {
  std::lock_guard lock(mutex_);
  std::erase_if(entries_, [key](const Entry& e) { return e.key == key; });
}

OwnOrders::Entry* OwnOrders::Oldest(std::uint32_t trans_id, bool unanswered) {
  for (Entry& entry : entries_) {
    if (entry.order.trans_id != trans_id) continue;
    // A reply goes to the first entry without one; a status report goes to the first order still
    // lacking a number, passing over cancels because they carry 0 lots.
    if (unanswered ? !entry.answered : entry.number == 0 && entry.order.lots > 0 && !entry.ended) {
      return &entry;
    }
  }
  return nullptr;
}

void OwnOrders::Prune() {
  std::erase_if(entries_, [](const Entry& e) { return e.ended && e.answered; });
}

std::optional<OwnOrders::Cancel> OwnOrders::CancelIfDue(Entry& entry) {
  if (!entry.cancel_due || entry.number == 0 || entry.ended) return std::nullopt;
  entry.cancel_due = false;
  return Cancel{entry.number, entry.order.values};
}

std::optional<OwnOrders::Cancel> OwnOrders::OnReply(std::int32_t aResult, std::int32_t aReplyCode,
                                                    std::uint32_t aTransactionId, double aOrderNum,
                                                    std::string_view aMessage) {
  std::lock_guard lock(mutex_);
  Entry* entry = Oldest(aTransactionId, true);
  if (entry == nullptr) return std::nullopt;
  entry->answered = true;
  // A refusal makes no order; neither does a cancel. A reply the library made itself says the
  // transaction never got an answer: whatever it made shows in the position from now on.
  if (entry->order.lots == 0 || aResult != 0 || aReplyCode != kReplyExecuted) {
    entry->ended = true;
  } else if (entry->number == 0) {
    double number = aOrderNum;
    if (number == 0) {
      // When the text gives no number either, it stays 0 and a later status report fills it in by
      // identifier.
      if (const auto read = ReadReplyOrderNumber(aMessage); read.number)
        number = static_cast<double>(*read.number);
    }
    entry->number = number;
  }
  // Taken before Prune, which may erase this entry and leave the pointer dangling.
  auto cancel = CancelIfDue(*entry);
  Prune();
  return cancel;
}

std::optional<OwnOrders::Cancel> OwnOrders::OnOrderStatus(std::uint32_t dwTransID, double dNumber,
                                                          std::int32_t nBalance,
                                                          std::int32_t nStatus) {
  std::lock_guard lock(mutex_);
  Entry* entry = nullptr;
  if (dNumber != 0) {
    for (Entry& e : entries_)
      if (e.number == dNumber) entry = &e;
  }
  if (entry == nullptr && dwTransID != 0) {
    entry = Oldest(dwTransID, false);
    if (entry != nullptr) entry->number = dNumber;
  }
  if (entry == nullptr) return std::nullopt;
  if (nStatus != kOrderLive) {
    entry->ended = true;
  } else {
    // The smaller value wins, so a late report cannot raise the count: after a trade of 2 out of
    // 5, a balance of 5 still leaves 3.
    entry->order.lots = std::min(entry->order.lots, std::max(nBalance, 0));
  }
  auto cancel = CancelIfDue(*entry);
  Prune();
  return cancel;
}

void OwnOrders::OnTrade(double dONumber, std::int32_t nQty) {
  // 0 marks an unknown number and would match every entry still without one.
  if (dONumber == 0) return;
  std::lock_guard lock(mutex_);
  for (Entry& entry : entries_) {
    if (entry.number != dONumber) continue;
    entry.order.lots = std::max(entry.order.lots - std::max(nQty, 0), 0);
  }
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
    if (entry.number != 0 && facts.Of(entry.number) == OrderFact::kInactive) entry.ended = true;
  }
  Prune();
}

std::int64_t OwnOrders::Pending(std::string_view sec_code, Side side, bool closing_only) const {
  std::lock_guard lock(mutex_);
  std::int64_t lots = 0;
  for (const Entry& entry : entries_) {
    const Order& order = entry.order;
    // Unanswered orders count in full: 3 lots awaiting a reply and 2 left of another order give 5.
    if (entry.ended || order.values.SecCode != sec_code || order.side != side) continue;
    if (closing_only && !order.closing) continue;
    lots += order.lots;
  }
  return lots;
}

std::vector<OwnOrders::Cancel> OwnOrders::CancelAll(std::string_view sec_code) {
  std::lock_guard lock(mutex_);
  std::vector<Cancel> cancels;
  for (Entry& entry : entries_) {
    const Order& order = entry.order;
    if (entry.ended || order.lots == 0 || order.closing || order.values.SecCode != sec_code)
      continue;
    // A repeated call returns the cancel again for an order that has not ended yet.
    entry.cancel_due = true;
    if (auto cancel = CancelIfDue(entry)) cancels.push_back(std::move(*cancel));
  }
  return cancels;
}

}  // namespace velkor
