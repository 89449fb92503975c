#pragma once
// Carries out one transaction text, as the trading interface hands it over, against the market:
// NEW_ORDER, KILL_ORDER, KILL_ALL_FUTURES_ORDERS and MOVE_ORDERS. The result starts with the reply
// (code 3 and the order number when carried out; another code and the reason otherwise, with the
// text's TRANS_ID whenever it could be read), followed by the order and trade events.

#include <string_view>

#include "practice/market/market.h"
#include "practice/market/notifications.h"

namespace velkor::market {

Notifications ExecuteTransaction(Market& market, std::string_view text);

}  // namespace velkor::market
