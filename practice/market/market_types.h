#pragma once
// The plain records the market keeps and hands out: the trader's orders and trades, positions and
// the book as the terminal shows it. Prices are integers in units of the contract's last decimal
// place; `contract` is the contract's security index.

#include <cstdint>
#include <optional>
#include <string>

#include "practice/market/notifications.h"
#include "practice/market/refusal.h"

namespace velkor::market {

// Bit 0 of an order's flags: the order is active.
inline constexpr std::uint32_t kOrderActiveFlag = 1;

struct Order {
  std::uint64_t number = 0;
  std::uint32_t trans_id = 0;  // of the transaction that made it
  std::string account;
  int contract = 0;
  bool is_sell = false;
  std::int32_t price = 0;
  std::int32_t quantity = 0;
  std::int32_t balance = 0;  // lots not yet traded
  std::int32_t status = kStatusLive;

  bool Active() const { return status == kStatusLive; }
  std::uint32_t Flags() const { return Active() ? kOrderActiveFlag : 0; }

  friend bool operator==(const Order&, const Order&) = default;
};

struct Trade {
  std::uint64_t number = 0;
  std::uint64_t order_number = 0;
  int contract = 0;
  std::string account;
  bool is_sell = false;
  std::int32_t price = 0;
  std::int32_t quantity = 0;

  friend bool operator==(const Trade&, const Trade&) = default;
};

struct Position {
  std::string account;
  int contract = 0;
  std::int64_t net = 0;  // lots, long positive

  friend bool operator==(const Position&, const Position&) = default;
};

// One price of the book as the terminal shows it: the crowd's and the trader's own resting lots.
struct BookLevel {
  std::int32_t price = 0;
  std::int32_t bid_quantity = 0;    // 0 on the offer side
  std::int32_t offer_quantity = 0;  // 0 on the bid side
};

// The best prices of the shown book; 0 where a side is empty.
struct Quotes {
  std::int32_t bid = 0;
  std::int32_t offer = 0;

  friend bool operator==(const Quotes&, const Quotes&) = default;
};

// What a trading operation did: refused, or carried out with the events that followed.
struct Outcome {
  std::optional<Refusal> refusal;
  std::uint64_t order_number = 0;  // the order made, moved to or cancelled
  int cancelled = 0;               // orders a cancel-all took off
  Notifications events;            // order and trade events, in the order they happened
};

// What a control command did: an empty error means done.
struct ControlResult {
  std::string error;
  Notifications events;

  bool ok() const { return error.empty(); }
};

}  // namespace velkor::market
