#pragma once
// The day's result of the selected contract, watched on a thread of its own four times a second
// (twice while the contract has no loss limit): its session's trades from the trade table and
// its open lots at the best price. When the result reaches the contract's loss limit, the watch
// locks opening and adding for the day and has the kill switch cancel our orders and close the
// position. A new trading day lifts the lock and the counts of the day before.

#include <chrono>
#include <cstdint>
#include <functional>
#include <mutex>
#include <optional>
#include <string>

#include "platform/thread.h"
#include "state/journal.h"
#include "state/shared_state.h"
#include "state/snapshot_cell.h"
#include "trading/day_lock.h"
#include "trading/kill_switch.h"
#include "trading/risk_limits.h"

namespace velkor {

// What the first tab shows of the day and the limits.
struct DayView {
  std::string sec_code;
  std::optional<std::int64_t> result;  // none while it cannot be read
  std::int64_t loss_limit = 0;         // 0: none
  std::int64_t left = 0;               // how much more may be lost, with a limit and a result
  DayLockState lock;

  bool operator==(const DayView&) const = default;
};

// How often the watch looks.
struct DayWatchTiming {
  std::chrono::milliseconds with_limit{250};
  std::chrono::milliseconds without_limit{500};
};

class DayWatch {
 public:
  struct Links {
    const SharedState& state;
    const SnapshotCell<RiskLimits>& limits;
    DayLock& lock;
    Journal& journal;
    KillSwitch& kill;
    std::function<int()> today;
  };
  using Timing = DayWatchTiming;
  // Told on the watch's thread, with no lock held, whenever the view changed.
  using Changed = std::function<void()>;

  // Starts watching at once when `start`; a test may look itself instead.
  DayWatch(Links links, Changed changed, bool start = true, Timing timing = {});
  ~DayWatch();
  DayWatch(const DayWatch&) = delete;
  DayWatch& operator=(const DayWatch&) = delete;

  // One look, on the calling thread; true when the view changed.
  bool Look();
  DayView View() const;

 private:
  Links links_;
  const Changed changed_;
  const Timing timing_;
  mutable std::mutex mutex_;
  DayView view_;
  platform::Thread thread_;
};

}  // namespace velkor
