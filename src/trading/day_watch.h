#pragma once
// The day's result of every contract that has a loss limit, and of the chosen one, watched on a
// thread of its own four times a second (twice while no contract has a loss limit): its
// session's trades from the trade table, its open lots at the best price, and the lots carried
// over from an earlier day counted from the reference price they were given (none known: the
// result is unknown, never a guess). When a contract's result reaches its loss limit, the watch
// locks opening and adding for the day and has the kill switch cancel our orders in it and
// close its position.
//
// A new trading day lifts the lock and the counts of the day before; a day that turns while
// Velkor runs counts each contract's result afresh from what it stood at then, since the
// terminal keeps the day before's trades until it is restarted. The lock's file changed by
// someone else is read again.

#include <chrono>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "platform/thread.h"
#include "reader/terminal.h"
#include "state/journal.h"
#include "state/shared_state.h"
#include "state/snapshot_cell.h"
#include "trading/day_lock.h"
#include "trading/kill_switch.h"
#include "trading/risk_limits.h"

namespace velkor {

// One contract's day as the watch last saw it.
struct ContractDay {
  std::string sec_code;
  std::optional<std::int64_t> result;  // since the day began; none while it cannot be known
  std::string unknown;                 // why there is none, in the trader's words
  std::int64_t loss_limit = 0;         // 0: none
  std::int64_t left = 0;               // how much more may be lost, with a limit and a result
  bool reached = false;
  bool carried = false;  // part of the position counts from its reference price

  bool operator==(const ContractDay&) const = default;
};

// What the window shows of the day and the limits.
struct DayView {
  // The chosen contract's day, as on the first tab.
  std::string sec_code;
  std::optional<std::int64_t> result;
  std::string unknown;
  std::int64_t loss_limit = 0;
  std::int64_t left = 0;
  // Every contract watched: the chosen one and each with a loss limit, in the list's order.
  std::vector<ContractDay> contracts;
  DayLockState lock;

  const ContractDay* Of(std::string_view sec_code) const;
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
    // The contracts that may be watched: their codes, base contracts and largest orders.
    std::vector<Instrument> contracts;
    // One of them looked up in a terminal (its class, security, step and scale); null when it
    // cannot be.
    std::function<std::shared_ptr<const Instrument>(const Instrument&, const Terminal&)> look_up;
    // Raised by every notification of orders and trades; a reading taken while it changed is
    // taken again before anything acts on it. None: not watched.
    std::function<std::uint64_t()> notifications;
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
  ContractDay Watch(const Instrument& listed, const std::shared_ptr<const Instrument>& chosen,
                    const std::shared_ptr<const Terminal>& terminal, std::int64_t limit, int today);
  std::shared_ptr<const Instrument> Known(const Instrument& listed, const Terminal& terminal);
  void Reached(const ContractDay& day, const std::shared_ptr<const Instrument>& contract,
               int today);
  std::uint64_t Notifications() const;

  Links links_;
  const Changed changed_;
  const Timing timing_;
  mutable std::mutex mutex_;
  DayView view_;
  // The watch's own thread (or the test's that looks).
  int day_ = 0;                       // the day of the last look
  std::set<std::string> starts_due_;  // contracts whose new day's start is not known yet
  std::set<std::string> reached_;     // contracts past their limit at the last look
  std::map<std::string, std::shared_ptr<const Instrument>> known_;  // looked up, by code
  TradeTally tally_;                                                // the trades read so far
  platform::Thread thread_;
};

}  // namespace velkor
