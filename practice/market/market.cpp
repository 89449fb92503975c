/*
 * Runs the market apart from order entry: set-up, table lookups, notification building, the random
 * walk and the control commands. A contract index selects the same instrument in the contract list
 * and in the list of crowd books. The walk and the control commands change the crowd's best prices
 * through LayBook, which lays new levels and then lets resting orders trade against them. All
 * contracts share one random generator, so a seed reproduces a run when the same calls come in the
 * same order. Control commands check their arguments first, so an error text means that nothing
 * changed.
 */
#include "practice/market/market.h"

#include <algorithm>
#include <limits>
#include <utility>

#include "practice/market/market_limits.h"

namespace velkor::market {
namespace {

// Guards the upper end alone, which is enough for sums of lots: many resting orders at one price
// can add up past 32 bits.
std::int32_t ClampToInt32(std::int64_t value) {
  return static_cast<std::int32_t>(
      std::min<std::int64_t>(value, std::numeric_limits<std::int32_t>::max()));
}

}  // namespace

Market::Market(MarketOptions options)
    : options_(options), contracts_(DefaultContracts()), random_(options.seed) {
  options_.depth = std::clamp(options_.depth, 5, 50);
  // Whole numbers stay exact in the doubles the notifications carry.
  constexpr std::uint64_t kLargestFirstNumber = std::uint64_t{1} << 50;
  options_.first_order_number =
      std::clamp<std::uint64_t>(options_.first_order_number, 1, kLargestFirstNumber);
  options_.first_trade_number =
      std::clamp<std::uint64_t>(options_.first_trade_number, 1, kLargestFirstNumber);
  // Built in contract order, because the other methods use one index for both lists.
  for (const Contract& contract : contracts_)
    crowd_.emplace_back(contract.price_step, options_.depth, contract.max_level_quantity);
  // No order exists yet, so laying the opening books cannot produce an event worth keeping.
  Notifications none;
  for (int c = 0; c < static_cast<int>(contracts_.size()); ++c) {
    const Contract& contract = contracts_[static_cast<std::size_t>(c)];
    LayBook(c, contract.first_bid, contract.first_bid + contract.price_step, {}, none);
  }
}

std::optional<int> Market::FindContract(std::string_view class_code,
                                        std::string_view sec_code) const {
  for (std::size_t i = 0; i < contracts_.size(); ++i)
    if (contracts_[i].class_code == class_code && contracts_[i].sec_code == sec_code)
      return static_cast<int>(i);
  return std::nullopt;
}

std::optional<int> Market::FindContract(std::string_view sec_code) const {
  for (std::size_t i = 0; i < contracts_.size(); ++i)
    if (contracts_[i].sec_code == sec_code) return static_cast<int>(i);
  return std::nullopt;
}

std::vector<BookLevel> Market::Book(int contract) const {
  const CrowdBook& crowd = crowd_.at(static_cast<std::size_t>(contract));
  // Price and lots, best first, per side.
  std::vector<std::pair<std::int32_t, std::int64_t>> bids, offers;
  for (const Level& level : crowd.Bids())
    bids.emplace_back(level.price, level.quantity);
  for (const Level& level : crowd.Asks())
    offers.emplace_back(level.price, level.quantity);
  // Resting orders join the crowd's level at the same price or open a level of their own. New
  // levels are appended out of order, hence the sorting below.
  for (const std::size_t index : live_) {
    const Order& order = orders_[index];
    if (order.contract != contract) continue;
    auto& side = order.is_sell ? offers : bids;
    const auto at = std::find_if(side.begin(), side.end(),
                                 [&](const auto& level) { return level.first == order.price; });
    if (at == side.end())
      side.emplace_back(order.price, order.balance);
    else
      at->second += order.balance;
  }
  std::sort(bids.begin(), bids.end(),
            [](const auto& a, const auto& b) { return a.first > b.first; });
  std::sort(offers.begin(), offers.end(),
            [](const auto& a, const auto& b) { return a.first < b.first; });
  // Cut after sorting, so that the levels dropped are the ones furthest from the market.
  const auto depth = static_cast<std::size_t>(options_.depth);
  bids.resize(std::min(bids.size(), depth));
  offers.resize(std::min(offers.size(), depth));

  std::vector<BookLevel> book;
  // Bids were sorted from the highest down; walking them backwards makes the whole book rise in
  // price, as BestQuotes expects.
  for (auto bid = bids.rbegin(); bid != bids.rend(); ++bid)
    book.push_back({bid->first, ClampToInt32(bid->second), 0});
  for (const auto& offer : offers)
    book.push_back({offer.first, 0, ClampToInt32(offer.second)});
  return book;
}

// Relies on the rising order of Book: the last bid seen is the highest, the first offer seen is
// the lowest. Zero can mean "no offer yet" because a valid price is at least 1.
Quotes Market::BestQuotes(int contract) const {
  Quotes quotes;
  for (const BookLevel& level : Book(contract)) {
    if (level.bid_quantity > 0) quotes.bid = level.price;
    if (level.offer_quantity > 0 && quotes.offer == 0) quotes.offer = level.price;
  }
  return quotes;
}

// Order numbers have no gaps, so the distance from the first number is the index: with a first
// number of 5000000001, order 5000000003 is at index 2. The pointer holds until another order is
// added.
const Order* Market::FindOrder(std::uint64_t number) const {
  if (number < options_.first_order_number) return nullptr;
  const std::uint64_t index = number - options_.first_order_number;
  return index < orders_.size() ? &orders_[index] : nullptr;
}

// Casting const away is legal here because the method itself runs on a non-const market.
Order* Market::FindMutableOrder(std::uint64_t number) {
  return const_cast<Order*>(std::as_const(*this).FindOrder(number));
}

std::int64_t Market::PositionOf(std::string_view account, int contract) const {
  for (const Position& position : positions_)
    if (position.account == account && position.contract == contract) return position.net;
  return 0;
}

// Creates a flat position on first use. Use the reference at once: a later call may grow the
// vector and move its elements.
Position& Market::PositionFor(std::string_view account, int contract) {
  for (Position& position : positions_)
    if (position.account == account && position.contract == contract) return position;
  positions_.push_back({std::string(account), contract, 0});
  return positions_.back();
}

// The value field is the price times the full original quantity, not the balance. An ED order for
// 10 lots at 11700 is reported with price 1.17 and value 11.7, even when part of it has traded.
// The last field is the order's zero-based index.
OrderEvent Market::MakeOrderEvent(const Order& order, std::int32_t mode) const {
  const Contract& contract = contracts_.at(static_cast<std::size_t>(order.contract));
  const double price = static_cast<double>(order.price) / static_cast<double>(contract.Scale());
  return {mode,
          order.trans_id,
          static_cast<double>(order.number),
          contract.class_code,
          contract.sec_code,
          price,
          order.balance,
          price * order.quantity,
          order.is_sell ? 1 : 0,
          order.status,
          static_cast<std::int32_t>(order.number - options_.first_order_number)};
}

TradeEvent Market::MakeTradeEvent(const Trade& trade, std::int32_t mode) const {
  const Contract& contract = contracts_.at(static_cast<std::size_t>(trade.contract));
  const double price = static_cast<double>(trade.price) / static_cast<double>(contract.Scale());
  return {mode,
          static_cast<double>(trade.number),
          static_cast<double>(trade.order_number),
          contract.class_code,
          contract.sec_code,
          price,
          trade.quantity,
          price * trade.quantity,
          trade.is_sell ? 1 : 0,
          static_cast<std::int32_t>(trade.number - options_.first_trade_number)};
}

Quotes Market::CrowdQuotes(int contract) const {
  const Contract& listing = contracts_[static_cast<std::size_t>(contract)];
  const CrowdBook& crowd = crowd_[static_cast<std::size_t>(contract)];
  const auto bid = crowd.BestBid();
  const auto offer = crowd.BestAsk();
  if (bid && offer) return {*bid, *offer};
  if (bid) return {*bid, *bid + listing.price_step};
  if (offer) return {*offer - listing.price_step, *offer};
  return {listing.first_bid, listing.first_bid + listing.price_step};
}

// Callers must pass prices that already fit the market's range, since they are narrowed to 32 bits
// here. Matching comes second, because resting orders have to meet the new levels and not the old
// ones.
void Market::LayBook(int contract, std::int64_t bid, std::int64_t offer,
                     CrowdBook::Quantities quantities, Notifications& out) {
  crowd_[static_cast<std::size_t>(contract)].Lay(
      static_cast<std::int32_t>(bid), static_cast<std::int32_t>(offer), quantities, random_);
  MatchResting(contract, out);
}

void Market::Walk(int contract, Notifications& out) {
  const std::int64_t step = contracts_[static_cast<std::size_t>(contract)].price_step;
  const Quotes quotes = CrowdQuotes(contract);
  // Mostly a step up or down or none; the spread closes up after it widened and opens now and
  // then.
  const std::uint32_t move = random_.Below(10);
  // Of ten equally likely draws, 0 to 2 go down, 3 to 6 stay and 7 to 9 go up, so the walk has no
  // drift.
  const std::int64_t shift = move < 3 ? -step : move < 7 ? 0 : step;
  std::int64_t bid = quotes.bid + shift;
  std::int64_t offer = quotes.offer + shift;
  const std::int64_t spread = (offer - bid) / step;
  // A spread wider than one step narrows by a step half of the time; a spread of one step widens
  // one time in ten. A coin toss picks the side that moves. The narrowing needs a spread above 1,
  // or bid and offer would meet.
  if (spread > 1 && random_.Below(2) == 0) {
    if (random_.Below(2) == 0)
      bid += step;
    else
      offer -= step;
  } else if (spread == 1 && random_.Below(10) == 0) {
    if (random_.Below(2) == 0)
      bid -= step;
    else
      offer += step;
  }
  // At either edge both prices move by the same amount, so the spread survives. With a step of 1,
  // a bid of 0 and an offer of 1 become 1 and 2.
  if (bid < step) {
    offer += step - bid;
    bid = step;
  }
  if (offer > kMaxPrice) {
    bid -= offer - kMaxPrice;
    offer = kMaxPrice;
  }
  // No fixed quantity, but stirring: levels that keep their price change by up to two lots, so the
  // book looks alive between moves.
  LayBook(contract, bid, offer, {0, true}, out);
}

Notifications Market::Step() {
  Notifications out;
  // Returns before any random draw, so a pause does not shift the random sequence.
  if (paused_) return out;
  for (int c = 0; c < static_cast<int>(contracts_.size()); ++c)
    Walk(c, out);
  return out;
}

ControlResult Market::SetQuotes(std::string_view sec_code, std::int64_t bid, std::int64_t offer,
                                std::int64_t level_quantity) {
  ControlResult result;
  const auto contract = FindContract(sec_code);
  if (!contract) return {"unknown contract", {}};
  const std::int64_t step = contracts_[static_cast<std::size_t>(*contract)].price_step;
  if (bid <= 0 || offer <= bid || offer > kMaxPrice) return {"need 0 < bid < offer <= max", {}};
  if (bid % step != 0 || offer % step != 0) return {"price off the step", {}};
  if (level_quantity < 0 || level_quantity > kMaxLevelQuantity)
    return {"level quantity out of range", {}};
  // A level quantity of 0 leaves the choice to the book: levels that stay at their price keep
  // their lots unstirred, new ones get random lots.
  LayBook(*contract, bid, offer, {static_cast<std::int32_t>(level_quantity), false}, result.events);
  return result;
}

ControlResult Market::MoveMarket(std::string_view sec_code, std::int64_t steps) {
  ControlResult result;
  const auto contract = FindContract(sec_code);
  if (!contract) return {"unknown contract", {}};
  const std::int64_t step = contracts_[static_cast<std::size_t>(*contract)].price_step;
  // Bounds the count before it is multiplied by the price step, so the products below cannot
  // overflow 64 bits.
  if (steps < -kMaxPrice || steps > kMaxPrice) return {"too many steps", {}};
  // Both sides shift equally and the spread stays: RIZ1 at 150000 and 150010 moved by 3 steps of
  // 10 becomes 150030 and 150040.
  const Quotes quotes = CrowdQuotes(*contract);
  const std::int64_t bid = quotes.bid + steps * step;
  const std::int64_t offer = quotes.offer + steps * step;
  if (bid <= 0 || offer > kMaxPrice) return {"the market would leave the price range", {}};
  LayBook(*contract, bid, offer, {}, result.events);
  return result;
}

// Fills the order without taking lots from the crowd's book. The order event is built after the
// trade and the change of status, so that it shows a zero balance, yet it goes out ahead of the
// trade, in the same sequence as for ordinary fills.
ControlResult Market::FillOrder(std::uint64_t number) {
  ControlResult result;
  Order* order = FindMutableOrder(number);
  if (!order) return {"unknown order", {}};
  if (!order->Active()) return {"order not active", {}};
  Notifications trades;
  RecordTrade(*order, order->price, order->balance, trades);
  EndOrder(*order, kStatusFilled);
  result.events.emplace_back(std::in_place_type<OrderEvent>, MakeOrderEvent(*order));
  result.events.insert(result.events.end(), trades.begin(), trades.end());
  return result;
}

ControlResult Market::CancelOrder(std::uint64_t number) {
  ControlResult result;
  Order* order = FindMutableOrder(number);
  if (!order) return {"unknown order", {}};
  if (!order->Active()) return {"order not active", {}};
  // Ending the order leaves its balance alone, so the event still tells how many lots were
  // withdrawn.
  EndOrder(*order, kStatusCancelled);
  result.events.emplace_back(std::in_place_type<OrderEvent>, MakeOrderEvent(*order));
  return result;
}

ControlResult Market::SetPosition(std::string_view account, std::string_view sec_code,
                                  std::int64_t net) {
  const auto contract = FindContract(sec_code);
  if (!contract) return {"unknown contract", {}};
  if (!ValidAccount(account)) return {"account must have 1 to 12 bytes", {}};
  if (net < -kPositionLimit || net > kPositionLimit) return {"position beyond the limit", {}};
  // Overwrites the net position without recording a trade or an event. Live orders are not counted
  // here; they count when the next order is checked against the limit.
  PositionFor(account, *contract).net = net;
  return {};
}

}  // namespace velkor::market
