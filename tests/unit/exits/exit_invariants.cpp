/*
 * Compares an account's active exit orders with its position, contract by contract, and words each
 * mismatch as a line of text. IsExitOrder picks the orders that count by their transaction
 * identifier alone; the rest are passed over. The market is only read and nothing is kept between
 * calls.
 */
#include "unit/exits/exit_invariants.h"

#include <cstdint>

namespace velkor::testing {

bool IsExitOrder(const market::Order& order) {
  // 11 and 1200002 count; 10 and 17 do not, as their last digits are 0 and 7.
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
      // Once set, the flag stays set for the contract. At position -2 a sell is wrong and a buy is
      // right; at 0 either is wrong.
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

}  // namespace velkor::testing
