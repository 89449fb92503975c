#include "app/notification_replay.h"

namespace velkor {
namespace {

// The modes of the library's order and trade notifications.
constexpr std::int32_t kModeInitial = 1;
constexpr std::int32_t kModeInitialEnd = 2;

}  // namespace

NotificationReplay::Verdict NotificationReplay::Order(std::int32_t nMode, std::uint32_t dwTransID,
                                                      double dNumber, std::int32_t nBalance,
                                                      std::int32_t nStatus) {
  if (nMode == kModeInitialEnd && dNumber == 0) {
    reported_orders_ = static_cast<int>(reporting_orders_.size());
    reporting_orders_.clear();
    orders_reported_ = true;
    return Verdict::kReportEnd;
  }
  if (nMode == kModeInitial) reporting_orders_.insert(dNumber);
  // An order without a number cannot be told apart from another: it goes on as it is.
  if (dNumber == 0) return Verdict::kNews;
  const OrderState state{dwTransID, nBalance, nStatus};
  const auto [known, added] = orders_.try_emplace(dNumber, state);
  if (!added) {
    if (known->second == state) return Verdict::kRepeat;
    known->second = state;
  }
  return Verdict::kNews;
}

NotificationReplay::Verdict NotificationReplay::Trade(std::int32_t nMode, double dNumber) {
  if (nMode == kModeInitialEnd && dNumber == 0) {
    reported_trades_ = static_cast<int>(reporting_trades_.size());
    reporting_trades_.clear();
    return Verdict::kReportEnd;
  }
  if (nMode == kModeInitial) reporting_trades_.insert(dNumber);
  if (dNumber == 0) return Verdict::kNews;
  return trades_.insert(dNumber).second ? Verdict::kNews : Verdict::kRepeat;
}

}  // namespace velkor
