/*
 * Keeps the latest reported orders and trades in two bounded queues, dropping the oldest entry
 * when a push exceeds kKept.
 */
#include "layouts/layout_evidence.h"

#include <algorithm>
#include <cmath>

namespace velkor {

void LayoutEvidence::OnOrder(double number, bool active) {
  // A notification without a number names no order of the table.
  if (!std::isfinite(number) || number <= 0) return;
  // Erasing first moves a repeated number to the newest place, so an order still being reported is
  // not dropped early.
  std::erase_if(orders_, [number](const NotifiedOrder& order) { return order.number == number; });
  orders_.push_back({number, active});
  if (orders_.size() > kKept) orders_.pop_front();
}

void LayoutEvidence::OnTrade(const NotifiedTrade& trade) {
  if (!std::isfinite(trade.price) || trade.price <= 0 || trade.quantity <= 0) return;
  trades_.push_back(trade);
  if (trades_.size() > kKept) trades_.pop_front();
}

void LayoutEvidence::Attach(std::uint32_t process_id) {
  if (process_id_ != 0 && process_id_ != process_id) {
    orders_.clear();
    trades_.clear();
  }
  process_id_ = process_id;
}

}  // namespace velkor
