#pragma once
// The transactions the program sends to the terminal: rows of KEY=VALUE pairs, each ended by
// ";", with their words for the journal. Prices and order numbers are written by the number text
// rule; texts are UTF-8 (the gateway converts them to the library's code page).
//
// The codes and the account come from the settings and the instrument table. None of them may
// add a pair to a transaction: a value holding ';', '=' or a control character gives an empty
// text, and so does a price or order number that is not a finite number. The senders send
// nothing for an empty text.

#include <cstdint>
#include <string>

#include "platform/system.h"

namespace velkor {

// One transaction: its text as the terminal gets it, and the same in the trader's words for the
// journal, both made at once from the same values. An empty text means that a value would have
// made it unsafe: nothing may be sent.
struct Transaction {
  std::string text;
  std::string words;  // "купить 2 RIZ1 по 150030 (транзакция 1)"
  std::string id;     // its TRANS_ID as the text writes it

  bool Empty() const { return text.empty(); }
};

// The values every text takes from the program's state.
struct TransactionValues {
  std::string ClassCode;
  std::string SecCode;
  std::string Account;
  std::string BaseContract;
  char DecimalSeparator = ',';
};

enum class Side { Buy, Sell };

// The fixed identifiers of the hotkey commands.
inline constexpr std::uint32_t kBuyAtOfferTransId = 1;   // buy at the offer plus the offset
inline constexpr std::uint32_t kSellAtBidTransId = 2;    // sell at the bid minus the offset
inline constexpr std::uint32_t kHotkeyOrderTransId = 5;  // place a buy, close, reverse, cancel
inline constexpr std::uint32_t kPlaceSellTransId = 7;    // place a sell at the offer minus offset
inline constexpr std::uint32_t kKillAllTransId = 1000;   // cancel all orders
// The automatic close of the kill switch and of the day's loss limit, and its cancels.
inline constexpr std::uint32_t kGuardCancelTransId = 8;
inline constexpr std::uint32_t kGuardCloseTransId = 9;

// What the engine does with a transaction; the digit that ends its identifier.
enum class EngineAction : std::uint8_t {
  StopMoved = 1,
  StopPlaced = 2,
  StopCancelled = 3,
  TakeMoved = 4,
  TakePlaced = 5,
  TakeCancelled = 6,
};

// The engine's identifier: the time of day as hhmmss and the action's digit. `value` is the
// number those digits give, which the replies carry back (a leading zero of the hour drops out).
struct EngineTransactionId {
  std::string text;
  std::uint32_t value = 0;
};
EngineTransactionId MakeEngineTransactionId(const platform::TimeOfDay& time, EngineAction action);

// NEW_ORDER, a limit order of `quantity` lots at `price`.
Transaction NewOrderText(const TransactionValues& values, std::uint32_t hotkey_trans_id, Side side,
                         double price, std::int32_t quantity);
Transaction NewOrderText(const TransactionValues& values, const EngineTransactionId& id, Side side,
                         double price, std::int32_t quantity);

// KILL_ORDER, cancelling the order numbered `order_number`.
Transaction KillOrderText(const TransactionValues& values, std::uint32_t hotkey_trans_id,
                          double order_number);
Transaction KillOrderText(const TransactionValues& values, const EngineTransactionId& id,
                          double order_number);

// KILL_ALL_FUTURES_ORDERS for the account and the base contract, identifier 1000.
Transaction KillAllFuturesOrdersText(const TransactionValues& values);

// MOVE_ORDERS: the order moves to `new_price` and keeps its quantity (MODE=0).
Transaction MoveOrdersText(const TransactionValues& values, const EngineTransactionId& id,
                           double order_number, double new_price);
// MOVE_ORDERS: the order moves to `new_price` and gets `new_quantity` lots (MODE=1).
Transaction MoveOrdersText(const TransactionValues& values, const EngineTransactionId& id,
                           double order_number, double new_price, std::int32_t new_quantity);

}  // namespace velkor
