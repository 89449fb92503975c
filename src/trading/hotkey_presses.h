#pragma once
// The ten global hotkeys of a window: their registration, and one command per press however
// long the key is held.
//
// A code is registered as its bare key with the modifier flags the code carries, so that a key
// with Shift, Ctrl or Alt arrives at all, and with the request not to repeat. A code without a
// key is not registered. A short timer of the window looks at the keys of held identifiers and
// lets each go once its key is up.

#include <array>
#include <chrono>
#include <cstdint>
#include <vector>

#include "platform/controls.h"
#include "platform/system.h"
#include "platform/window.h"
#include "trading/hotkey_commands.h"
#include "trading/hotkey_repeat_guard.h"

namespace velkor {

class HotkeyPresses {
 public:
  static constexpr int kReleasePollMs = 20;

  // Adds the release timer to `window`, which must not have been shown yet; both must outlive
  // this object.
  HotkeyPresses(platform::System& system, platform::Window& window);
  HotkeyPresses(const HotkeyPresses&) = delete;
  HotkeyPresses& operator=(const HotkeyPresses&) = delete;

  // Registers identifier 111 + i for codes[i], in rising order, in place of any earlier
  // registration of the ten. Returns the identifiers whose key the system refused (another
  // program holds it): those never arrive.
  std::vector<int> Register(const std::array<std::uint16_t, kHotkeyCount>& codes);
  // Unregisters 111 to 120; their messages are dropped from now on.
  void Unregister();

  // For the window's hotkey message: true when it is a new press of `identifier` that should
  // act, false for a repeat of a held key or an identifier that is not registered.
  bool Admit(std::uintptr_t identifier);

 private:
  void ReleaseTimerTick();

  platform::System& system_;
  platform::Window& window_;
  HotkeyRepeatGuard guard_;
  platform::Timer release_timer_{kReleasePollMs};
};

}  // namespace velkor
