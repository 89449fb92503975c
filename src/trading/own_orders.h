#pragma once
// The orders that Velkor's hotkeys and its automatic close sent, from the moment they go until
// the terminal says they ended: the position limit counts them as though they filled, and the
// day's loss limit cancels them. (The exit engine keeps its own orders in its ledger.)
//
// The hotkeys' identifiers are fixed and several commands share one, so a reply is matched to
// the oldest transaction of its identifier still waiting for one: the library answers the
// transactions in the order it was handed them. Every transaction of these identifiers is
// therefore entered, cancels too. Any thread.

#include <cstdint>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "gateway/transaction_texts.h"
#include "reader/order_lookup.h"

namespace velkor {

class OwnOrders {
 public:
  struct Order {
    std::uint32_t trans_id = 0;
    TransactionValues values;  // of its contract, for a cancel of it
    Side side = Side::Buy;
    std::int32_t lots = 0;  // 0: a transaction that makes no order (a cancel)
    bool closing = false;   // sent by the automatic close
  };
  // A cancel that is due now: the order's number and its contract.
  struct Cancel {
    double number = 0;
    TransactionValues values;
  };

  // Enters a transaction about to be handed on; returns its key.
  std::uint64_t Sending(Order order);
  // The library did not take it: no answer will come.
  void NotSent(std::uint64_t key);

  // The gateway's notifications. A reply or a report that gives the number of an order whose
  // cancel is due returns that cancel.
  std::optional<Cancel> OnReply(std::int32_t aResult, std::int32_t aReplyCode,
                                std::uint32_t aTransactionId, double aOrderNum,
                                std::string_view aMessage);
  std::optional<Cancel> OnOrderStatus(std::uint32_t dwTransID, double dNumber,
                                      std::int32_t nBalance, std::int32_t nStatus);
  void OnTrade(double dONumber, std::int32_t nQty);

  // The numbers to look up in the terminal's order table, and what it said: an order the table
  // holds as no longer active is gone.
  std::vector<double> Numbers() const;
  void Looked(const OrderTableFacts& facts);

  // The lots of the contract's orders on `side` that may still trade; `closing_only` counts only
  // the automatic close's.
  std::int64_t Pending(std::string_view sec_code, Side side, bool closing_only = false) const;

  // Cancels of every order of the contract but the automatic close's: those of the orders whose
  // number is known now; the others' become due when their number comes.
  std::vector<Cancel> CancelAll(std::string_view sec_code);

 private:
  struct Entry {
    std::uint64_t key = 0;
    Order order;
    bool answered = false;  // its transaction's reply came
    bool ended = false;     // refused, filled or cancelled: nothing of it can trade
    double number = 0;      // 0 while unknown
    bool cancel_due = false;
  };
  Entry* Oldest(std::uint32_t trans_id, bool unanswered);
  std::optional<Cancel> CancelIfDue(Entry& entry);
  // An entry goes once it has ended and its reply came: until then a reply of its identifier
  // is still its own.
  void Prune();

  mutable std::mutex mutex_;
  std::vector<Entry> entries_;  // in the order they were sent
  std::uint64_t next_key_ = 1;
};

}  // namespace velkor
