#include "trading/exit_plan.h"

#include <algorithm>
#include <set>

#include "reader/terminal_records.h"
#include "trading/price_grid.h"
#include "trading/signed_lots.h"

namespace velkor {
namespace {

// A quote of 0, or the offer the readers give for an empty side, shows no market: it can never
// be taken for the market passing an activation.
bool IsBid(std::int64_t bid) {
  return bid > 0;
}
bool IsOffer(std::int64_t offer) {
  return offer > 0 && offer < records::kNoOffer;
}

class Planner {
 public:
  explicit Planner(const PlanInput& input)
      : in_(input),
        current_(input.snapshot.current),
        position_(current_.position),
        average_(current_.average),
        size_(Abs(position_)),
        exit_side_(ExitSideOf(position_)),
        room_(std::max<std::int64_t>(size_ - std::max<std::int64_t>(input.trader_lots, 0), 0)) {
    plan_.sides = input.sides;
    plan_.room = room_;
  }

  ExitPlan Run() {
    if (position_ == 0) {
      for (ExitSide& side : plan_.sides) {
        side.barred = false;
        side.triggered = false;
        side.trigger = {};
      }
    } else if (ExitSide& stop = plan_.sides[IndexOf(ExitKind::Stop)];
               stop.triggered && stop.trigger_side != exit_side_) {
      stop.triggered = false;
    }
    Supervise();
    if (Steered(ExitKind::Stop)) StopStep();
    if (Steered(ExitKind::Take)) TakeStep();
    return std::move(plan_);
  }

 private:
  // The side keeps its own order this cycle: switched on, a position open, and its price known.
  // An open position whose average price the trades do not give (0) has no price to place or
  // move exits from; its orders are only looked after.
  bool Steered(ExitKind kind) const {
    return plan_.sides[IndexOf(kind)].enabled && position_ != 0 && average_ > 0;
  }

  // The reading of the order's contract; null when this cycle did not read it.
  const ContractReading* ReadingOf(const ExitOrder& order) const {
    if (order.SecCode() == in_.sec_code) return &current_;
    const auto& codes = in_.other_codes;
    const auto at = static_cast<std::size_t>(
        std::find(codes.begin(), codes.end(), order.SecCode()) - codes.begin());
    return at < in_.snapshot.others.size() ? &in_.snapshot.others[at] : nullptr;
  }

  bool Free(const ExitOrder& order) const {
    return !order.Outstanding() && !order.backoff.Holding() && !acted_.contains(order.key);
  }

  bool Current(const ExitOrder& order) const { return order.SecCode() == in_.sec_code; }

  // The selected contract's order of `kind` on the position's exit side.
  const ExitOrder* Own(ExitKind kind) const {
    for (const ExitOrder& order : in_.ledger.Entries())
      if (Current(order) && order.kind == kind && order.side == exit_side_) return &order;
    return nullptr;
  }

  void Add(ExitAction action) {
    if (action.key != 0) acted_.insert(action.key);
    plan_.actions.push_back(action);
  }
  void Cancel(const ExitOrder& order, ActionReason reason) {
    Add({ActionType::kCancel, order.kind, order.key, order.side, 0, 0, 0, reason, {}});
  }
  void Move(const ExitOrder& order, std::int64_t price, std::int64_t lots, ActionReason reason,
            std::int64_t basis) {
    Add({ActionType::kMove, order.kind, order.key, order.side, price, lots, basis, reason, {}});
  }
  void Place(ExitKind kind, std::int64_t price, std::int64_t basis, const StopTrigger& trigger) {
    Add({ActionType::kPlace, kind, 0, exit_side_, price, room_, basis, ActionReason::kProtect,
         trigger});
  }

  // Every entry, whatever the switches: closed or turned positions lose their exits, and no
  // order holds more lots than its position.
  void Supervise() {
    for (const ExitOrder& order : in_.ledger.Entries()) {
      const ContractReading* reading = ReadingOf(order);
      if (!Free(order) || reading == nullptr) continue;
      const std::int64_t position = reading->position;
      if (position == 0) {
        Cancel(order, ActionReason::kFlat);
      } else if (order.side != ExitSideOf(position)) {
        Cancel(order, ActionReason::kTurned);
      } else if (!(Current(order) && Steered(order.kind)) && order.lots > Capacity(order)) {
        Shrink(order, order.price, Capacity(order), order.basis);
      }
    }
  }

  // The most lots the order may hold: its position's, less the trader's own closing orders in the
  // selected contract.
  std::int64_t Capacity(const ExitOrder& order) const {
    return Current(order) ? room_ : Abs(ReadingOf(order)->position);
  }
  // Brought down to `lots`, or cancelled when no lots are left for it.
  void Shrink(const ExitOrder& order, std::int64_t price, std::int64_t lots, std::int64_t basis) {
    if (lots <= 0) {
      Cancel(order, ActionReason::kShrink);
    } else {
      Move(order, price, lots, ActionReason::kShrink, basis);
    }
  }

  // +1 for a long position, -1 for a short one.
  std::int64_t Direction() const { return position_ > 0 ? 1 : -1; }
  // Never a worse fill than the distance asks.
  std::int64_t TakeTarget() const {
    return NoWorseThan(exit_side_, average_ + Direction() * in_.distances.Take, in_.price_step);
  }
  // An order is moved when the price it was worked out from lies far from the one it is worked
  // out from now, or its lots differ from the room it has.
  bool NeedsMoving(const ExitOrder& order, std::int64_t worked_from) const {
    const std::int64_t basis = order.basis != 0 ? order.basis : order.price;
    return Abs(worked_from - basis) > kMoveThreshold || order.lots != room_;
  }

