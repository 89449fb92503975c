/*
 * Tells a new press from the repeats of a held key by looking for a moment when the key was up.
 * Saw folds the polled readings into runs of up time, and Admit looks for such a run between the
 * last admitted press and the new message. One mutex covers both tables, so the two may be called
 * from different threads.
 */
#include "trading/hotkey_repeat_guard.h"

namespace velkor {
namespace {

constexpr std::size_t kUpRunsKept = 4;

// `later` - `earlier` on a clock that wraps.
std::int32_t Since(std::uint32_t later, std::uint32_t earlier) {
  // The signed difference holds across the wrap while the times lie less than 2^31 ms apart: 5 -
  // 4294967290 gives 11.
  return static_cast<std::int32_t>(later - earlier);
}

}  // namespace

void HotkeyRepeatGuard::Track(int identifier, unsigned key) {
  std::lock_guard lock(mutex_);
  presses_[identifier] = {key, false, 0};
  readings_.try_emplace(key);
}

void HotkeyRepeatGuard::Clear() {
  std::lock_guard lock(mutex_);
  presses_.clear();
  readings_.clear();
}

std::vector<unsigned> HotkeyRepeatGuard::Keys() const {
  std::lock_guard lock(mutex_);
  std::vector<unsigned> keys;
  for (const auto& [key, readings] : readings_)
    keys.push_back(key);
  return keys;
}

bool HotkeyRepeatGuard::Admit(int identifier, std::uint32_t time) {
  std::lock_guard lock(mutex_);
  const auto it = presses_.find(identifier);
  if (it == presses_.end()) return false;
  Press& press = it->second;
  // A message sooner than the earliest repeat counts as new without any reading.
  const bool new_press = !press.pressed || Since(time, press.at) < kEarliestRepeatMs ||
                         ReleasedBetween(press.key, press.at, time);
  if (!new_press) return false;
  press.pressed = true;
  press.at = time;
  return true;
}

void HotkeyRepeatGuard::Saw(unsigned key, bool down, std::uint32_t time) {
  std::lock_guard lock(mutex_);
  const auto it = readings_.find(key);
  if (it == readings_.end()) return;
  KeyReadings& readings = it->second;
  if (down) {
    readings.up_now = false;
    return;
  }
  if (readings.up_now) {
    // Consecutive up readings stretch one run, so a key left up for long takes a single place.
    readings.up_runs.back().last = time;
    return;
  }
  readings.up_now = true;
  readings.up_runs.push_back({time, time});
  if (readings.up_runs.size() > kUpRunsKept) readings.up_runs.pop_front();
}

// The caller must already hold mutex_.
bool HotkeyRepeatGuard::ReleasedBetween(unsigned key, std::uint32_t pressed,
                                        std::uint32_t time) const {
  const auto it = readings_.find(key);
  if (it == readings_.end()) return false;
  for (const UpRun& run : it->second.up_runs) {
    // Up after the press, beyond any lag of the key state, and before this message.
    if (Since(run.last, pressed) > kKeyStateLagMs && Since(time, run.first) >= 0) return true;
  }
  return false;
}

}  // namespace velkor
