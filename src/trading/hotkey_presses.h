#pragma once
// The global hotkeys of a window (kHotkeyCount of them): their registration, and one command per
// press however long the key is held.
//
// A code is registered as its bare key with the modifier flags the code carries, so that a key
// with Shift, Ctrl or Alt arrives at all, and with the request not to repeat. A code without a
// key is not registered. The repeat guard learns when each key was up, whatever the window
// thread is busy with, from the system's key events; where there are none (or they stop), a
// thread of this object reads the registered keys every few milliseconds instead.

#include <array>
#include <chrono>
#include <cstdint>
#include <memory>
#include <vector>

#include "platform/system.h"
#include "platform/thread.h"
#include "platform/window.h"
#include "trading/hotkey_commands.h"
#include "trading/hotkey_repeat_guard.h"

namespace velkor {

class HotkeyPresses {
 public:
  static constexpr std::chrono::milliseconds kWatchEvery{5};

  // Who reads the keys: a thread of this object, or the caller through WatchKeys.
  enum class Watch { kOwnThread, kByCaller };

  // Both must outlive this object.
  HotkeyPresses(platform::System& system, platform::Window& window,
                Watch watch = Watch::kOwnThread);
  // Ends the watching thread.
  ~HotkeyPresses();
  HotkeyPresses(const HotkeyPresses&) = delete;
  HotkeyPresses& operator=(const HotkeyPresses&) = delete;

  // Registers identifier 111 + i for codes[i], in rising order, in place of any earlier
  // registration of them. Returns the identifiers whose key the system refused (another
  // program holds it): those never arrive.
  std::vector<int> Register(const std::array<std::uint16_t, kHotkeyCount>& codes);
  // Unregisters them all; their messages are dropped from now on.
  void Unregister();

  // For the window's hotkey message, while its handler runs: true when it is a new press of
  // `identifier` that should act, false for a repeat of a held key or an identifier that is not
  // registered.
  bool Admit(std::uintptr_t identifier);

  // Reads every registered key once.
  void WatchKeys();

 private:
  // Whether the keys are read rather than told by the key events.
  bool ReadsKeys() const;

  platform::System& system_;
  platform::Window& window_;
  platform::KeyFeed* const feed_;
  const std::shared_ptr<HotkeyRepeatGuard> guard_;
  const Watch watch_;
  // Last: it ends before what it reads goes.
  platform::Thread watcher_;
};

}  // namespace velkor
