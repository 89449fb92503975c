#include "trading/exit_plan.h"

#include <algorithm>
#include <set>

#include "reader/terminal_records.h"

namespace velkor {
namespace {

std::int64_t Abs(std::int64_t value) {
  return value < 0 ? -value : value;
}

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
        exit_side_(ExitSideOf(position_)) {
    plan_.sides = input.sides;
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
    Add({ActionType::kCancel, order.kind, order.key, order.side, 0, 0, reason, {}});
  }
  void Move(const ExitOrder& order, std::int64_t price, std::int64_t lots, ActionReason reason) {
    Add({ActionType::kMove, order.kind, order.key, order.side, price, lots, reason, {}});
  }
  void Place(ExitKind kind, std::int64_t price, const StopTrigger& trigger) {
    Add({ActionType::kPlace, kind, 0, exit_side_, price, size_, ActionReason::kProtect, trigger});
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
      } else if (!(Current(order) && Steered(order.kind)) && order.lots > Abs(position)) {
        Move(order, order.price, Abs(position), ActionReason::kShrink);
      }
    }
  }

  // +1 for a long position, -1 for a short one.
  std::int64_t Direction() const { return position_ > 0 ? 1 : -1; }
  std::int64_t TakeTarget() const { return average_ + Direction() * in_.distances.Take; }
  // An order is moved when the price it is worked out from lies far from its price, or its
  // lots differ from the position's.
  bool NeedsMoving(const ExitOrder& order, std::int64_t worked_from) const {
    return Abs(worked_from - order.price) > kMoveThreshold || order.lots != size_;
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
    const std::int64_t target = worked_from - Direction() * in_.distances.Stop;
    SideStep({ExitKind::Stop, target, worked_from, stop_wanted_, activated, false, true, trigger});
  }

  void TakeStep() {
    const ExitSide& side = plan_.sides[IndexOf(ExitKind::Take)];
    const bool stop_rests =
        Own(ExitKind::Stop) != nullptr || (Steered(ExitKind::Stop) && stop_wanted_);
    SideStep({ExitKind::Take, TakeTarget(), average_, !side.barred && !stop_rests, true, stop_rests,
              false});
  }

  void SideStep(const SideRules& rules) {
    if (const ExitOrder* own = Own(rules.kind)) {
      if (!Free(*own)) return;
      if (rules.stands_aside) {
        Cancel(*own, ActionReason::kMakeRoom);
      } else if (own->lots > size_) {
        // Too many lots come down at once, at the order's own price unless it may follow.
        Move(*own, rules.may_follow ? rules.target : own->price, size_, ActionReason::kShrink);
      } else if (rules.may_follow && NeedsMoving(*own, rules.worked_from)) {
        Move(*own, rules.target, size_, ActionReason::kFollow);
      }
      return;
    }
    if (!rules.wanted || plan_.sides[IndexOf(rules.kind)].backoff.Holding()) return;
    // Placed only once nothing else of ours could close the position.
    bool room = true;
    for (const ExitOrder& order : in_.ledger.Entries()) {
      if (!Current(order) || order.side != exit_side_) continue;
      room = false;
      if (rules.makes_room && order.kind != rules.kind && Free(order))
        Cancel(order, ActionReason::kMakeRoom);
    }
    if (room) Place(rules.kind, rules.target, rules.trigger);
  }

  const PlanInput& in_;
  const ContractReading& current_;
  const std::int64_t position_;
  const std::int64_t average_;
  const std::int64_t size_;
  const Side exit_side_;
  bool stop_wanted_ = false;
  std::set<std::uint64_t> acted_;
  ExitPlan plan_;
};

}  // namespace

ExitPlan Plan(const PlanInput& input) {
  return Planner(input).Run();
}

}  // namespace velkor
