#pragma once
// What must hold after every step of every exit scenario: the terminal's live exit orders of
// Velkor fit the position they close. None when the position is flat, none on the side that
// would add to it, and together no more lots than it holds. An exit order is told by its
// identifier: the engine's end in the digit 1 to 6 and are 11 or more (the hotkeys use 1 to 1000
// with other digits or below 10).

#include <string>
#include <vector>

#include "practice/market/market.h"

namespace velkor::testing {

bool IsExitOrder(const market::Order& order);

// One line per contract of `account` whose exit orders do not fit; none when all fit.
std::vector<std::string> ExitOrderMisfits(const market::Market& market, const std::string& account);

}  // namespace velkor::testing
