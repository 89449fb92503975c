#include "trading/hotkey_repeat_guard.h"

#include <algorithm>

namespace velkor {

void HotkeyRepeatGuard::Track(int identifier, unsigned key) {
  entries_[identifier] = {key, false};
}

void HotkeyRepeatGuard::Clear() {
  entries_.clear();
}

bool HotkeyRepeatGuard::Admit(int identifier) {
  const auto it = entries_.find(identifier);
  if (it == entries_.end() || it->second.held) return false;
  it->second.held = true;
  return true;
}

bool HotkeyRepeatGuard::Poll(platform::System& system) {
  for (auto& [identifier, entry] : entries_) {
    if (entry.held && !system.IsKeyDown(entry.key)) entry.held = false;
  }
  return AnyHeld();
}

bool HotkeyRepeatGuard::AnyHeld() const {
  return std::any_of(entries_.begin(), entries_.end(),
                     [](const auto& item) { return item.second.held; });
}

}  // namespace velkor