  // What sets the two sides apart; everything else they do alike (SideStep).
  struct SideRules {
    ExitKind kind;
    std::int64_t target;
    // The price the target is worked out from: the average price, or for a stop whose trigger
    // moved, the price that lies the activation distance behind the trigger.
    std::int64_t worked_from;
    // The side wants an order for the position now.
    bool wanted;
    // Its order may follow the position's size and average price this cycle (the stop only in a
    // cycle in which the market is past its activation).
    bool may_follow;
    // Its order must go: the take-profit while a stop rests or is about to.
    bool stands_aside;
    // Its order rests where the market ran away from it: the stop at the market follows.
    bool runs_away;
    // It takes the room it needs: the stop has the take-profit cancelled before it is placed.
    bool makes_room;
    StopTrigger trigger = {};
  };

  void StopStep() {
    ExitSide& side = plan_.sides[IndexOf(ExitKind::Stop)];
    const std::int64_t bid = in_.snapshot.bid;
    const std::int64_t offer = in_.snapshot.offer;
    // The price the position closes into; 0 when it shows no market.
    const std::int64_t quote =
        position_ > 0 ? (IsBid(bid) ? bid : 0) : (IsOffer(offer) ? offer : 0);
    const std::int64_t activation = in_.distances.Activation;
    const StopTrigger trigger = FollowTrigger(side.trigger, {position_, average_, quote, activation,
                                                             in_.price_step, in_.trigger_settings});
    const bool activated = quote > 0 && Direction() * (quote - trigger.price) <= 0;
    if (activated) {
      side.triggered = true;
      side.trigger_side = exit_side_;
    }
    stop_wanted_ = side.triggered && !side.barred;
    // The limit keeps the distance from the trigger that the activation and stop distances set:
    // without breakeven and trailing it is the stop distance from the average price.
    const std::int64_t worked_from = trigger.price + Direction() * activation;
    const std::int64_t step = in_.price_step;
    std::int64_t target =
        NoLessMarketable(exit_side_, worked_from - Direction() * in_.distances.Stop, step);
    bool runs_away = false;
    const StopFill& fill = in_.stop_fill;
    if (fill.at_market && quote > 0) {
      // Marketable: no higher than the bid less the allowance (a buy no lower than the offer
      // plus it), so that a gap through the trigger still fills.
      const std::int64_t slippage = std::max<std::int32_t>(fill.slippage, 0);
      const std::int64_t reach = NoLessMarketable(exit_side_, quote - Direction() * slippage, step);
      target = Direction() > 0 ? std::min(target, reach) : std::max(target, reach);
      const ExitOrder* own = Own(ExitKind::Stop);
      runs_away =
          own != nullptr && Direction() * (own->price - quote) > slippage && own->price != target;
    }
    // A price of no market is never sent: at least one step.
    target = std::max(target, std::max<std::int64_t>(step, 1));
    SideStep({ExitKind::Stop, target, worked_from, stop_wanted_, activated, false, runs_away, true,
              trigger});
  }

  void TakeStep() {
    const ExitSide& side = plan_.sides[IndexOf(ExitKind::Take)];
    const bool stop_rests =
        Own(ExitKind::Stop) != nullptr || (Steered(ExitKind::Stop) && stop_wanted_);
    SideStep({ExitKind::Take, TakeTarget(), average_, !side.barred && !stop_rests, true, stop_rests,
              false, false});
  }

  void SideStep(const SideRules& rules) {
    if (const ExitOrder* own = Own(rules.kind)) {
      if (!Free(*own)) return;
      if (rules.stands_aside) {
        Cancel(*own, ActionReason::kMakeRoom);
      } else if (own->lots > room_) {
        // Too many lots come down at once, at the order's own price unless it may follow.
        if (rules.may_follow) {
          Shrink(*own, rules.target, room_, rules.worked_from);
        } else {
          Shrink(*own, own->price, room_, own->basis);
        }
      } else if (rules.runs_away) {
        Move(*own, rules.target, room_, ActionReason::kRunAway, rules.worked_from);
      } else if (rules.may_follow && NeedsMoving(*own, rules.worked_from)) {
        Move(*own, rules.target, room_, ActionReason::kFollow, rules.worked_from);
      }
      return;
    }
    if (!rules.wanted || room_ == 0 || plan_.sides[IndexOf(rules.kind)].backoff.Holding()) return;
    // Placed only once nothing else of ours could close the position, nor an exit of the other
    // side (a position just turned) is still to go: each counts until the terminal says it ended.
    bool room = true;
    for (const ExitOrder& order : in_.ledger.Entries()) {
      if (!Current(order)) continue;
      room = false;
      if (rules.makes_room && order.side == exit_side_ && order.kind != rules.kind && Free(order))
        Cancel(order, ActionReason::kMakeRoom);
    }
    if (room) Place(rules.kind, rules.target, rules.worked_from, rules.trigger);
  }

  const PlanInput& in_;
  const ContractReading& current_;
  const std::int64_t position_;
  const std::int64_t average_;
  const std::int64_t size_;
  const Side exit_side_;
  const std::int64_t room_;
  bool stop_wanted_ = false;
  std::set<std::uint64_t> acted_;
  ExitPlan plan_;
};

}  // namespace

ExitPlan Plan(const PlanInput& input) {
  return Planner(input).Run();
}

}  // namespace velkor
