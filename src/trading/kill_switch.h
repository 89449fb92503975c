#pragma once
// The kill switch, and the close of the day's loss limit, on a thread of their own with a
// message-only window of their own. The kill key is registered on that window, so a press of
// it, or of the button, acts at once however busy the window thread or the engine is; the switch
// reads the terminal itself (the position, the best quotes and the order table of one contract,
// never the trade table) and sends through the gateway, which any thread may.
//
// Tripped, it locks opening and adding for the day, switches both exits off (nothing the engine
// decided before places or moves an order after that), cancels every order of the account in
// the contract's base and closes the position at the best price plus the close offset. The loss
// limit does the same for its own contract, but cancels only Velkor's own orders: the exits' and
// the hotkeys'; it switches the exits off only when its contract is the chosen one.
//
// Each is a job that ends only once the position is flat, nothing of ours in the contract may
// still trade and (for the kill switch) the cancel of all orders was carried out, or when the
// trader lifts the lock. Until then it looks again four times a second. What certainly did not
// go (the library did not take it, the terminal refused it) is sent again once the library and
// the terminal's server are there, at most once a second; only closes that may have reached the
// exchange count toward the three a job sends at most. Lots of a close still on their way are
// never sent again: a second press, a key held down or the close key closes nothing twice. A
// close larger than the contract's largest order goes as several orders. What the job waits for
// is said on the first tab and in the journal; each retry in the journal.

#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

#include "gateway/transaction_sink.h"
#include "platform/system.h"
#include "platform/thread.h"
#include "platform/thread_window.h"
#include "reader/terminal.h"
#include "state/journal.h"
#include "state/shared_state.h"
#include "state/snapshot_cell.h"
#include "trading/day_lock.h"
#include "trading/hotkey_repeat_guard.h"
#include "trading/own_orders.h"
#include "trading/risk_limits.h"

namespace velkor {

class TTaketread;

// The kill switch's hotkey identifier, beside the ten commands'.
inline constexpr int kKillSwitchHotkey = 122;

// What the first tab shows of the kill switch.
struct KillView {
  bool active = false;  // a close has not finished yet
  std::string unfinished;  // why, in red: "Аварийное закрытие не завершено: …"; empty while it
                           // just runs
  bool operator==(const KillView&) const = default;
};

struct KillSwitchTiming {
  // How often an unfinished job looks again.
  std::chrono::milliseconds look{250};
  // What certainly did not go waits this long before it is sent again.
  std::chrono::milliseconds after_refusal{1000};
  // A job that only waits for the terminal's answers says so after this long.
  std::chrono::milliseconds quiet{2000};
};

class KillSwitch {
 public:
  struct Links {
    const SharedState& state;
    const SnapshotCell<RiskLimits>& limits;
    TransactionSink& quik;
    Journal& journal;
    OwnOrders& own;
    DayLock& lock;
    platform::System& system;
    // The trading day now (YYYYMMDD).
    std::function<int()> today;
    // Why the library cannot pass a transaction to the exchange now, in the trader's words
    // ("нет связи с квиком", "нет связи с сервером"); empty while it can. Any thread.
    std::function<std::string()> link_problem;
    // A contract looked up in a terminal found since its job began (its class, security and
    // scale); null when it cannot be. None: only the class and security are looked up anew.
    std::function<std::shared_ptr<const Instrument>(const Instrument&, const Terminal&)> look_up;
    // The program's main window: a press of the kill key counts while it or the terminal's
    // window is in front, as the other hotkeys' do.
    platform::WindowHandle own_window = 0;
    char decimal_separator = ',';
  };
  using Timing = KillSwitchTiming;
  // Makes the switch's window, on its thread.
  using MakeWindow = std::function<std::unique_ptr<platform::ThreadWindow>()>;
  // Told on the switch's thread that it switched both exits off.
  using ExitsOff = std::function<void()>;
  // Told on the switch's thread, with no lock held, that View changed, and at each look while a
  // job is unfinished.
  using Changed = std::function<void()>;

