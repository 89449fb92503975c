/*
 * Compares a market with the exit rules in two ways and returns readable lines, empty when nothing
 * breaks them. One check adds up the orders active now and sets their lots and side against each
 * contract's position. The other replays the trades it has not yet seen onto positions it keeps
 * itself, so each fill is judged against the position just before it. Both tell exits by the same
 * identifier test.
 */
#include "unit/exits/exit_invariants.h"

#include <cstdint>

namespace velkor::testing {

bool IsExitOrder(const market::Order& order) {
  // 16 passes, while 6 fails the lower bound and 17 the digit.
  const std::uint32_t digit = order.trans_id % 10;
  return order.trans_id >= 11 && digit >= 1 && digit <= 6;
}

std::vector<std::string> ExitOrderMisfits(const market::Market& market,
                                          const std::string& account) {
  std::vector<std::string> misfits;
  for (int contract = 0; contract < static_cast<int>(market.Contracts().size()); ++contract) {
    const std::int64_t position = market.PositionOf(account, contract);
    std::int64_t lots = 0;
    bool wrong_side = false;
    for (const market::Order& order : market.Orders()) {
      if (!order.Active() || order.account != account || order.contract != contract ||
          !IsExitOrder(order))
        continue;
      lots += order.balance;
      // Sticks once one order is wrong, even if later ones fit. The lots are summed because long 3
      // with two sells of 2 is too much, though each alone fits.
      wrong_side = wrong_side || position == 0 || order.is_sell != (position > 0);
    }
    const std::int64_t held = position < 0 ? -position : position;
    if (wrong_side || lots > held) {
      misfits.push_back(market.Contracts()[static_cast<std::size_t>(contract)].sec_code +
                        ": position " + std::to_string(position) + ", exit lots " +
                        std::to_string(lots) + (wrong_side ? " on the wrong side" : ""));
    }
  }
  return misfits;
}

std::vector<std::string> PositionProvenance::Check(const market::Market& market,
                                                   const std::string& account) {
  std::vector<std::string> misfits;
  const std::vector<market::Trade>& trades = market.Trades();
  // The index outlives the call, so use one object per market and account: trades skipped here are
  // not looked at again.
  for (; next_trade_ < trades.size(); ++next_trade_) {
    const market::Trade& trade = trades[next_trade_];
    if (trade.account != account) continue;
    // A contract never given to Set starts flat.
    std::int64_t& position = positions_[trade.contract];
    const std::int64_t delta = trade.is_sell ? -trade.quantity : trade.quantity;
    const market::Order* order = market.FindOrder(trade.order_number);
    if (order != nullptr && IsExitOrder(*order)) {
      // Towards flat and no further: against the position's side, at most its size.
      const bool towards_flat = position != 0 && (position > 0) == trade.is_sell;
      const std::int64_t held = position < 0 ? -position : position;
      if (!towards_flat || trade.quantity > held) {
        misfits.push_back(market.Contracts()[static_cast<std::size_t>(trade.contract)].sec_code +
                          ": exit order " + std::to_string(order->number) + " traded " +
                          std::to_string(delta) + " on a position of " + std::to_string(position));
      }
    }
    // Applied after a misfit too, so that the next trade is judged against the position that
    // really resulted.
    position += delta;
  }
  return misfits;
}

}  // namespace velkor::testing
