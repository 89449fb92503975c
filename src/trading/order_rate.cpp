/*
 * Words a refusal when the orders already sent fill the per-second or, checked second, the
 * per-minute limit.
 */
#include "trading/order_rate.h"

#include "core/russian_plural.h"
#include "trading/press_messages.h"

namespace velkor {

std::string OrderRate::Over(std::uint32_t now) const {
  // With a limit of 5, five sent within 1000 ms already return the text; four do not.
  if (sent_.Within(now, 1000) >= per_second_) {
    return Filled(kPressRatePerSecond.second, {Counted(per_second_, "заявки", "заявок", "заявок")});
  }
  if (sent_.Within(now, 60'000) >= per_minute_) {
    return Filled(kPressRatePerMinute.second, {Counted(per_minute_, "заявки", "заявок", "заявок")});
  }
  return {};
}

}  // namespace velkor
