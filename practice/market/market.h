#pragma once
// The practice market: five futures contracts whose best prices walk at random (reproducibly for a
// seed), each with a book of several levels a side, against which the trader's limit orders
// trade. A marketable order trades at the book's prices, walking levels as its quantity needs,
// and the rest of it rests; a resting order trades at its own price once the market reaches it.
// The market keeps the orders, trades and positions per account and contract.
//
// Not thread-safe: the host calls it from one thread at a time.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "practice/market/contracts.h"
#include "practice/market/crowd_book.h"
#include "practice/market/market_types.h"
#include "practice/market/seeded_random.h"

namespace velkor::market {

struct DayState;

struct MarketOptions {
  std::uint64_t seed = 1;
  int depth = 10;  // the crowd's levels a side, 5 to 50
  // Numbers of the first order and the first trade, 1 to 2^50; each next one is one higher.
  std::uint64_t first_order_number = 5'000'000'001;
  std::uint64_t first_trade_number = 9'000'000'001;
};

struct NewOrderRequest {
  std::uint32_t trans_id = 0;
  std::string account;
  int contract = 0;
  bool is_sell = false;
  std::int64_t price = 0;
  std::int64_t quantity = 0;
};

struct KillOrderRequest {
  std::uint64_t number = 0;
  int contract = 0;
  std::string account;  // empty: any account
};

struct KillAllRequest {
  std::string class_code;
  std::optional<int> contract;  // the filters; an empty one lets everything through
  std::string base_contract;
  std::string account;
};

struct MoveOrderRequest {
  std::uint32_t trans_id = 0;
  std::uint64_t number = 0;
  int contract = 0;
  std::int64_t new_price = 0;
  std::optional<std::int64_t> new_quantity;  // none: the order's balance
};

class Market {
 public:
  explicit Market(MarketOptions options = {});

  // --- What the terminal's tables show.
  const std::vector<Contract>& Contracts() const { return contracts_; }
  std::optional<int> FindContract(std::string_view class_code, std::string_view sec_code) const;
  std::optional<int> FindContract(std::string_view sec_code) const;
  // The crowd's levels with the trader's resting lots added, lowest price first: the bids, then
  // the offers; at most the book depth a side.
  std::vector<BookLevel> Book(int contract) const;
  Quotes BestQuotes(int contract) const;
  // In number order.
  const std::vector<Order>& Orders() const { return orders_; }
  const Order* FindOrder(std::uint64_t number) const;
  // In the order they happened.
  const std::vector<Trade>& Trades() const { return trades_; }
  const std::vector<Position>& Positions() const { return positions_; }
  std::int64_t PositionOf(std::string_view account, int contract) const;

  // The notifications that describe an order or a trade as it stands.
  OrderEvent MakeOrderEvent(const Order& order, std::int32_t mode = kModeOnline) const;
  TradeEvent MakeTradeEvent(const Trade& trade, std::int32_t mode = kModeOnline) const;

  // --- Trading. A security index the market does not have is an unknown contract.
  Outcome PlaceOrder(const NewOrderRequest& request);
  Outcome KillOrder(const KillOrderRequest& request);
  Outcome KillAllOrders(const KillAllRequest& request);
  // Takes the order off and puts a new one, with a new number, at the new price.
  Outcome MoveOrder(const MoveOrderRequest& request);

  // --- The random walk: one step of every contract's best prices, unless paused. Resting orders
  // the market reaches trade.
  Notifications Step();
  void Pause() { paused_ = true; }
  void Resume() { paused_ = false; }
  bool Paused() const { return paused_; }

  // --- Control commands. Prices in units of the last decimal place.
  // The crowd's best bid and offer; `level_quantity` above 0 puts that many lots at every level.
  ControlResult SetQuotes(std::string_view sec_code, std::int64_t bid, std::int64_t offer,
                          std::int64_t level_quantity = 0);
  // Both best prices by `steps` price steps, up (positive) or down.
  ControlResult MoveMarket(std::string_view sec_code, std::int64_t steps);
  // Trades the live order's whole balance at its price.
  ControlResult FillOrder(std::uint64_t number);
  ControlResult CancelOrder(std::uint64_t number);
  ControlResult SetPosition(std::string_view account, std::string_view sec_code, std::int64_t net);
  // A trading day gone by: `count` orders of twenty other accounts, spread over the contracts,
  // near the current prices, with as many trades (one fewer for an odd count, a few fewer below
  // ten); the last few orders stay live, far from the market. Every contract's trades add up to
  // nothing and only those accounts' positions move, so the trader's position stays as it was.
  // Added as the newest orders and trades.
  ControlResult AddHistory(std::int64_t count);

  // --- The day (market_day.cpp).
  DayState Day() const;
  // Takes a day kept earlier in place of this one; an error, and nothing changed, when it does
  // not fit this market (numbers out of order, unknown contracts, lots beyond the limits).
  std::string RestoreDay(const DayState& day);
  // A new day: no orders, trades or positions; the numbers go on from the last ones.
  void ClearDay();

 private:
  bool KnownContract(int contract) const;
  std::optional<Refusal> CheckPrice(int contract, std::int64_t price) const;
  static std::optional<Refusal> CheckQuantity(std::int64_t quantity);
  std::optional<Refusal> CheckPositionLimit(std::string_view account, int contract, bool is_sell,
                                            std::int64_t quantity,
                                            std::uint64_t leaving_order) const;

  std::size_t AddOrder(std::uint32_t trans_id, std::string account, int contract, bool is_sell,
                       std::int32_t price, std::int32_t quantity);
  Order* FindMutableOrder(std::uint64_t number);
  void EndOrder(Order& order, std::int32_t status);
  // Records a trade of the order, moves its balance and the position, and adds its event.
  void RecordTrade(Order& order, std::int32_t price, std::int32_t quantity, Notifications& out);
  // What the crowd gives a new order up to its price, taken from the book; none, and nothing
  // taken, when the order would get as far as one of the trader's own orders on the other side.
  std::optional<std::vector<Fill>> TakeForIncoming(int contract, bool is_sell, std::int32_t price,
                                                   std::int64_t quantity);
  // Enters the order with what it traded at once; reports its state, then its trades.
  std::uint64_t Enter(std::uint32_t trans_id, std::string account, int contract, bool is_sell,
                      std::int32_t price, std::int32_t quantity, const std::vector<Fill>& fills,
                      Notifications& out);
  // Resting orders that the crowd's prices have reached trade at their own prices.
  void MatchResting(int contract, Notifications& out);
  // Lays the crowd's book at new best prices, then lets resting orders trade.
  void LayBook(int contract, std::int64_t bid, std::int64_t offer, CrowdBook::Quantities quantities,
               Notifications& out);
  void Walk(int contract, Notifications& out);
  // The crowd's best prices, one derived from the other when a side has been taken empty.
  Quotes CrowdQuotes(int contract) const;
  Position& PositionFor(std::string_view account, int contract);

  MarketOptions options_;
  std::vector<Contract> contracts_;
  std::vector<CrowdBook> crowd_;
  SeededRandom random_;
  std::vector<Order> orders_;      // numbers options_.first_order_number onwards
  std::vector<std::size_t> live_;  // indices of the live orders, oldest first
  std::vector<Trade> trades_;
  std::vector<Position> positions_;
  bool paused_ = false;
};

}  // namespace velkor::market
