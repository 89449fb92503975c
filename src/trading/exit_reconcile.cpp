#include "trading/exit_reconcile.h"

#include <algorithm>

namespace velkor {
namespace {

bool AwaitsAnswerWithoutNumber(const ExitOrder& order) {
  return order.state == OrderState::kPlacing && order.overdue;
}

}  // namespace

std::vector<ExitOrder> AgeOutstanding(ExitLedger& ledger) {
  std::vector<ExitOrder> overdue;
  for (ExitOrder& order : ledger.Entries()) {
    if (!order.Outstanding()) continue;
    ++order.waited;
    if (order.waited == kReplyWaitCycles) {
      order.overdue = true;
      order.look_up = true;
      // A claim waits for the library's report of the day, not for an answer: nothing of it is
      // overdue to say.
      if (order.state != OrderState::kClaimed) overdue.push_back(order);
    } else if (order.waited > kReplyWaitCycles &&
               (order.waited - kReplyWaitCycles) % kRecheckCycles == 0) {
      order.look_up = true;
    }
  }
  return overdue;
}

void LookUpAll(ExitLedger& ledger) {
  for (ExitOrder& order : ledger.Entries())
    if (order.number != 0 || AwaitsAnswerWithoutNumber(order)) order.look_up = true;
}

void AskForOrders(const ExitLedger& ledger, ExitReadRequest& request) {
  const auto& entries = ledger.Entries();
  request.find_other_active = std::any_of(entries.begin(), entries.end(), [](const ExitOrder& o) {
    return o.look_up && AwaitsAnswerWithoutNumber(o);
  });
  for (const ExitOrder& order : entries) {
    // While another active order is searched for, every known number is requested, marked or not,
    // so that our own orders can be told from an unknown one. A live order 101 beside an overdue
    // placing is therefore asked for too.
    if (order.number == 0 || (!order.look_up && !request.find_other_active)) continue;
    if (std::find(request.order_numbers.begin(), request.order_numbers.end(), order.number) ==
        request.order_numbers.end())
      request.order_numbers.push_back(order.number);
  }
}

std::vector<Reconciled> Reconcile(ExitLedger& ledger, const OrderTableFacts& facts,
                                  bool looked_for_other_active) {
  std::vector<Reconciled> results;
  std::vector<std::uint64_t> gone;
  for (ExitOrder& order : ledger.Entries()) {
    if (!order.look_up) continue;
    order.look_up = false;
    if (order.number == 0) {
      // Nothing the table holds can be this placing when every active order in it is known.
      if (AwaitsAnswerWithoutNumber(order) && looked_for_other_active && !facts.other_active) {
        results.push_back({Reconciled::What::kNotThere, order});
        ledger.GiveUp(order);
        gone.push_back(order.key);
      }
      continue;
    }
    const OrderFact fact = facts.Of(order.number);
    if (fact == OrderFact::kAbsent) {
      if (++order.absent < kAbsentReadings) {
        order.look_up = true;
        continue;
      }
      // Should a move on its way have made an order after all, its report finds it.
      if (order.state == OrderState::kMoving) {
        ExitOrder move = order;
        move.TakeMove();
        ledger.GiveUp(move);
      }
      results.push_back({Reconciled::What::kVanished, order});
      gone.push_back(order.key);
      continue;
    }
    order.Seen();
    const bool active = fact == OrderFact::kActive;
    switch (order.state) {
      case OrderState::kLive:
        if (active) continue;
        break;
      case OrderState::kCancelling:
        if (active) {
          if (order.overdue) {
            order.Resend();
            results.push_back({Reconciled::What::kCancelAgain, order});
          }
          continue;
        }
        break;
      case OrderState::kMoving:
        if (active) {
          // A move takes its order off first: the old order still active long after the move
          // went shows that the move never got through. The order is live as it was; should the
          // move's order turn up after all, it is taken back.
          if (order.waited >= kReplyWaitCycles + kRecheckCycles) {
            ExitOrder move = order;
            move.TakeMove();
            ledger.GiveUp(move);
            order.Resend();
            results.push_back({Reconciled::What::kMoveLost, order});
          }
          continue;
        }
        // The move took the old order off (or it ended otherwise, and the move's refusal will
        // say so); the new order comes with the move's identifier.
        order.AwaitMovedOrder();
        results.push_back({Reconciled::What::kMoved, order});
        continue;
      case OrderState::kPlacing:
        continue;
      case OrderState::kClaimed:
        // Whose it is, the report of it tells: the table knows no identifiers.
        if (active) continue;
        if (order.move_lots > 0) {
          // The old order the claimed move took off: the move's own order is still to be told.
          order.number = 0;
          continue;
        }
        break;
    }
    results.push_back({Reconciled::What::kEnded, order});
    gone.push_back(order.key);
  }
  for (const std::uint64_t key : gone)
    ledger.Remove(key);
  return results;
}

}  // namespace velkor
