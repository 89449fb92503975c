/*
 * Refuses a sixth send when five already fall within the last 1000 ms, testing the second before
 * the minute.
 */
#include "trading/order_rate.h"

namespace velkor {

std::string OrderRate::Over(std::uint32_t now) const {
  if (sent_.Within(now, 1000) >= per_second_) {
    return "не больше " + std::to_string(per_second_) + " заявок в секунду";
  }
  if (sent_.Within(now, 60'000) >= per_minute_) {
    return "не больше " + std::to_string(per_minute_) + " заявок в минуту";
  }
  return {};
}

}  // namespace velkor
