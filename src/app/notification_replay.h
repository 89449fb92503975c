#pragma once
// The library tells again what it told before: whenever a subscription starts (at start-up and
// after every reconnect) it first reports every order and trade it knows already, then says that
// this first report has ended, then goes on with the new ones. The trade reports feed the exit
// ledger and the presses' orders, which count what traded: a trade told twice would count twice.
// So each trade goes on once, by its number, and an order goes on only when its state (number,
// balance, status) differs from the one told last. Window thread only.

#include <cstdint>
#include <unordered_map>
#include <unordered_set>

namespace velkor {

class NotificationReplay {
 public:
  enum class Verdict {
    kNews,       // hand it on
    kRepeat,     // told before: drop it
    kReportEnd,  // the end of a first report: no order or trade of its own
  };

  Verdict Order(std::int32_t nMode, std::uint32_t dwTransID, double dNumber, std::int32_t nBalance,
                std::int32_t nStatus);
  Verdict Trade(std::int32_t nMode, double dNumber);

  // How many orders (trades) the first report that has just ended named, the repeats too (and
  // those of a report broken off by a lost link before it, each once).
  int ReportedOrders() const { return reported_orders_; }
  // Whether a first report of the orders has ended, and every order told so far, as told last:
  // for an exit engine made after the report, which would otherwise never hear of them.
  bool OrdersReported() const { return orders_reported_; }
  template <typename Each>
  void ForEachOrder(Each each) const {
    for (const auto& [number, state] : orders_)
      each(state.trans_id, number, state.balance, state.status);
  }
  int ReportedTrades() const { return reported_trades_; }

 private:
  struct OrderState {
    std::uint32_t trans_id = 0;
    std::int32_t balance = 0;
    std::int32_t status = 0;
    friend bool operator==(const OrderState&, const OrderState&) = default;
  };
  std::unordered_map<double, OrderState> orders_;
  std::unordered_set<double> trades_;
  std::unordered_set<double> reporting_orders_;  // named in the first report under way
  std::unordered_set<double> reporting_trades_;
  int reported_orders_ = 0;
  bool orders_reported_ = false;
  int reported_trades_ = 0;
};

}  // namespace velkor
