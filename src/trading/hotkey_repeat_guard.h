#pragma once
// One command per press of a key. While a key is held the system sends its hotkey message again
// and again (some systems ignore the request not to), and each would be another order; but two
// presses in quick succession, or queued while the window thread was busy, are two orders.
//
// A message counts as a new press of its identifier when:
// - the identifier has had no press yet;
// - or it was posted less than kEarliestRepeatMs after the last press: no system repeats a held
//   key that soon;
// - or the key was seen up between the last press and this message. The key is watched on a
//   thread of its own, so this holds even for messages that waited behind a busy window thread;
//   a reading of the key counts only from kKeyStateLagMs after the press on, since the system's
//   key state may lag behind the message by that much.
// Every other message is the key's own repeat and is dropped. Times are the system's millisecond
// clock: the messages' post times and the readings' times.

#include <cstdint>
#include <deque>
#include <map>
#include <mutex>
#include <vector>

namespace velkor {

class HotkeyRepeatGuard {
 public:
  static constexpr std::int32_t kEarliestRepeatMs = 200;
  static constexpr std::int32_t kKeyStateLagMs = 150;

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

 private:
  struct Press {
    unsigned key = 0;
    bool pressed = false;
    std::uint32_t at = 0;
  };
  // A stretch of readings that found the key up: the first and the last of them.
  struct UpRun {
    std::uint32_t first = 0;
    std::uint32_t last = 0;
  };
  struct KeyReadings {
    std::deque<UpRun> up_runs;  // the last few, oldest first
    bool up_now = false;
  };
  bool ReleasedBetween(unsigned key, std::uint32_t pressed, std::uint32_t time) const;

  mutable std::mutex mutex_;
  std::map<int, Press> presses_;
  std::map<unsigned, KeyReadings> readings_;
};

}  // namespace velkor
