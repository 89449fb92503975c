#include "trading/storm_guard.h"

namespace velkor {

std::optional<int> StormGuard::Sent(std::size_t side, const StormCause& cause, std::uint32_t now) {
  Side& of = sides_.at(side);
  // Nothing had changed since the side's last transaction: nothing called for this one.
  if (of.last == cause) of.looped.Add(now);
  of.last = cause;
  const int count = of.looped.Within(now, 60'000);
  if (limit_ <= 0 || count <= limit_) return std::nullopt;
  return count;
}

}  // namespace velkor
