#include "trading/order_rate.h"

#include "core/russian_plural.h"

namespace velkor {

std::string OrderRate::Over(std::uint32_t now) const {
  if (sent_.Within(now, 1000) >= per_second_) {
    return "не больше " + Counted(per_second_, "заявки", "заявок", "заявок") + " в секунду";
  }
  if (sent_.Within(now, 60'000) >= per_minute_) {
    return "не больше " + Counted(per_minute_, "заявки", "заявок", "заявок") + " в минуту";
  }
  return {};
}

}  // namespace velkor
