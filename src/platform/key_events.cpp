#include "platform/key_events.h"

#include <algorithm>

namespace platform {

void KeyFeed::Listen(const std::weak_ptr<KeyListener>& listener) {
  std::lock_guard lock(mutex_);
  std::erase_if(listeners_, [](const auto& each) { return each.expired(); });
  listeners_.push_back(listener);
}

void KeyFeed::Deliver(const KeyEvent& event) {
  std::vector<std::shared_ptr<KeyListener>> told;
  {
    std::lock_guard lock(mutex_);
    for (const auto& each : listeners_) {
      if (auto listener = each.lock()) told.push_back(std::move(listener));
    }
  }
  // No lock of the feed's is held while a listener takes note.
  for (const auto& listener : told)
    listener->OnKeyEvent(event);
}

void KeyFeed::Lost(const std::string& why) {
  live_.store(false);
  if (!said_.exchange(true) && note_) note_(why);
}

}  // namespace platform
