#pragma once
// The exchange's state of the day as the practice terminal keeps it across its own restart (a
// real terminal gets it back from its server): every order and trade with their numbers, the
// positions and the crowd's best prices. And the first report a trading library makes when a
// subscription starts: what is known already, then the end of that report.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "practice/market/market.h"

namespace velkor::market {

struct DayState {
  std::uint64_t first_order_number = 0;  // the numbers of the day's first order and trade
  std::uint64_t first_trade_number = 0;
  std::vector<Order> orders;  // one number after another from the first
  std::vector<Trade> trades;
  std::vector<Position> positions;
  std::vector<Quotes> quotes;  // the crowd's best prices, one per contract

  friend bool operator==(const DayState&, const DayState&) = default;
};

// A text of lines, ending in a line that says it is whole.
std::string EncodeDay(const DayState& day);
// Nothing for a text that is not a whole day (cut short, or not one at all).
std::optional<DayState> DecodeDay(std::string_view text);

// Every order (trade) of the day in number order with the first report's mode, then the
// notification that ends the report.
Notifications InitialOrderReport(const Market& market);
Notifications InitialTradeReport(const Market& market);

}  // namespace velkor::market
