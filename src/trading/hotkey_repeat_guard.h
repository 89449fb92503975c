#pragma once
// One command per press of a key. While a key is held the system sends its hotkey message again
// and again (some systems ignore the request not to), and each would be another order. So once
// a press of an identifier is let through, its further messages are dropped until its key has
// been seen up.
//
// The key is looked at only by Poll, never when a message arrives: a message that finds the key
// up may still be a repeat that waited in the queue while the key was held. Poll belongs on a
// timer, whose messages come only once the queued hotkey messages are gone.

#include <map>

#include "platform/system.h"

namespace velkor {

class HotkeyRepeatGuard {
 public:
  // `identifier` is registered for the bare virtual-key code `key`; it starts released.
  void Track(int identifier, unsigned key);
  // Forgets every identifier: their messages are dropped from now on.
  void Clear();

  // A message of `identifier` arrived: true for a new press, which then counts as held. False
  // while the identifier is held, and for an identifier that is not tracked.
  bool Admit(int identifier);
  // Releases every held identifier whose key `system` reports up; true while one is still held.
  bool Poll(platform::System& system);
  bool AnyHeld() const;

 private:
  struct Entry {
    unsigned key = 0;
    bool held = false;
  };
  std::map<int, Entry> entries_;
};

}  // namespace velkor
