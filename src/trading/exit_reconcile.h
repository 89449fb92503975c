#pragma once
// Keeping the ledger true to the terminal when its answers do not come: each cycle ages the
// transactions that wait for an answer, and the terminal's order table settles what the answers
// would have told.

#include <cstdint>
#include <vector>

#include "reader/order_lookup.h"
#include "trading/exit_ledger.h"
#include "trading/exit_market.h"

namespace velkor {

// Cycles a transaction waits for its answer before the order table is asked (3 s at 150 ms),
// and how often it is asked again while the answer stays away.
inline constexpr int kReplyWaitCycles = 20;
inline constexpr int kRecheckCycles = 20;
// Readings in a row in which an order the ledger waits for is missing from the order table
// (while no notification tells of it) before it is settled as gone: after a terminal restart
// the table may no longer hold it, and nothing counts as live for good.
inline constexpr int kAbsentReadings = 20;

// One cycle has gone by: outstanding transactions wait one cycle more. Returns the entries whose
// answer became overdue in this cycle.
std::vector<ExitOrder> AgeOutstanding(ExitLedger& ledger);

// The terminal could not be read: every entry is checked against its order table once it can be.
void LookUpAll(ExitLedger& ledger);

// Adds to the request what the ledger needs from the order table: the numbers of the entries to
// look up (all numbers, when a placing without an answer needs to know whether the table holds
// an active order the ledger does not know).
void AskForOrders(const ExitLedger& ledger, ExitReadRequest& request);

// What the table said about an entry.
struct Reconciled {
  enum class What : std::uint8_t {
    kEnded,        // no longer active: the entry is gone
    kNotThere,     // a placing without an answer, and no order of ours can be live unseen
    kCancelAgain,  // a cancel without an answer whose order is still active
    kMoved,        // a move without an answer whose old order is gone: the new one is awaited
    kMoveLost,     // a move without an answer whose old order stays active: the move is given up
    kVanished,     // neither the table nor the notifications show it any more: the entry is gone
  };
  What what;
  ExitOrder order;
};

// Applies the table's facts to the entries looked up for them.
std::vector<Reconciled> Reconcile(ExitLedger& ledger, const OrderTableFacts& facts,
                                  bool looked_for_other_active);

}  // namespace velkor
