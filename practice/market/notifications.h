#pragma once
// What the market tells the trading interface's client, in the order the client sees it: the
// reply to a transaction, then the status of each order it touched, then each trade. Prices are
// in the trader's units (the integer price over the contract's scale); order and trade numbers
// are whole numbers held in doubles, as the client receives them.

#include <cstdint>
#include <string>
#include <variant>
#include <vector>

namespace velkor::market {

// Reply codes: carried out; the text could not be read; the market refused it.
inline constexpr std::int32_t kReplyExecuted = 3;
inline constexpr std::int32_t kReplyInvalid = 2;
inline constexpr std::int32_t kReplyRefused = 4;

// Order statuses.
inline constexpr std::int32_t kStatusLive = 1;
inline constexpr std::int32_t kStatusCancelled = 2;
inline constexpr std::int32_t kStatusFilled = 3;

// The mode of a notification made as things happen (not part of a first report); of one of the
// first report of a subscription, of what was known before it started; and of the notification
// that ends that report (it names no order or trade: its numbers are 0).
inline constexpr std::int32_t kModeOnline = 0;
inline constexpr std::int32_t kModeInitial = 1;
inline constexpr std::int32_t kModeInitialEnd = 2;

struct Reply {
  std::int32_t result = 0;     // 0: the reply was delivered
  std::int32_t ext_error = 0;  // 0, or the refusal's reason
  std::int32_t reply_code = 0;
  std::uint32_t trans_id = 0;
  double order_num = 0;
  std::string message;  // UTF-8
};

struct OrderEvent {
  std::int32_t mode = kModeOnline;
  std::uint32_t trans_id = 0;  // of the transaction that made the order
  double number = 0;
  std::string class_code;
  std::string sec_code;
  double price = 0;
  std::int32_t balance = 0;  // quantity not yet traded
  double value = 0;          // price times quantity
  std::int32_t is_sell = 0;
  std::int32_t status = kStatusLive;
  std::int32_t descriptor = 0;
};

struct TradeEvent {
  std::int32_t mode = kModeOnline;
  double number = 0;
  double order_number = 0;
  std::string class_code;
  std::string sec_code;
  double price = 0;
  std::int32_t qty = 0;
  double value = 0;  // price times quantity
  std::int32_t is_sell = 0;
  std::int32_t descriptor = 0;
};

using Notification = std::variant<Reply, OrderEvent, TradeEvent>;
using Notifications = std::vector<Notification>;

}  // namespace velkor::market
