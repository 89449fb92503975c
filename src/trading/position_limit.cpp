#include "trading/position_limit.h"

#include <algorithm>

namespace velkor {

LimitedPress LimitPress(Side side, std::int64_t lots, std::int32_t position, std::int64_t pending,
                        std::int32_t limit) {
  // Everything measured towards the press's side: a buy counts a long position as positive, a
  // sell a short one.
  const std::int64_t towards = side == Side::Buy ? position : -std::int64_t{position};
  LimitedPress press;
  press.worst = towards + pending;
  press.reducing = std::clamp<std::int64_t>(-press.worst, 0, std::max<std::int64_t>(lots, 0));
  press.lots = std::clamp<std::int64_t>(std::int64_t{limit} - press.worst, 0,
                                        std::max<std::int64_t>(lots, 0));
  return press;
}

}  // namespace velkor