  KillSwitch(Links links, MakeWindow make_window, ExitsOff exits_off, Changed changed = {},
             Timing timing = {});
  // Ends the thread; the key goes with it.
  ~KillSwitch();
  KillSwitch(const KillSwitch&) = delete;
  KillSwitch& operator=(const KillSwitch&) = delete;

  // The engine whose exits the switch turns off and cancels; null while there is none. It must
  // outlive the switch, or be taken away first.
  void SetEngine(TTaketread* engine);

  // Registers the kill key (a hot key code; 0: none) on the switch's window, in place of the one
  // before; false when the system refused it. Unregister takes it away.
  bool RegisterKey(std::uint16_t code);
  void UnregisterKey();

  // Any thread: the kill switch's button. It acts at once, on the switch's thread.
  void Trip();
  // The day's loss of `contract` reached its limit and the lock is on: our own orders in it go
  // and so does its position.
  void LossReached(std::shared_ptr<const Instrument> contract);
  // A close of `contract` that had not finished when Velkor last ended (`kill_all`: the kill
  // switch's) is taken up again.
  void TakeUp(std::shared_ptr<const Instrument> contract, bool kill_all);
  // The trader lifted the lock: what the jobs have not finished is the trader's to decide again.
  void Lift();

  KillView View() const;
  // For tests: the switch's thread has handled everything posted to it so far.
  void WaitIdle();

 private:
  enum class Cause : std::uintptr_t { kButton, kKey, kLoss, kTakeUp, kTakeUpKill };
  struct Job;
  struct Look;
  enum class Seen : std::uint8_t { kRead, kUnreadable, kBusy };

  void Run(platform::Thread& thread);
  // How long the thread may wait for a message before a job's next look.
  std::chrono::milliseconds WaitForNextLook() const;
  void Post(Cause cause);
  void OnKey(std::uintptr_t identifier);
  void Act(Cause cause, std::shared_ptr<const Instrument> contract);
  void EndAll(const std::string& words);
  void Finished(const std::string& sec_code);

  // One look at every job, and what each does next.
  void LookAgain();
  // True when the job has finished.
  bool Advance(Job& job);
  void Learn(Job& job);
  Seen LookAt(Job& job, Look& look);
  void Cancel(Job& job, const Look& look);
  void Close(Job& job, const Look& look);
  void Wait(Job& job, std::string why, bool at_once);
  void Refused(Job& job, std::string why);
  TransactionValues ValuesOf(const Instrument& contract) const;
  TTaketread* Engine();
  void Tell(std::string words, JournalKind kind = JournalKind::kRisk);
  void Publish();

  Links links_;
  const MakeWindow make_window_;
  const ExitsOff exits_off_;
  const Changed changed_;
  const Timing timing_;
  std::mutex engine_mutex_;
  TTaketread* engine_ = nullptr;

  // The switch's window: set once its thread serves it, before the constructor returns, and
  // kept until the thread ends in the destructor.
  std::mutex window_mutex_;
  std::condition_variable window_ready_;
  platform::Window* window_ = nullptr;
  bool no_window_ = false;  // it could not be made

  // The contracts whose loss reached its limit, or whose close is taken up, on their way to the
  // switch's thread.
  struct Request {
    Cause cause;
    std::shared_ptr<const Instrument> contract;
  };
  void Queue(Request request);
  std::mutex requests_mutex_;
  std::vector<Request> requests_;

  // What the window shows, written by the switch's thread.
  mutable std::mutex view_mutex_;
  KillView view_;

  // Told the key's events on their own thread; otherwise the switch's thread only.
  const std::shared_ptr<HotkeyRepeatGuard> repeats_;
  unsigned key_ = 0;     // the kill key's bare virtual-key code while registered
  bool ending_ = false;  // the destructor asked the thread to end
  using Clock = std::chrono::steady_clock;
  // The unfinished jobs, by contract.
  std::map<std::string, std::unique_ptr<Job>> jobs_;
  Clock::time_point next_look_;

  platform::Thread thread_;
};

}  // namespace velkor
