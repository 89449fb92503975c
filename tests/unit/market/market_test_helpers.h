#pragma once
// Small views of a market's notifications for the market tests.

#include <string>
#include <variant>
#include <vector>

#include "practice/market/notifications.h"

namespace velkor::market::testing {

// One letter per notification, in order: R reply, O order, T trade.
inline std::string Kinds(const Notifications& notifications) {
  std::string kinds;
  for (const Notification& n : notifications)
    kinds += std::holds_alternative<Reply>(n)        ? 'R'
             : std::holds_alternative<OrderEvent>(n) ? 'O'
                                                     : 'T';
  return kinds;
}

template <class T>
std::vector<T> OfKind(const Notifications& notifications) {
  std::vector<T> found;
  for (const Notification& n : notifications)
    if (const T* item = std::get_if<T>(&n)) found.push_back(*item);
  return found;
}

}  // namespace velkor::market::testing
