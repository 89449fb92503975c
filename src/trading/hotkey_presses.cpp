/*
 * Registers the keys with the system and passes each hotkey message through the repeat guard,
 * which regular polling feeds with key states. Register comes first, since the guard admits only
 * the identifiers it tracks.
 */
#include "trading/hotkey_presses.h"

#include "platform/hotkey_flags.h"

namespace velkor {

HotkeyPresses::HotkeyPresses(platform::System& system, platform::Window& window, Watch watch)
    : system_(system), window_(window), watch_(watch), watcher_([this](platform::Thread& thread) {
        while (thread.WaitWhilePaused()) {
          WatchKeys();
          thread.Sleep(kWatchEvery);
        }
      }) {}

HotkeyPresses::~HotkeyPresses() = default;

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
    // Only keys the system accepted are tracked, so a refused one is neither polled nor admitted.
    guard_.Track(identifier, registration.key);
  }
  // With kByCaller the thread stays paused, and the owner has to call WatchKeys itself.
  if (watch_ == Watch::kOwnThread) watcher_.Resume();
  return refused;
}

void HotkeyPresses::Unregister() {
  for (int i = 0; i < kHotkeyCount; ++i)
    system_.UnregisterHotKey(window_, kFirstHotkeyId + i);
  guard_.Clear();
  watcher_.Pause();
}

bool HotkeyPresses::Admit(std::uintptr_t identifier) {
  if (identifier < static_cast<std::uintptr_t>(kFirstHotkeyId) ||
      identifier >= static_cast<std::uintptr_t>(kFirstHotkeyId + kHotkeyCount)) {
    return false;
  }
  // The message's own time is passed rather than the current one, so a message handled late is
  // still compared with the readings around its press.
  return guard_.Admit(static_cast<int>(identifier), window_.MessageTime());
}

void HotkeyPresses::WatchKeys() {
  // Keys returns a copy, so the guard's lock is not held while the system is asked.
  for (const unsigned key : guard_.Keys())
    guard_.Saw(key, system_.IsKeyDown(key), system_.TickCount());
}

}  // namespace velkor
