#pragma once
// TTaketread: the automatic exits. It keeps a stop and a take-profit for the open position in
// the selected contract, and looks after every exit order it ever sent until the terminal
// reports it ended, whatever the switches say and whichever contract is selected.
//
// Each cycle it reads the terminal once through its ExitMarket, decides (Plan) and sends its
// transactions through the transaction sink; the terminal's notifications reach it through the
// On* methods. It sleeps between cycles until something may have changed: a notification of
// the library (Wake, straight from the library's thread, and again once the window thread has
// applied it), a new quote while the stop waits for its trigger or rests at the market
// (QuoteMoved, and the engine's own look at the quotes every 10 ms meanwhile), or at most 150 ms.
// A wake during a cycle runs one more cycle at once. Its state is its own and private: every method
// takes the engine's lock for the state it changes, and memory reads, sends, journal records and
// waits happen with the lock free.
//
// The thread starts with the first Resume (the window resumes it whenever a side is switched
// on), runs while a side is on or the ledger holds an order, and pauses itself between cycles
// otherwise.

#include <array>
#include <atomic>
#include <chrono>
#include <condition_variable>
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

#include "gateway/transaction_sink.h"
#include "platform/system.h"
#include "platform/thread.h"
#include "platform/wake_relay.h"
#include "state/journal.h"
#include "state/shared_state.h"
#include "trading/exit_ledger.h"
#include "trading/exit_market.h"
#include "trading/exit_orders_file.h"
#include "trading/exit_plan.h"
#include "trading/exit_position.h"
#include "trading/exit_side.h"
#include "trading/exit_transaction_ids.h"
#include "trading/own_orders.h"
#include "trading/reply_tracking.h"
#include "trading/stop_trigger.h"
#include "trading/storm_guard.h"

namespace velkor {

// One side as tests and the window see it: its switch and the selected contract's order of it.
struct ExitSideView {
  bool Enabled = false;
  bool Allowed = true;  // not barred by an order the trader cancelled
  bool HasOrder = false;
  double OrderNum = 0;
  std::uint32_t TransId = 0;  // of its outstanding transaction
  std::int32_t Price = 0;
  std::int32_t Qty = 0;
  bool Pending = false;  // a transaction about it waits for its answer
};

// The stop's trigger in use for the selected contract's open position.
struct StopTriggerView {
  std::int64_t Price = 0;
  TriggerSource Source = TriggerSource::kActivation;
  std::string SecCode;  // the contract it is for, and its price scale
  std::int32_t PriceScale = 0;
};

// What the first tab says of the selected contract's exits beside the trader's own orders.
struct ExitPositionView {
  std::string SecCode;
  // The position's lots, and those the exits may hold beside the trader's own closing orders.
  std::int64_t Size = 0;
  std::int64_t TraderLots = 0;
  std::int64_t Room = 0;
};

struct ExitEngineView {
  ExitSideView Stop;
  ExitSideView Take;
  ExitDistances Distances;
  std::vector<ExitOrder> Orders;  // the whole ledger
  bool Holding = false;           // the terminal cannot be read
};

// The engine's longest pause between two cycles, the millisecond clock its storm count reads,
// and how often it looks at the quotes itself while the stop waits for its trigger (a look reads
// the best prices only; a new one starts a cycle at once).
struct TaketreadTiming {
  std::chrono::milliseconds Cycle{150};
  std::function<std::uint32_t()> Millis = [] {
    return static_cast<std::uint32_t>(std::chrono::duration_cast<std::chrono::milliseconds>(
                                          std::chrono::steady_clock::now().time_since_epoch())
                                          .count());
  };
  std::chrono::milliseconds QuoteWatch{10};
};

class TTaketread final : public platform::Wakeable {
 public:
  using Clock = std::function<platform::TimeOfDay()>;
  using Timing = TaketreadTiming;

  // Created suspended, one priority step below normal. `state` gives the account and the class
  // code and publishes the selected instrument; the terminal is read through `market`,
  // transactions go to `quik`, what the engine does to `journal`; `clock` gives the time of day
  // the identifiers show.
  TTaketread(const SharedState& state, ExitMarket& market, TransactionSink& quik, Journal& journal,
             Clock clock, char decimal_separator, Timing timing = {});
  // Ends the thread after the cycle it is in and waits for it.
  ~TTaketread();
  TTaketread(const TTaketread&) = delete;
  TTaketread& operator=(const TTaketread&) = delete;

