#pragma once
// What the terminal's trading interface has told of orders and trades, kept to hold a layout
// that is not built in to it: each order's number and whether it was last reported active, and
// each trade's price, lots and side. The terminal's own tables, read by that layout, must agree.
// Only the latest ones are kept, so that checking them costs the same all day. The window
// thread, which receives the notifications, keeps and checks them.

#include <cstddef>
#include <cstdint>
#include <deque>

namespace velkor {

struct NotifiedOrder {
  double number = 0;
  bool active = false;
};

struct NotifiedTrade {
  double price = 0;  // in the contract's units, as the interface gives it: 150130 or 1.1700
  std::int32_t quantity = 0;
  bool sell = false;
};

class LayoutEvidence {
 public:
  static constexpr std::size_t kKept = 64;

  // A notification of the order `number`; a later one of the same number replaces it.
  void OnOrder(double number, bool active);
  void OnTrade(const NotifiedTrade& trade);
  // The notifications came from the terminal process `process_id`; those of another process
  // before it are dropped, as its orders and trades are not this one's.
  void Attach(std::uint32_t process_id);

  const std::deque<NotifiedOrder>& Orders() const { return orders_; }
  const std::deque<NotifiedTrade>& Trades() const { return trades_; }
  bool Empty() const { return orders_.empty() && trades_.empty(); }

 private:
  std::uint32_t process_id_ = 0;
  std::deque<NotifiedOrder> orders_;  // oldest first
  std::deque<NotifiedTrade> trades_;  // oldest first
};

}  // namespace velkor
