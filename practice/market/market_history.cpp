// A day's worth of orders and trades of other accounts, for a terminal that is to look busy.

#include <algorithm>
#include <string>

#include "practice/market/market.h"

namespace velkor::market {
namespace {

constexpr std::int64_t kMostHistory = 1'000'000;
constexpr int kHistoryAccounts = 20;
// Live orders at the end of the history, and how many price steps they rest from the market.
constexpr std::int64_t kLiveHistoryOrders = 4;
constexpr std::int32_t kRestingSteps = 50;

std::string HistoryAccount(std::int64_t index) {
  const auto n = static_cast<int>(index % kHistoryAccounts) + 1;
  return std::string("HIST") + (n < 10 ? "0" : "") + std::to_string(n);
}

}  // namespace

ControlResult Market::AddHistory(std::int64_t count) {
  if (count < 0 || count > kMostHistory) return {"history of 0 to 1000000 orders", {}};
  orders_.reserve(orders_.size() + static_cast<std::size_t>(count));
  trades_.reserve(trades_.size() + static_cast<std::size_t>(count));
  const auto contracts = static_cast<std::int64_t>(contracts_.size());
  // Filled orders come in pairs, a buy and a sell of the same lots at the same price by two
  // accounts, so that nothing adds up anywhere; the rest stay live.
  std::int64_t live = std::min(count, kLiveHistoryOrders);
  if ((count - live) % 2 != 0) ++live;
  const std::int64_t pairs = (count - live) / 2;
  // Trades beyond one a filled order: the first pairs trade twice.
  const std::int64_t twice = std::min(pairs, live / 2);
  for (std::int64_t pair = 0; pair < pairs; ++pair) {
    const int contract = static_cast<int>(pair % contracts);
    const Contract& listing = contracts_[static_cast<std::size_t>(contract)];
    const Quotes quotes = CrowdQuotes(contract);
    const std::int32_t price = std::max(
        listing.price_step, quotes.bid - static_cast<std::int32_t>(pair % 10) * listing.price_step);
    const std::int32_t lots = static_cast<std::int32_t>(pair % 5) + 1;
    const int fills = pair < twice ? 2 : 1;
    for (int side = 0; side < 2; ++side) {
      Order& order = orders_[AddOrder(0, HistoryAccount(pair / contracts + side), contract,
                                      side == 1, price, lots * fills)];
      Notifications ignored;
      for (int fill = 0; fill < fills; ++fill)
        RecordTrade(order, price, lots, ignored);
      EndOrder(order, kStatusFilled);
    }
  }
  for (std::int64_t i = 0; i < live; ++i) {
    const int contract = static_cast<int>(i % contracts);
    const Contract& listing = contracts_[static_cast<std::size_t>(contract)];
    const Quotes quotes = CrowdQuotes(contract);
    const bool is_sell = i % 2 == 1;
    const std::int32_t away = kRestingSteps * listing.price_step;
    const std::int32_t price =
        is_sell ? quotes.offer + away : std::max(listing.price_step, quotes.bid - away);
    AddOrder(0, HistoryAccount(i), contract, is_sell, price, 1);
  }
  return {};
}

}  // namespace velkor::market