  // The "Включить" check boxes: switching a side on copies the distances and lifts both sides'
  // bars and back-offs (the caller then resumes the engine); `other_on` tells whether the other
  // box is checked. Switching off stops the side's own steering; its order stays in the
  // terminal, watched.
  void SwitchOn(ExitKind kind, const ExitDistances& distances, bool other_on);
  void SwitchOff(ExitKind kind);
  void SetActivationDistance(std::int32_t distance);
  void SetStopDistance(std::int32_t distance);
  void SetTakeDistance(std::int32_t distance);
  // Breakeven and trailing, from the next cycle on. A trigger they moved stays where it is when
  // they are switched off or widened, until the position changes.
  void SetStopTrigger(const StopTriggerSettings& settings);
  // How a triggered stop is priced (at the market with its slippage allowance, or a limit).
  void SetStopFill(const StopFill& fill);
  // The trader's own hotkey orders: those resting on the closing side leave the exits less room.
  // It must outlive the engine.
  void SetOwnOrders(const OwnOrders* own);
  // Runs on the engine's thread between each reading and the decision made from it (tests use
  // it to play a notification arriving meanwhile).
  void SetAfterReading(std::function<void()> hook);

  // A storm: more than `per_minute` transactions about one side's orders in any rolling minute
  // that nothing called for (see storm_guard.h) switch that side off (0: no limit). `stopped` is
  // told so on the thread that sent the last of them, with the lock free, in the trader's words.
  using StormHandler = std::function<void(ExitKind kind, const std::string& why)>;
  void SetStormLimit(int per_minute);
  void SetStormHandler(StormHandler stopped);

  // Both sides off, at once: from its return on, nothing this engine decided before it places
  // or moves an order (a send already under way has been handed on by then). Cancels go on.
  void Halt();
  // Cancels, from the calling thread and at once, every order of the contract `sec_code` that
  // the ledger holds live; one whose transaction still waits for its answer is left to the
  // cycles. How many cancels went.
  int CancelAllNow(const std::string& sec_code);
  // Velkor is about to cancel every order of the contract (the kill switch's cancel of all):
  // the terminal's reports that the orders the ledger holds now were cancelled are Velkor's own
  // doing, and said so, not a cancel by someone else.
  void OwnCancelsComing(const std::string& sec_code);

  // Velkor's file of its live exit orders: the orders an earlier run left there are claimed
  // (nothing is sent about them and no other exit of their contracts is placed until they are
  // settled), and from now on the file is written at every change of the ledger. The claims; the
  // caller resumes the engine when there are any, whatever the switches say. `file` outlives the
  // engine.
  std::size_t TakeOverFrom(ExitOrdersFile* file);
  // The library's first report of a subscription has ended: what it did not name live of the
  // claimed orders is not live, and is no longer claimed.
  void OrdersReported();

  // The gateway's notifications. A reply whose order number cannot be read returns the error
  // text, to be shown once the lock is free; the entry keeps waiting for its order's report.
  std::optional<std::string> OnReply(std::int32_t aResult, std::int32_t aReplyCode,
                                     std::uint32_t aTransactionId, double aOrderNum,
                                     std::string_view aMessage);
  void OnOrderStatus(std::uint32_t dwTransID, double dNumber, std::int32_t nBalance,
                     std::int32_t nStatus);
  void OnTrade(double dONumber, std::int32_t nQty);
  // Another contract is selected: the sides start afresh for it; the old contract's orders go
  // on protecting its position under their own codes.
  void OnContractChanged(std::shared_ptr<const Instrument> instrument);

  // One cycle on the calling thread.
  void Cycle();

  // Any thread, and cheap: ends the engine's sleep, or has the cycle under way followed by
  // another at once. It takes none of the engine's locks (the library's threads call it).
  void Wake() override {
    wakes_.fetch_add(1, std::memory_order_relaxed);
    thread_.Wake();
  }
  // The poller saw the best bid or offer change: wakes the engine while its stop waits for the
  // market to reach its trigger or rests at the market (it follows a market that runs away from
  // it), and does nothing otherwise.
  void QuoteMoved() {
    if (quotes_awaited_.load(std::memory_order_relaxed)) Wake();
  }
  // What the poller's wake relay is given: its wake is QuoteMoved, not a plain Wake.
  platform::Wakeable& QuoteWake() { return quote_wake_; }

  // Starts or continues the cycles; a running engine starts its next cycle at once.
  void Resume() {
    wakes_.fetch_add(1, std::memory_order_relaxed);
    thread_.Resume();
  }
  bool Paused() const { return thread_.Paused(); }
  // The engine waits between cycles with nothing it was told of left to do: only a wake, a
  // Resume or its longest sleep's end starts another cycle.
  bool Asleep() const { return thread_.Asleep(); }
  bool Started() const { return thread_.Started(); }

  ExitEngineView View() const;
  // Where the stop goes out for the open position, while the stop is on and follows one.
  std::optional<StopTriggerView> StopTriggerInUse() const;
  // The selected contract's position as the last cycle worked it out.
  ExitPositionView PositionView() const;
  // The caption's marks of the two sides, "T,S": a capital while the side is on and keeps (or
  // stands ready to keep) its order; a small letter while it is on but keeps none (the
  // take-profit standing aside for a resting stop, a side barred by a cancelled order); nothing
  // while it is off. Then ",Тр" while trailing is on (",тр" while the stop it moves is off).
  std::string CaptionMarks() const;

