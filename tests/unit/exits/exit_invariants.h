#pragma once
// What must hold after every step of every exit scenario: the terminal's live exit orders of
// Velkor fit the position they close. None when the position is flat, none on the side that
// would add to it, and together no more lots than it holds. An exit order is told by its
// identifier: the engine's end in the digit 1 to 6 and are 11 or more (the hotkeys use 1 to 1000
// with other digits or below 10).

#include <map>
#include <string>
#include <vector>

#include "practice/market/market.h"

namespace velkor::testing {

bool IsExitOrder(const market::Order& order);

// One line per contract of `account` whose exit orders do not fit; none when all fit.
std::vector<std::string> ExitOrderMisfits(const market::Market& market, const std::string& account);

// Where the position came from: it moves only by the trader's own orders, by exits filling
// towards flat, and by what the test itself sets; an exit's fill never takes it past flat. Keeps
// the position it has followed so far and the trades it has seen.
class PositionProvenance {
 public:
  // The positions as they stand: the starting point, or a change the test made without a trade.
  void Set(int contract, std::int64_t net) { positions_[contract] = net; }
  // One line for each new trade of `account` that breaks the rule; follows the trades.
  std::vector<std::string> Check(const market::Market& market, const std::string& account);

 private:
  std::size_t next_trade_ = 0;
  std::map<int, std::int64_t> positions_;
};

}  // namespace velkor::testing
