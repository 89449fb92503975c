#include "trading/take_tread.h"

#include <mutex>
#include <utility>

#include "reader/terminal_snapshot.h"
#include "trading/exit_orders.h"

namespace velkor {
namespace {

// The exit order's side, size and target price for a position that is not flat.
struct ExitPlan {
  Side side;
  std::int64_t size;
  std::int64_t target;
};

// Long positions are closed by selling, short ones by buying. `distance` is taken from the
// average price towards the loss for the stop and towards the profit for the take-profit.
ExitPlan PlanExit(std::int64_t position, std::int64_t avg_price, std::int64_t distance,
                  ExitKind kind) {
  const bool is_long = position > 0;
  const bool below_average = is_long == (kind == ExitKind::Stop);
  return {is_long ? Side::Sell : Side::Buy, is_long ? position : -position,
          below_average ? avg_price - distance : avg_price + distance};
}

}  // namespace

TTaketread::TTaketread(const SharedState& state, TransactionSink& quik,
                       platform::CriticalSection& reply_lock, Clock clock, char decimal_separator,
                       Timing timing)
    : state_(state),
      quik_(quik),
      reply_lock_(reply_lock),
      clock_(std::move(clock)),
      decimal_separator_(decimal_separator),
      timing_(timing),
      thread_([this](platform::Thread& thread) { Execute(thread); }) {}

// The thread's own destructor asks it to end and joins it; it is the last member, so it goes
// first.
TTaketread::~TTaketread() = default;

ExitFields TTaketread::Fields(ExitKind kind) {
  if (kind == ExitKind::Stop) {
    return {StopTransId, StopOrderNum, StopStatus,  StopPrice, StopQty,
            StopPending, StopAllowed,  StopEnabled, StopTrack};
  }
  return {TakeTransId, TakeOrderNum, TakeStatus,  TakePrice, TakeQty,
          TakePending, TakeAllowed,  TakeEnabled, TakeTrack};
}

void TTaketread::Execute(platform::Thread& thread) {
  const Sleep sleep = [&thread](std::chrono::milliseconds duration) { thread.Sleep(duration); };
  while (thread.WaitWhilePaused()) {
    Cycle(sleep);
    thread.Sleep(timing_.Cycle);
  }
}

void TTaketread::Cycle(const Sleep& sleep) {
  // One reading for the whole cycle: the terminal's memory is read once, in blocks.
  const TerminalSnapshot snapshot = TakeSnapshot(state_);
  // No terminal is being read, or the instrument belongs to another: nothing is decided.
  if (!snapshot) return;
  const std::shared_ptr<const Instrument>& instrument = snapshot.instrument;
  const Reading reading(*snapshot.terminal);
  bool stop_on = false;
  bool take_on = false;
  {
    std::lock_guard lock(reply_lock_);
    stop_on = StopEnabled == 1;
    take_on = TakeEnabled == 1;
  }
  // An open position whose average price the trades do not give (0: they are not all in the
  // terminal's table) has no price to place exits from; such a step waits for a known one.
  // A reading that failed says nothing about the position, not even that it is flat.
  if (stop_on) {
    if (!ReadPosition(reading, *instrument)) return;
    const Quotes quotes = ReadQuotes(reading, *instrument);
    if (reading.Failed()) return;
    if (!PositionWithoutPrice()) Finish(StopStep(*instrument, quotes), sleep);
  }
  if (take_on) {
    if (!ReadPosition(reading, *instrument)) return;
    if (!PositionWithoutPrice()) Finish(TakeStep(*snapshot.terminal, *instrument), sleep);
  }
}

bool TTaketread::PositionWithoutPrice() const {
  return Position != 0 && AvgPrice <= 0;
}

bool TTaketread::ReadPosition(const Reading& reading, const Instrument& instrument) {
  Position = reading.TradeSum(instrument, instrument.PositionBase);
  AvgPrice = reading.AveragePrice(instrument, Position);
  return !reading.Failed();
}

TTaketread::Quotes TTaketread::ReadQuotes(const Reading& reading,
                                          const Instrument& instrument) const {
  const BookQuotes quotes = reading.BestQuotes(instrument, state_.QuotesFromBook.load() == 1);
  return {quotes.bid, quotes.offer};
}

TransactionValues TTaketread::Values(const Instrument& instrument) const {
  return {state_.ClassCode, instrument.SecCode, state_.Account, instrument.BaseContract,
          decimal_separator_};
}

TTaketread::StepResult TTaketread::StopStep(const Instrument& instrument, const Quotes& quotes) {
  const TransactionValues values = Values(instrument);
  const ExitOrderContext context{values, instrument.PriceScale, clock_()};
  std::lock_guard lock(reply_lock_);
  ExitFields stop = Fields(ExitKind::Stop);
  if (StopEnabled != 1) return {};
  const bool held = HoldThisCycle(StopTrack);

  if (Position == 0) {
    StepResult result;
    // The pending flag is 0 already: the cancel is sent only when nothing waits for an answer.
    if (StopOrderNum != 0 && StopStatus == kOrderLive && StopPending == 0)
      result.text = CancelExitOrder(stop, context, EngineAction::StopCancelled);
    StopAllowed = 1;
    StopOrderNum = 0;
    return result;
  }

  const std::int64_t avg = AvgPrice;
  const ExitPlan plan = PlanExit(Position, avg, StopDistance, ExitKind::Stop);
  const bool activated = Position > 0 ? quotes.bid <= avg - ActivationDistance
                                      : quotes.offer >= avg + ActivationDistance;

  if (StopOrderNum != 0) {
    if (StopStatus != kOrderLive) {
      EndExitOrder(stop);
      return {.text = {}, .order_ended = true};
    }
    if (StopTrack.OrderSide != plan.side) {
      if (StopPending != 0) return {};
      return {DropExitOrder(stop, context, EngineAction::StopCancelled)};
    }
    const bool needs_moving =
        PriceDistance(avg, StopPrice) > kMoveThreshold || plan.size != StopQty;
    if (needs_moving && StopPending == 0 && activated && !held)
      return {MoveExitOrder(stop, context, EngineAction::StopMoved, plan.target, plan.size)};
    return {};
  }

  if (StopPending == 0 && activated && StopAllowed == 1 && !held) {
    return {
        PlaceExitOrder(stop, context, EngineAction::StopPlaced, plan.side, plan.target, plan.size)};
  }
  return {};
}

TTaketread::StepResult TTaketread::TakeStep(const Terminal& terminal,
                                            const Instrument& instrument) {
  const TransactionValues values = Values(instrument);
  {
    const ExitOrderContext context{values, instrument.PriceScale, clock_()};
    std::lock_guard lock(reply_lock_);
    ExitFields take = Fields(ExitKind::Take);
    if (TakeEnabled != 1) return {};
    const bool held = HoldThisCycle(TakeTrack);

    if (Position == 0) {
      StepResult result;
      if (TakeOrderNum != 0 && TakeStatus == kOrderLive && TakePending == 0) {
        result.text = CancelExitOrder(take, context, EngineAction::TakeCancelled);
        // Unlike the stop, the side waits for the cancelled order's status report.
        if (!result.text.empty()) TakePending = 1;
      }
      TakeAllowed = 1;
      TakeOrderNum = 0;
      return result;
    }

    if (TakeOrderNum != 0) {
      if (TakeStatus != kOrderLive) {
        EndExitOrder(take);
        return {.text = {}, .order_ended = true};
      }
      const std::int64_t avg = AvgPrice;
      const ExitPlan plan = PlanExit(Position, avg, TakeDistance, ExitKind::Take);
      if (TakeTrack.OrderSide != plan.side) {
        if (TakePending != 0) return {};
        return {DropExitOrder(take, context, EngineAction::TakeCancelled)};
      }
      const bool needs_moving =
          PriceDistance(avg, TakePrice) > kMoveThreshold || plan.size != TakeQty;
      if (needs_moving && TakePending == 0 && !held)
        return {MoveExitOrder(take, context, EngineAction::TakeMoved, plan.target, plan.size)};
      return {};
    }
    // No order known: it is placed from a fresh reading, made outside the lock.
    if (TakePending != 0 || TakeAllowed != 1 || held) return {};
  }

  // A reading of its own: the cycle's may be older than the side's state just looked at.
  const Reading fresh(terminal);
  if (!ReadPosition(fresh, instrument)) return {};
  const ExitOrderContext context{values, instrument.PriceScale, clock_()};
  std::lock_guard lock(reply_lock_);
  // The side may have changed while the lock was free; it is looked at afresh.
  if (TakeEnabled != 1 || TakeOrderNum != 0 || TakePending != 0 || TakeAllowed != 1 ||
      Position == 0 || PositionWithoutPrice()) {
    return {};
  }
  const ExitPlan plan = PlanExit(Position, AvgPrice, TakeDistance, ExitKind::Take);
  return {PlaceExitOrder(Fields(ExitKind::Take), context, EngineAction::TakePlaced, plan.side,
                         plan.target, plan.size)};
}

void TTaketread::Finish(const StepResult& result, const Sleep& sleep) {
  // Recorded already, so whatever the answer, it finds the side waiting for it.
  if (!result.text.empty()) quik_.SendTransaction(result.text);
  if (result.order_ended && sleep) sleep(timing_.Ended);
}

}  // namespace velkor
