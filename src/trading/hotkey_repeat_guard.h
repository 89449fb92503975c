#pragma once
// One command per press of a key. While a key is held the system sends its hotkey message again
// and again (some systems ignore the request not to), and each would be another order; but two
// presses in quick succession, or queued while the window thread was busy, are two orders.
//
// A message counts as a new press of its identifier when:
// - the identifier has had no press yet;
// - or it was posted less than kEarliestRepeatMs after the last press: no system repeats a held
//   key that soon;
// - or the key was seen up between the last press and this message. Whether it was up is known
//   off the window thread, so this holds even for messages that waited behind a busy window
//   thread: from the keyboard's own events where the platform gives them (a release at or after
//   the press counts), or else from readings of the key on a thread of its own (a reading counts
//   only from kKeyStateLagMs after the press on, since the system's key state may lag behind the
//   message by that much).
// Every other message is the key's own repeat and is dropped. Times are the system's millisecond
// clock: the messages' post times, the events' and the readings' times.
//
// A message of a tracked key whose press the live feed of events never showed (none within
// kEventSlackMs before it) means the feed stopped, as a system may drop a hook it finds slow: the
// feed is marked lost, and the key must be read from then on.

#include <cstdint>
#include <deque>
#include <map>
#include <mutex>
#include <vector>

#include "platform/key_events.h"

namespace velkor {

class HotkeyRepeatGuard final : public platform::KeyListener {
 public:
  static constexpr std::int32_t kEarliestRepeatMs = 200;
  static constexpr std::int32_t kKeyStateLagMs = 150;
  static constexpr std::int32_t kEventSlackMs = 1000;

  // `feed`, when given, is where the key events come from; it must outlive the guard.
  explicit HotkeyRepeatGuard(platform::KeyFeed* feed = nullptr) : feed_(feed) {}

  // `identifier` is registered for the bare virtual-key code `key`.
  void Track(int identifier, unsigned key);
  // Forgets every identifier: their messages are dropped from now on.
  void Clear();
  std::vector<unsigned> Keys() const;

  // A message of `identifier` posted at `time`: true for a new press. False for a repeat of a
  // held key and for an identifier that is not tracked.
  bool Admit(int identifier, std::uint32_t time);
  // The key was read down or up at `time`. Any thread.
  void Saw(unsigned key, bool down, std::uint32_t time);
  // The key went down or up: the feed's thread.
  void OnKeyEvent(const platform::KeyEvent& event) override;

 private:
  struct Press {
    unsigned key = 0;
    bool pressed = false;
    std::uint32_t at = 0;
  };
  // A stretch in which the key was up: the first and the last reading that found it so, or the
  // release that began it. It counts for a press `lag` ms after the press.
  struct UpRun {
    std::uint32_t first = 0;
    std::uint32_t last = 0;
    std::int32_t lag = 0;
  };
  struct KeyReadings {
    std::deque<UpRun> up_runs;  // the last few, oldest first
    bool up_now = false;
    bool went_down = false;  // an event showed it go down, last at `down_at`
    std::uint32_t down_at = 0;
  };
  void Note(unsigned key, bool down, std::uint32_t time, std::int32_t lag);
  bool ReleasedBetween(unsigned key, std::uint32_t pressed, std::uint32_t time) const;
  bool FeedMissed(unsigned key, std::uint32_t time) const;

  platform::KeyFeed* const feed_;

  mutable std::mutex mutex_;
  std::map<int, Press> presses_;
  std::map<unsigned, KeyReadings> readings_;
};

}  // namespace velkor