 private:
  struct Outgoing {
    Transaction transaction;
    std::uint32_t trans_id = 0;
    ExitKind kind = ExitKind::Stop;
    ActionType type = ActionType::kPlace;
    JournalEvent event;
    std::uint64_t halts = 0;  // the engine's halts when it was decided
    StormCause cause;         // what it was decided from, for the storm guard
    bool counts = true;       // the storm guard counts it (the halt's own cancels it does not)
  };

  // What a cycle read, and what it found outside the engine with the lock free.
  struct CycleReading {
    ExitReadRequest request;
    std::vector<std::string> other_codes;
    std::optional<ExitSnapshot> snapshot;
    std::array<std::int64_t, 2> trader_lots{};  // resting buys, resting sells
    std::uint64_t generation = 0;               // the ledger's when the reading began
  };

  void Execute(platform::Thread& thread);
  // Between two cycles: until a wake or the longest sleep, and while the stop waits for its
  // trigger, until the quotes differ from the last cycle's.
  void SleepUntilNews(platform::Thread& thread);
  bool QuotesMovedSinceCycle();
  // A cycle: what to read (false when there is nothing to do), what to send, the sending.
  bool Prepare(CycleReading& cycle, bool first, std::vector<JournalEvent>& events);
  void ReadOutside(CycleReading& cycle);
  // None when the ledger changed since the reading began: the plan would be stale.
  std::optional<std::vector<Outgoing>> Decide(const CycleReading& cycle,
                                              const platform::TimeOfDay& now,
                                              std::vector<JournalEvent>& events);
  // Under the lock: the positions the plan works from.
  ExitSnapshot WorkOut(const CycleReading& cycle);
  void Send(std::vector<Outgoing> outgoing, std::vector<JournalEvent>& events);
  bool Idle() const;
  ExitSide& SideOf(ExitKind kind) { return sides_[IndexOf(kind)]; }
  // Under the lock.
  void FollowInstrument(const std::shared_ptr<const Instrument>& instrument,
                        std::vector<JournalEvent>& events);
  ExitReadRequest Request(std::vector<std::string>& other_codes) const;
  // A notification or an outside change: plans made before it are stale.
  void Touched() { ledger_.Touch(); }
  std::optional<Outgoing> Record(const ExitAction& action, const platform::TimeOfDay& now);
  void SendFailed(const Outgoing& outgoing);
  void Apply(const LedgerChange& change, std::vector<JournalEvent>& events);
  ExitSideView SideView(ExitKind kind) const;
  void Report(const std::vector<JournalEvent>& events);
  // Writes the ledger to the file when it changed (a failure to write goes into `events`).
  void KeepFile(std::vector<JournalEvent>& events);
  // Under the lock: counts a send of `kind`'s; the reason when it switched the side off.
  std::optional<std::string> CountStorm(ExitKind kind, const StormCause& cause);

  const SharedState& state_;
  ExitMarket& market_;
  TransactionSink& quik_;
  Journal& journal_;
  const Clock clock_;
  const char decimal_separator_;
  const Timing timing_;

  mutable std::mutex lock_;
  std::shared_ptr<const Instrument> instrument_;  // the contract the sides follow
  std::array<ExitSide, 2> sides_;
  ExitDistances distances_;
  StopTriggerSettings trigger_settings_;
  StopFill stop_fill_;
  const OwnOrders* own_orders_ = nullptr;
  std::function<void()> after_reading_;
  // Per contract: how its trades and its table have agreed lately.
  std::map<std::string, PositionMemory, std::less<>> positions_;
  // Live orders the notifications told of that are not ours: not unknown to the order table.
  std::set<double> others_live_;
  ExitPositionView position_view_;
  ExitLedger ledger_;
  ExitTransactionIds ids_;
  bool holding_ = false;
  bool sends_failing_ = false;  // the last cycle's sends could not be handed to the library
  // Halt: how many there were, and the sends under way that it waits for.
  std::uint64_t halts_ = 0;
  int sending_ = 0;
  std::condition_variable sends_done_;
  StormGuard storm_;
  StormHandler storm_handler_;
  // Set by each decision: the stop is on for an open position and not yet triggered, so a new
  // quote may be what triggers it, or it rests at the market, so a new quote may run away from it.
  std::atomic<bool> quotes_awaited_{false};
  class QuoteWaker final : public platform::Wakeable {
   public:
    explicit QuoteWaker(TTaketread& engine) : engine_(engine) {}
    void Wake() override { engine_.QuoteMoved(); }

   private:
    TTaketread& engine_;
  };
  QuoteWaker quote_wake_{*this};
  std::atomic<std::uint64_t> wakes_{0};         // counts every Wake, so a watch can tell one came
  std::array<std::int32_t, 2> cycle_quotes_{};  // the bid and offer the last cycle decided on
  // Entries whose cancel by the kill switch is on its way.
  std::set<std::uint64_t> own_cancels_;
  ExitOrdersFile* orders_file_ = nullptr;
  std::uint64_t file_version_ = 0;

  // Last: it ends and is joined before anything it uses goes.
  platform::Thread thread_;
};

}  // namespace velkor
