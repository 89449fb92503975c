#include "trading/hotkey_presses.h"

#include "platform/hotkey_flags.h"

namespace velkor {

HotkeyPresses::HotkeyPresses(platform::System& system, platform::Window& window)
    : system_(system), window_(window) {
  release_timer_.OnTimer = [this] { ReleaseTimerTick(); };
  window_.AddTimer(release_timer_);
}

std::vector<int> HotkeyPresses::Register(const std::array<std::uint16_t, kHotkeyCount>& codes) {
  // Keys left registered by an earlier start make way for the editors' keys now.
  Unregister();
  std::vector<int> refused;
  for (int i = 0; i < kHotkeyCount; ++i) {
    const int identifier = kFirstHotkeyId + i;
    const platform::HotKeyRegistration registration =
        platform::HotKeyToRegistration(codes[static_cast<std::size_t>(i)]);
    if (registration.key == 0) continue;
    if (!system_.RegisterHotKey(window_, identifier,
                                registration.modifiers | platform::kModNoRepeat,
                                registration.key)) {
      refused.push_back(identifier);
      continue;
    }
    guard_.Track(identifier, registration.key);
  }
  return refused;
}

void HotkeyPresses::Unregister() {
  for (int i = 0; i < kHotkeyCount; ++i)
    system_.UnregisterHotKey(window_, kFirstHotkeyId + i);
  guard_.Clear();
  release_timer_.SetEnabled(false);
}

bool HotkeyPresses::Admit(std::uintptr_t identifier) {
  if (identifier < static_cast<std::uintptr_t>(kFirstHotkeyId) ||
      identifier >= static_cast<std::uintptr_t>(kFirstHotkeyId + kHotkeyCount)) {
    return false;
  }
  if (!guard_.Admit(static_cast<int>(identifier))) return false;
  release_timer_.SetEnabled(true);
  return true;
}

void HotkeyPresses::ReleaseTimerTick() {
  if (!guard_.Poll(system_)) release_timer_.SetEnabled(false);
}

}  // namespace velkor
