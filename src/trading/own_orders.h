#pragma once
// The orders that Velkor's hotkeys and its automatic close sent, from the moment they go until
// the terminal says they ended: the position limit counts them as though they filled, the close
// key and the automatic close never close twice what a close of theirs still has on its way, and
// the day's loss limit cancels them. (The exit engine keeps its own orders in its ledger.)
//
// The hotkeys' identifiers are fixed and several commands share one, so a reply is matched to
// the oldest transaction of its identifier still waiting for one: the library answers the
// transactions in the order it was handed them. Every transaction of these identifiers is
// therefore entered, cancels too. Any thread.

#include <cstdint>
#include <map>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "gateway/transaction_texts.h"
#include "reader/order_lookup.h"

namespace velkor {

// What became of a transaction, as far as its sender needs to know.
enum class TransactionFate : std::uint8_t {
  kWaiting,     // no answer yet
  kCarriedOut,  // the terminal carried it out
  kRefused,     // the terminal refused it or the library did not take it: certainly not placed
  kUnknown,     // the library answered for the terminal: it may have been carried out
};

class OwnOrders {
 public:
  struct Order {
    std::uint32_t trans_id = 0;
    TransactionValues values;  // of its contract, for a cancel of it
    Side side = Side::Buy;
    std::int32_t lots = 0;   // 0: a transaction that makes no order (a cancel)
    bool closing = false;    // it closes the position: the close key's or the automatic close's
    bool watched = false;    // its sender asks for its fate (FateOf)
    double cancels = 0;      // for a cancel of one order: that order's number
    std::int32_t price = 0;  // a new order's price, scaled
  };
  // An order of ours that may still trade, as the first tab shows it.
  struct Working {
    Side side = Side::Buy;
    std::int32_t price = 0;
    std::int32_t lots = 0;
  };
  // A cancel that is due now: the order's number and its contract.
  struct Cancel {
    double number = 0;
    TransactionValues values;
  };

  // Enters a transaction about to be handed on; returns its key.
  std::uint64_t Sending(Order order);
  // Enters a close, unless the lots of the contract's closes on its side still on their way are
  // no longer `expected_pending`: the check and the entry are one step, so that two closes
  // decided at the same moment never both go. 0 when it was not entered.
  std::uint64_t SendingClose(Order order, std::int64_t expected_pending);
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
  // Raised by every notification, whatever it concerns: a reading of the terminal taken while it
  // changed may not fit what is known of the orders.
  std::uint64_t Generation() const;

  // The numbers to look up in the terminal's order table, and what it said: an order the table
  // holds as no longer active is gone.
  std::vector<double> Numbers() const;
  void Looked(const OrderTableFacts& facts);
  // The terminal's order table holds no active order of the contract: an automatic close whose
  // answer was lost rests nowhere, and whatever it did shows in the position.
  void NoneActiveIn(std::string_view sec_code);

  // The lots of the contract's orders on `side` that may still trade; `closing_only` counts only
  // the closes'.
  std::int64_t Pending(std::string_view sec_code, Side side, bool closing_only = false) const;
  // The contract's orders that may still trade, oldest first.
  std::vector<Working> WorkingOf(std::string_view sec_code) const;
  // Some order of the contract may still trade.
  bool MayTrade(std::string_view sec_code) const;

  // Cancels of every order of the contract but the closes (or only of those on `side`): those
  // of the orders whose number is known now; the others' become due when their number comes.
  // An order whose cancel is on its way, or was carried out, is not cancelled again.
  std::vector<Cancel> CancelAll(std::string_view sec_code);
  std::vector<Cancel> CancelSide(std::string_view sec_code, Side side);

  // The fate of a watched transaction, until its sender forgets it.
  TransactionFate FateOf(std::uint64_t key) const;
  void Forget(std::uint64_t key);

 private:
  struct Entry {
    std::uint64_t key = 0;
    Order order;
    bool answered = false;  // its transaction's reply came
    bool ended = false;     // refused, filled or cancelled: nothing of it can trade
    // An automatic close whose answer the library gave for the terminal: it may rest in the
    // book, so its lots count until the order table shows nothing active in its contract.
    bool doubtful = false;
    double number = 0;  // 0 while unknown
    bool cancel_due = false;
    bool cancel_sent = false;  // a cancel of it is on its way or was carried out
  };
  Entry* Oldest(std::uint32_t trans_id, bool unanswered);
  std::int64_t PendingLocked(std::string_view sec_code, Side side, bool closing_only) const;
  std::uint64_t Enter(Order order);
  Entry* ByNumber(double number);
  std::optional<Cancel> CancelIfDue(Entry& entry);
  std::vector<Cancel> CancelWhere(std::string_view sec_code, const std::optional<Side>& side);
  // What the fate of a cancel means for the order it cancels.
  void CancelAnswered(const Entry& cancel, TransactionFate fate);
  void Settle(const Entry& entry, TransactionFate fate);
  // An entry goes once it has ended and its reply came: until then a reply of its identifier
  // is still its own.
  void Prune();

  mutable std::mutex mutex_;
  std::vector<Entry> entries_;                      // in the order they were sent
  std::map<std::uint64_t, TransactionFate> fates_;  // of the watched ones
  std::uint64_t next_key_ = 1;
  std::uint64_t generation_ = 0;
};

}  // namespace velkor
