#pragma once
// TTaketread: the automatic exits. While it runs it keeps two exit orders for the open position
// in the selected contract: a stop on the losing side, placed once the market has moved against
// the position by the activation distance, and a take-profit on the winning side, placed at
// once. Each cycle it reads the position, its average price and the best quotes out of the
// terminal, then places, moves or cancels its orders through the transaction sink. The replies
// about those orders reach its fields through the reply tracking; the "Включить" check boxes
// switch its sides and copy the distances in.
//
// Every field below is guarded by the reply lock: the engine takes it for each decision step
// (from the first test of a side's fields to the record of the transaction it sends), the reply
// handlers and the controls for their writes. Memory reads, sends and sleeps happen outside it.

#include <chrono>
#include <cstdint>
#include <functional>
#include <string>

#include "gateway/transaction_sink.h"
#include "gateway/transaction_texts.h"
#include "platform/sync.h"
#include "platform/system.h"
#include "platform/thread.h"
#include "reader/terminal.h"
#include "state/shared_state.h"

namespace velkor {

enum class ExitKind { Stop, Take };

// What the engine remembers about its own orders beyond the fields of a side.
struct ExitTrack {
  // The side of the order the engine tracks, as it was placed (a move keeps the side).
  Side OrderSide = Side::Sell;
  // The pending transaction moves the tracked order: a refusal leaves that order as it was.
  bool Moving = false;
  double MovedOrderNum = 0;
  std::int32_t PriceBeforeMove = 0;
  std::int32_t QtyAddedByMove = 0;
  // Placings and moves the terminal refused in a row, and the cycles the side still waits before
  // it places or moves again.
  int Rejections = 0;
  int HoldCycles = 0;
};

// One side's fields, by reference, so the stop and the take-profit share the rules that are the
// same for both.
struct ExitFields {
  std::int32_t& TransId;
  double& OrderNum;
  std::int32_t& Status;
  std::int32_t& Price;
  std::int32_t& Qty;
  std::int32_t& Pending;
  std::int32_t& Allowed;
  std::int32_t& Enabled;
  ExitTrack& Track;
};

// An order's status as the terminal reports it.
inline constexpr std::int32_t kOrderLive = 1;
inline constexpr std::int32_t kOrderCancelled = 2;

// The engine's pauses.
struct TaketreadTiming {
  // Between two cycles.
  std::chrono::milliseconds Cycle{150};
  // After a side found that its order is no longer live.
  std::chrono::milliseconds Ended{100};
};

class TTaketread {
 public:
  using Clock = std::function<platform::TimeOfDay()>;
  using Sleep = std::function<void(std::chrono::milliseconds)>;

  using Timing = TaketreadTiming;

  // Created suspended, one priority step below normal. `state` gives the terminal, the account
  // and the instrument; transactions go to `quik`; `reply_lock` guards the fields; `clock` gives
  // the time of day the identifiers are made of.
  TTaketread(const SharedState& state, TransactionSink& quik, platform::CriticalSection& reply_lock,
             Clock clock, char decimal_separator, Timing timing = {});
  // Ends the thread after the cycle it is in and waits for it.
  ~TTaketread();
  TTaketread(const TTaketread&) = delete;
  TTaketread& operator=(const TTaketread&) = delete;

  // Starts or continues the cycles; no effect on a running engine.
  void Resume() { thread_.Resume(); }
  // Takes effect between two cycles: a cycle that has begun is completed first.
  void Pause() { thread_.Pause(); }
  bool Paused() const { return thread_.Paused(); }
  bool Started() const { return thread_.Started(); }

  // One cycle on the calling thread, without the pause that follows it: the stop step, then the
  // take-profit step, over one snapshot of the instrument. `sleep` makes the short pause after
  // a side found its order ended (none when empty).
  void Cycle(const Sleep& sleep = {});

  platform::CriticalSection& ReplyLock() { return reply_lock_; }
  ExitFields Fields(ExitKind kind);

  // The stop.
  std::int32_t StopTransId = 0;
  double StopOrderNum = 0;
  std::int32_t StopStatus = 0;
  std::int32_t StopPrice = 0;
  std::int32_t StopQty = 0;
  std::int32_t StopPending = 0;
  std::int32_t StopAllowed = 0;
  ExitTrack StopTrack;

  // The take-profit.
  std::int32_t TakeTransId = 0;
  double TakeOrderNum = 0;
  std::int32_t TakeStatus = 0;
  std::int32_t TakePrice = 0;
  std::int32_t TakeQty = 0;
  std::int32_t TakePending = 0;
  std::int32_t TakeAllowed = 0;
  ExitTrack TakeTrack;

  // The settings, scaled prices.
  std::int32_t ActivationDistance = 0;
  std::int32_t StopDistance = 0;
  std::int32_t TakeDistance = 0;
  std::int32_t StopEnabled = 0;
  std::int32_t TakeEnabled = 0;

 private:
  struct Quotes {
    std::int32_t bid = 0;
    std::int32_t offer = 0;
  };
  // A transaction decided under the lock and already recorded, to be sent after it.
  struct StepResult {
    std::string text;
    bool order_ended = false;
  };

  void Execute(platform::Thread& thread);
  // False when the reading failed: the terminal cannot be read, and nothing is known.
  bool ReadPosition(const Reading& reading, const Instrument& instrument);
  bool PositionWithoutPrice() const;
  Quotes ReadQuotes(const Reading& reading, const Instrument& instrument) const;
  StepResult StopStep(const Instrument& instrument, const Quotes& quotes);
  StepResult TakeStep(const Terminal& terminal, const Instrument& instrument);
  void Finish(const StepResult& result, const Sleep& sleep);
  TransactionValues Values(const Instrument& instrument) const;

  const SharedState& state_;
  TransactionSink& quik_;
  platform::CriticalSection& reply_lock_;
  const Clock clock_;
  const char decimal_separator_;
  const Timing timing_;

  // The engine thread's own working values.
  std::int32_t Position = 0;
  std::int32_t AvgPrice = 0;

  // Last: it ends and is joined before anything it uses goes.
  platform::Thread thread_;
};

}  // namespace velkor
