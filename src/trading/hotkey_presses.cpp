/*
 * Binds key codes to system hotkeys of one window and filters their messages down to real presses.
 * Register tracks each accepted key in the repeat guard, which Admit then consults for every
 * message. The guard learns of releases from the key feed or, without a live one, from WatchKeys.
 */
#include "trading/hotkey_presses.h"

#include "platform/hotkey_flags.h"

namespace velkor {

HotkeyPresses::HotkeyPresses(platform::System& system, platform::Window& window, Watch watch)
    : system_(system),
      window_(window),
      feed_(system.KeyEvents()),
      guard_(std::make_shared<HotkeyRepeatGuard>(feed_)),
      watch_(watch),
      watcher_([this](platform::Thread& thread) {
        while (thread.WaitWhilePaused()) {
          WatchKeys();
          thread.Sleep(kWatchEvery);
        }
      }) {
  if (feed_ != nullptr) feed_->Listen(guard_);
}

HotkeyPresses::~HotkeyPresses() = default;

std::vector<int> HotkeyPresses::Register(const std::array<std::uint16_t, kHotkeyCount>& codes) {
  // Keys left registered by an earlier start make way for the editors' keys now.
  Unregister();
  std::vector<int> refused;
  for (int i = 0; i < kHotkeyCount; ++i) {
    // Skipped or refused codes leave a gap, so codes[2] is 113 whatever came before it.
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
    guard_->Track(identifier, registration.key);
  }
  if (ReadsKeys()) watcher_.Resume();
  return refused;
}

void HotkeyPresses::Unregister() {
  for (int i = 0; i < kHotkeyCount; ++i)
    system_.UnregisterHotKey(window_, kFirstHotkeyId + i);
  guard_->Clear();
  watcher_.Pause();
}

bool HotkeyPresses::Admit(std::uintptr_t identifier) {
  // Compared at full width, since the narrowing cast below could turn a larger value into a valid
  // identifier.
  if (identifier < static_cast<std::uintptr_t>(kFirstHotkeyId) ||
      identifier >= static_cast<std::uintptr_t>(kFirstHotkeyId + kHotkeyCount)) {
    return false;
  }
  // This call may mark the feed lost, so ReadsKeys is asked only afterwards.
  const bool admitted = guard_->Admit(static_cast<int>(identifier), window_.MessageTime());
  // The events stopped: the keys are read from now on.
  if (ReadsKeys() && watcher_.Paused() && !guard_->Keys().empty()) watcher_.Resume();
  return admitted;
}

bool HotkeyPresses::ReadsKeys() const {
  return watch_ == Watch::kOwnThread && (feed_ == nullptr || !feed_->Live());
}

void HotkeyPresses::WatchKeys() {
  // Keys returns a copy, so the guard is not locked during the reads; a key cleared meanwhile is
  // ignored by Saw.
  for (const unsigned key : guard_->Keys())
    guard_->Saw(key, system_.IsKeyDown(key), system_.TickCount());
}

}  // namespace velkor
