// The trader's orders: the checks an order must pass, entering, cancelling and moving orders, and
// their trades against the crowd's book.

#include <algorithm>
#include <string>
#include <utility>

#include "core/number_text.h"
#include "practice/market/market.h"
#include "practice/market/market_limits.h"

namespace velkor::market {
namespace {

Outcome Refused(RefusalReason reason, std::string detail = {}) {
  Outcome outcome;
  outcome.refusal = Refusal{reason, std::move(detail)};
  return outcome;
}

}  // namespace

// Indexes the contract list directly, so the contract must be known already. A price that passes
// fits 32 bits, which the callers rely on when they narrow it. A price off the grid is refused
// with the step itself as the detail.
std::optional<Refusal> Market::CheckPrice(int contract, std::int64_t price) const {
  const Contract& listing = contracts_[static_cast<std::size_t>(contract)];
  if (price <= 0) return Refusal{RefusalReason::kNonPositivePrice, {}};
  if (price > kMaxPrice) return Refusal{RefusalReason::kPriceOutOfRange, {}};
  if (price % listing.price_step != 0)
    return Refusal{RefusalReason::kPriceOffStep,
                   FormatScaledPrice(listing.price_step, listing.Scale(), '.')};
  return std::nullopt;
}

std::optional<Refusal> Market::CheckQuantity(std::int64_t quantity) {
  if (quantity <= 0) return Refusal{RefusalReason::kNonPositiveQuantity, {}};
  if (quantity > kMaxOrderQuantity) return Refusal{RefusalReason::kQuantityTooLarge, {}};
  return std::nullopt;
}

// Works out the immediate fills of an order that is not entered yet. An empty list means that
// nothing trades and the order may rest; no value at all means that it must be refused.
std::optional<std::vector<Fill>> Market::TakeForIncoming(int contract, bool is_sell,
                                                         std::int32_t price,
                                                         std::int64_t quantity) {
  const std::int32_t step = contracts_[static_cast<std::size_t>(contract)].price_step;
  // The trader's own best order on the other side: the crowd's liquidity counts only at prices
  // better than it, since at its price the own order stands first.
  std::optional<std::int32_t> own;
  // Finds the opposite order the newcomer would meet first: the highest resting buy for a sell,
  // the lowest resting sell for a buy. Accounts are not compared, so a live order of any account
  // in this contract counts.
  for (const std::size_t index : live_) {
    const Order& resting = orders_[index];
    if (resting.contract != contract || resting.is_sell == is_sell) continue;
    if (!own || (is_sell ? resting.price > *own : resting.price < *own)) own = resting.price;
  }
  std::int32_t crowd_limit = price;
  // Stops the crowd's part one step short of that order. For a buy at 105 against a resting sell
  // at 103 with a step of 1, the crowd is used up to 102.
  if (own) crowd_limit = is_sell ? std::max(price, *own + step) : std::min(price, *own - step);

  // Tried on copies, so that a refused order leaves the book and the random sequence as they were.
  CrowdBook book = crowd_[static_cast<std::size_t>(contract)];
  SeededRandom random = random_;
  std::vector<Fill> fills =
      book.Take(is_sell ? BookSide::kBid : BookSide::kAsk, crowd_limit, quantity, random);
  std::int64_t filled = 0;
  for (const Fill& fill : fills)
    filled += fill.quantity;
  const bool reaches_own = own && (is_sell ? price <= *own : price >= *own);
  // Reaching the resting order matters only if lots are left over. In that example, a buy of 10
  // passes when the crowd offers 10 lots up to 102, and is refused when it offers 6, since the
  // other 4 would trade with the resting sell.
  if (filled < quantity && reaches_own) return std::nullopt;
  crowd_[static_cast<std::size_t>(contract)] = std::move(book);
  random_ = random;
  return fills;
}

// Assumes that all live orders on the same side fill along with the new one; opposite orders are
// left out, as they may never trade. With a net of 999990 and a live buy of 5, a buy of 5 more
// just fits and a buy of 6 is refused. Order numbers start at 1 or higher, so a leaving order of 0
// excludes nothing.
std::optional<Refusal> Market::CheckPositionLimit(std::string_view account, int contract,
                                                  bool is_sell, std::int64_t quantity,
                                                  std::uint64_t leaving_order) const {
  std::int64_t pending = quantity;
  for (const std::size_t index : live_) {
    const Order& order = orders_[index];
    if (order.account == account && order.contract == contract && order.is_sell == is_sell &&
        order.number != leaving_order)
      pending += order.balance;
  }
  const std::int64_t worst = PositionOf(account, contract) + (is_sell ? -pending : pending);
  if (worst > kPositionLimit || worst < -kPositionLimit)
    return Refusal{RefusalReason::kPositionLimit, {}};
  return std::nullopt;
}

// Numbers follow from the vector's size, so orders must never be erased from it, or numbers would
// repeat and lookups would go wrong. Returns an index because adding an order may move the others
// in memory.
std::size_t Market::AddOrder(std::uint32_t trans_id, std::string account, int contract,
                             bool is_sell, std::int32_t price, std::int32_t quantity) {
  Order order;
  order.number = options_.first_order_number + orders_.size();
  order.trans_id = trans_id;
  order.account = std::move(account);
  order.contract = contract;
  order.is_sell = is_sell;
  order.price = price;
  order.quantity = quantity;
  order.balance = quantity;
  orders_.push_back(std::move(order));
  live_.push_back(orders_.size() - 1);
  return orders_.size() - 1;
}

// Takes the order off the live list but keeps it in the order table. Removal preserves the age
// order of the rest, which matching relies on for time priority. It also shifts the live list, so
// loops that may end orders must run over a copy.
void Market::EndOrder(Order& order, std::int32_t status) {
  order.status = status;
  const std::size_t index = static_cast<std::size_t>(order.number - options_.first_order_number);
  live_.erase(std::remove(live_.begin(), live_.end(), index), live_.end());
}

// Leaves the status alone even when the balance reaches zero: the caller ends the order once its
// last fill is booked. The quantity must not exceed the balance.
void Market::RecordTrade(Order& order, std::int32_t price, std::int32_t quantity,
                         Notifications& out) {
  Trade trade;
  trade.number = options_.first_trade_number + trades_.size();
  trade.order_number = order.number;
  trade.contract = order.contract;
  trade.account = order.account;
  trade.is_sell = order.is_sell;
  trade.price = price;
  trade.quantity = quantity;
  trades_.push_back(std::move(trade));
  order.balance -= quantity;
  PositionFor(order.account, order.contract).net += order.is_sell ? -quantity : quantity;
  // Built from the stored trade, because the local one has been moved from.
  out.emplace_back(std::in_place_type<TradeEvent>, MakeTradeEvent(trades_.back()));
}

// The reference stays valid throughout, since no other order is added before the return. Trades
// are gathered apart so that the order event can carry the final balance and status and still
// precede them. Lots without a fill stay live.
std::uint64_t Market::Enter(std::uint32_t trans_id, std::string account, int contract, bool is_sell,
                            std::int32_t price, std::int32_t quantity,
                            const std::vector<Fill>& fills, Notifications& out) {
  Order& order =
      orders_[AddOrder(trans_id, std::move(account), contract, is_sell, price, quantity)];
  Notifications trades;
  for (const Fill& fill : fills)
    RecordTrade(order, fill.price, fill.quantity, trades);
  if (order.balance == 0) EndOrder(order, kStatusFilled);
  out.emplace_back(std::in_place_type<OrderEvent>, MakeOrderEvent(order));
  out.insert(out.end(), trades.begin(), trades.end());
  return order.number;
}

void Market::MatchResting(int contract, Notifications& out) {
  // A copy of the indices, since ending an order below changes the live list.
  std::vector<std::size_t> resting;
  for (const std::size_t index : live_)
    if (orders_[index].contract == contract) resting.push_back(index);
  // Price first, then time: the highest buy and the lowest sell trade first.
  std::stable_sort(resting.begin(), resting.end(), [&](std::size_t a, std::size_t b) {
    const Order& x = orders_[a];
    const Order& y = orders_[b];
    // Buys come before sells. Orders equal in side and price compare as equal, and the stable sort
    // then leaves the older one first.
    if (x.is_sell != y.is_sell) return !x.is_sell;
    return x.is_sell ? x.price < y.price : x.price > y.price;
  });
  for (const std::size_t index : resting) {
    Order& order = orders_[index];
    // Draws on the book and the generator directly, with no trial copies, because a resting order
    // cannot be refused. Earlier orders in the sequence may have used up the levels a later one
    // needs.
    const auto fills = crowd_[static_cast<std::size_t>(contract)].Take(
        order.is_sell ? BookSide::kBid : BookSide::kAsk, order.price, order.balance, random_);
    if (fills.empty()) continue;
    Notifications trades;
    for (const Fill& fill : fills)
      RecordTrade(order, order.price, fill.quantity, trades);
    if (order.balance == 0) EndOrder(order, kStatusFilled);
    out.emplace_back(std::in_place_type<OrderEvent>, MakeOrderEvent(order));
    out.insert(out.end(), trades.begin(), trades.end());
  }
}

bool Market::KnownContract(int contract) const {
  return contract >= 0 && contract < static_cast<int>(contracts_.size());
}

// The contract check comes first because later checks index by it, and the quantity check precedes
// the position sum. Nothing changes until TakeForIncoming succeeds, and after that nothing can
// refuse the order.
Outcome Market::PlaceOrder(const NewOrderRequest& request) {
  if (!KnownContract(request.contract)) return Refused(RefusalReason::kUnknownContract);
  if (!ValidAccount(request.account)) return Refused(RefusalReason::kBadValue, "ACCOUNT");
  if (auto refusal = CheckQuantity(request.quantity)) return {refusal, 0, 0, {}};
  if (auto refusal = CheckPrice(request.contract, request.price)) return {refusal, 0, 0, {}};
  if (auto refusal = CheckPositionLimit(request.account, request.contract, request.is_sell,
                                        request.quantity, 0))
    return {refusal, 0, 0, {}};
  const auto price = static_cast<std::int32_t>(request.price);
  const auto fills = TakeForIncoming(request.contract, request.is_sell, price, request.quantity);
  if (!fills) return Refused(RefusalReason::kCrossTrade);

  Outcome outcome;
  outcome.order_number =
      Enter(request.trans_id, request.account, request.contract, request.is_sell, price,
            static_cast<std::int32_t>(request.quantity), *fills, outcome.events);
  return outcome;
}

Outcome Market::KillOrder(const KillOrderRequest& request) {
  if (!KnownContract(request.contract)) return Refused(RefusalReason::kUnknownContract);
  Order* order = FindMutableOrder(request.number);
  // A wrong contract or account gets the same answer as a number that does not exist.
  if (!order || order->contract != request.contract ||
      (!request.account.empty() && order->account != request.account))
    return Refused(RefusalReason::kUnknownOrder, std::to_string(request.number));
  if (!order->Active())
    return Refused(RefusalReason::kOrderNotActive, std::to_string(request.number));
  Outcome outcome;
  outcome.order_number = order->number;
  EndOrder(*order, kStatusCancelled);
  outcome.events.emplace_back(std::in_place_type<OrderEvent>, MakeOrderEvent(*order));
  return outcome;
}

Outcome Market::KillAllOrders(const KillAllRequest& request) {
  const bool known_class =
      std::any_of(contracts_.begin(), contracts_.end(),
                  [&](const Contract& c) { return c.class_code == request.class_code; });
  if (!known_class) return Refused(RefusalReason::kUnknownContract);
  Outcome outcome;
  // Filters that match no order are not an error: with a known class the result is a success with
  // a count of 0.
  const std::vector<std::size_t> live = live_;
  for (const std::size_t index : live) {
    Order& order = orders_[index];
    const Contract& listing = contracts_[static_cast<std::size_t>(order.contract)];
    if (listing.class_code != request.class_code) continue;
    if (request.contract && order.contract != *request.contract) continue;
    if (!request.base_contract.empty() && listing.base_contract != request.base_contract) continue;
    if (!request.account.empty() && order.account != request.account) continue;
    EndOrder(order, kStatusCancelled);
    outcome.events.emplace_back(std::in_place_type<OrderEvent>, MakeOrderEvent(order));
    ++outcome.cancelled;
  }
  return outcome;
}

// All refusals come before the old order is touched, so a failed move leaves it live and
// unchanged.
Outcome Market::MoveOrder(const MoveOrderRequest& request) {
  if (!KnownContract(request.contract)) return Refused(RefusalReason::kUnknownContract);
  const Order* old = FindOrder(request.number);
  if (!old || old->contract != request.contract)
    return Refused(RefusalReason::kUnknownOrder, std::to_string(request.number));
  if (!old->Active())
    return Refused(RefusalReason::kOrderNotActive, std::to_string(request.number));
  const std::int64_t quantity = request.new_quantity.value_or(old->balance);
  if (auto refusal = CheckQuantity(quantity)) return {refusal, 0, 0, {}};
  if (auto refusal = CheckPrice(request.contract, request.new_price)) return {refusal, 0, 0, {}};
  // The old order is left out of the sum, as it will be gone. With a net of 900000, moving a buy
  // of 100000 lots reaches exactly 1000000 and passes; counting it twice would give 1100000.
  if (auto refusal =
          CheckPositionLimit(old->account, request.contract, old->is_sell, quantity, old->number))
    return {refusal, 0, 0, {}};
  const auto price = static_cast<std::int32_t>(request.new_price);
  // The order taken off stands on the same side, so it never stops its successor.
  const auto fills = TakeForIncoming(request.contract, old->is_sell, price, quantity);
  if (!fills) return Refused(RefusalReason::kCrossTrade);

  // Copies: entering the new order may move the old one in memory.
  const std::string account = old->account;
  const bool is_sell = old->is_sell;
  Outcome outcome;
  // Found without fail, since the same number was looked up above and no order has been added
  // since.
  Order& leaving = *FindMutableOrder(request.number);
  EndOrder(leaving, kStatusCancelled);
  // Reported before Enter, which may move the order in memory; the terminal thus sees the
  // cancellation ahead of the new order.
  outcome.events.emplace_back(std::in_place_type<OrderEvent>, MakeOrderEvent(leaving));
  outcome.order_number = Enter(request.trans_id, account, request.contract, is_sell, price,
                               static_cast<std::int32_t>(quantity), *fills, outcome.events);
  return outcome;
}

}  // namespace velkor::market
