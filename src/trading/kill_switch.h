#pragma once
// The kill switch, and the close of the day's loss limit, on a thread of their own with a
// message-only window of their own. The kill key is registered on that window, so a press of
// it, or of the button, acts at once however busy the window thread or the engine is; the switch
// reads the terminal itself (the position and the best quotes of one contract, never the trade
// table) and sends through the gateway, which any thread may.
//
// Tripped, it locks opening and adding for the day, switches both exits off (nothing the engine
// decided before places or moves an order after that), cancels every order of the account in
// the contract and closes the position at the best price plus the close offset. The loss limit
// does the same, but cancels only Velkor's own orders: the exits' and the hotkeys'.
//
// The position is then looked at four times a second until it is flat, while the lock holds: a
// close that cannot go yet (the terminal cannot be read, its side shows no market, the library
// does not take it) goes once it can, and what a close left open (cancelled, refused) is closed
// anew, three closes at most. Lots of a close still on their way are never sent again: a second
// press, or a key held down, closes nothing twice. A close larger than the contract's largest
// order goes as several orders.

#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <string>

#include "gateway/transaction_sink.h"
#include "platform/system.h"
#include "platform/thread.h"
#include "platform/thread_window.h"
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
    // The program's main window: a press of the kill key counts while it or the terminal's
    // window is in front, as the other hotkeys' do.
    platform::WindowHandle own_window = 0;
    char decimal_separator = ',';
  };
  // Makes the switch's window, on its thread.
  using MakeWindow = std::function<std::unique_ptr<platform::ThreadWindow>()>;
  // Told on the switch's thread that it switched both exits off.
  using ExitsOff = std::function<void()>;

  KillSwitch(Links links, MakeWindow make_window, ExitsOff exits_off);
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
  // The day's loss reached its limit and the lock is on: our own orders go and so does the
  // position.
  void LossReached();

  // For tests: the switch's thread has handled everything posted to it so far.
  void WaitIdle();

 private:
  enum class Cause : std::uintptr_t { kButton, kKey, kLoss };
  void Run(platform::Thread& thread);
  void Post(Cause cause);
  void OnKey(std::uintptr_t identifier);
  void Act(Cause cause);
  void CancelOwn(const TransactionValues& values);
  // Sends what is left to close; true once nothing is left to do (flat, the lock lifted, or
  // given up), false when the position is to be looked at again.
  bool TryClose();
  void Tell(std::string words, JournalKind kind = JournalKind::kRisk);

  Links links_;
  const MakeWindow make_window_;
  const ExitsOff exits_off_;
  std::mutex engine_mutex_;
  TTaketread* engine_ = nullptr;

  // The switch's window: set once its thread serves it, before the constructor returns, and
  // kept until the thread ends in the destructor.
  std::mutex window_mutex_;
  std::condition_variable window_ready_;
  platform::Window* window_ = nullptr;
  bool no_window_ = false;  // it could not be made

  // The switch's thread only.
  HotkeyRepeatGuard repeats_;
  unsigned key_ = 0;  // the kill key's bare virtual-key code while registered
  std::shared_ptr<const Instrument> close_of_;  // the contract whose position is to be closed
  bool close_due_ = false;                      // the position is watched until it is flat
  int closes_sent_ = 0;
  using Clock = std::chrono::steady_clock;
  Clock::time_point next_try_;
  std::string last_wait_;  // why the close waited last, said once

  platform::Thread thread_;
};

}  // namespace velkor
