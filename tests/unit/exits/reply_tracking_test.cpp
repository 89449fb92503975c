/*
 * These tests check how answers from the terminal change a ledger of exit orders. One table covers
 * reading an order number out of a reply's text. A second starts each case from the same four
 * entries, passes in replies, order reports or trades, and compares the reported change and the
 * entry left behind. The last test repeats readings of an order table that lacks one live order,
 * until the ledger gives that order up or a report keeps it.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <functional>
#include <memory>

#include "trading/exit_reconcile.h"
#include "trading/reply_tracking.h"

namespace velkor {
namespace {

using ::testing::ElementsAre;
using ::testing::IsEmpty;

// `number` is empty whenever the text cannot be used. `not_an_integer` then holds the offending
// part, but stays empty if a part or the comma is missing, so an empty string alone does not mean
// success.
struct MessageCase {
  const char* name;
  std::string message;
  std::optional<std::int64_t> number;
  std::string not_an_integer;
};

class ReplyMessage : public ::testing::TestWithParam<MessageCase> {};

// The part after the comma counts too, although only the first number is returned: "12345,
// остаток: три" gives no number and reports "три".
TEST_P(ReplyMessage, GivesTheNumberBetweenTheFirstColonAndTheComma) {
  const ReplyOrderNumber read = ReadReplyOrderNumber(GetParam().message);
  EXPECT_EQ(read.number, GetParam().number);
  EXPECT_EQ(read.not_an_integer, GetParam().not_an_integer);
}

// The case names become test names, so they must be unique and hold no blanks or punctuation.
INSTANTIATE_TEST_SUITE_P(
    Table, ReplyMessage,
    ::testing::Values(
        MessageCase{"Good", "Заявка зарегистрирована: 12345, остаток: 3", 12345, ""},
        MessageCase{"BlanksAround", "N: \t 12345 , rest :  0 ", 12345, ""},
        MessageCase{"NoCommaAfterTheFirstColon", "Заявка: 12345 остаток: 3", std::nullopt, ""},
        MessageCase{"FirstPartNotAnInteger", "Заявка: N12345, остаток: 3", std::nullopt, "N12345"},
        MessageCase{"SecondPartNotAnInteger", "Заявка: 12345, остаток: три", std::nullopt, "три"},
        MessageCase{"SecondPartMissing", "Заявка: 12345, остаток:", std::nullopt, ""}),
    [](const auto& info) { return info.param.name; });

// A ledger of four entries of RIZ1: a stop placing (identifier 112) and three take-profits
// with numbers, one live (5003), one being moved to 960 with 4 lots (identifier 224, order
// 5001), one being cancelled (identifier 336, order 5002).
class LedgerReplies : public ::testing::Test {
 public:
  // GoogleTest builds the fixture anew for each case, so changes one case makes to the ledger
  // never reach the next.
  LedgerReplies() {
    Instrument riz1;
    riz1.SecCode = "RIZ1";
    const auto contract = std::make_shared<const Instrument>(riz1);
    // Every entry gets the move target of 960 with 4 lots, even those not being moved. If a target
    // were applied to the wrong entry, it would show against the expected 950 and 3.
    const auto add = [&](ExitKind kind, OrderState state, std::uint32_t id, double number) {
      ExitOrder order;
      order.contract = contract;
      order.kind = kind;
      order.price = 950;
      order.lots = 3;
      order.state = state;
      order.trans_id = id;
      order.number = number;
      order.move_price = 960;
      order.move_lots = 4;
      return ledger.Add(order).key;
    };
    // Number 0 stands for an order that has no number yet, and identifier 0 below for an entry
    // with no transaction waiting.
    placing = add(ExitKind::Stop, OrderState::kPlacing, 112, 0);
    live = add(ExitKind::Take, OrderState::kLive, 0, 5003);
    moving = add(ExitKind::Take, OrderState::kMoving, 224, 5001);
    cancelling = add(ExitKind::Take, OrderState::kCancelling, 336, 5002);
  }

  ExitLedger ledger;
  std::uint64_t placing = 0, live = 0, moving = 0, cancelling = 0;
};

using What = LedgerChange::What;

// One row of the table: what to tell a fresh ledger, and what must come of it. Where `notify`
// makes two calls, only the last one's result is compared.
struct Notice {
  const char* name;
  std::function<LedgerChange(ExitLedger&)> notify;
  // A pointer to member, because the table is built before any fixture exists and the keys are
  // known only once its constructor has run.
  What what;
  // The entry the notice is about, afterwards: gone, or its state, number, price and lots.
  std::uint64_t LedgerReplies::*entry;
  bool gone;
  // These defaults are never compared when `gone` is set, so such rows leave them out.
  OrderState state = OrderState::kLive;
  double number = 0;
  std::int32_t price = 0;
  std::int32_t lots = 0;
};

class OneNotice : public LedgerReplies, public ::testing::WithParamInterface<Notice> {};

TEST_P(OneNotice, ChangesItsEntry) {
  const Notice& n = GetParam();
  const std::size_t before = ledger.Entries().size();
  EXPECT_EQ(n.notify(ledger).what, n.what);
  // Looked up by key, which stays the same while the order number changes, as when a move turns
  // 5001 into 7002.
  const ExitOrder* order = ledger.ByKey(this->*n.entry);
  if (n.gone) {
    EXPECT_EQ(order, nullptr);
    // Exactly one entry may go; the other three must survive.
    EXPECT_EQ(ledger.Entries().size(), before - 1);
    return;
  }
  // Stops the test here, as the lines below dereference the pointer.
  ASSERT_NE(order, nullptr);
  EXPECT_EQ(order->state, n.state);
  EXPECT_EQ(order->number, n.number);
  EXPECT_EQ(order->price, n.price);
  EXPECT_EQ(order->lots, n.lots);
}

// In these cases result 0 with code 3 means carried out and code 4 refused; a nonzero result is
// the library's own failure. With `number` 0 and code 3, the order number has to come from
// `message`.
LedgerChange Reply(ExitLedger& l, std::int32_t result, std::int32_t code, std::uint32_t id,
                   double number, std::string_view message = {}) {
  return ApplyTransactionReply(l, result, code, id, number, message);
}

// Short names for the table's `entry` column. `kLive` picks an entry, whereas `kLiveState` is an
// order's state.
constexpr auto kPlacing = &LedgerReplies::placing;
constexpr auto kLive = &LedgerReplies::live;
constexpr auto kMoving = &LedgerReplies::moving;
constexpr auto kCancelling = &LedgerReplies::cancelling;
constexpr OrderState kLiveState = OrderState::kLive;

// A confirmed move takes over the target, so 5001 at 950 with 3 lots becomes 7002 at 960 with 4,
// while a refused one leaves all three values alone. An order report carrying the transaction's
// identifier confirms just as a reply does.
INSTANTIATE_TEST_SUITE_P(
    Table, OneNotice,
    ::testing::Values(
        Notice{"PlacingCarriedOut", [](auto& l) { return Reply(l, 0, 3, 112, 7001); },
               What::kConfirmed, kPlacing, false, kLiveState, 7001, 950, 3},
        Notice{"NumberFromTheMessage",
               [](auto& l) { return Reply(l, 0, 3, 112, 0, "Заявка: 12345, остаток: 3"); },
               What::kConfirmed, kPlacing, false, kLiveState, 12345, 950, 3},
        Notice{"UnreadableMessageKeepsWaiting",
               [](auto& l) { return Reply(l, 0, 3, 112, 0, "Заявка: 12345 остаток: 3"); },
               What::kUnreadable, kPlacing, false, OrderState::kPlacing, 0, 950, 3},
        Notice{"PlacingRefused", [](auto& l) { return Reply(l, 0, 4, 112, 0); },
               What::kPlacingRefused, kPlacing, true},
        // The library's own answer: the terminal may hold the order; the entry stays.
        Notice{"LibraryFailure", [](auto& l) { return Reply(l, 11, 0, 112, 0); },
               What::kUnknownOutcome, kPlacing, false, OrderState::kPlacing, 0, 950, 3},
        Notice{"MoveCarriedOut", [](auto& l) { return Reply(l, 0, 3, 224, 7002); },
               What::kConfirmed, kMoving, false, kLiveState, 7002, 960, 4},
        Notice{"MoveRefusedKeepsTheOrder", [](auto& l) { return Reply(l, 0, 4, 224, 0); },
               What::kRefused, kMoving, false, kLiveState, 5001, 950, 3},
        Notice{"MoveRefusedAfterItsOrderWasCancelled",
               [](auto& l) {
                 // The cancellation must not remove the entry yet, since the move's outcome is
                 // still open. The refusal that follows settles it: neither the old order nor a
                 // new one exists.
                 ApplyOrderStatus(l, 0, 5001, 3, kOrderCancelled);
                 return Reply(l, 0, 4, 224, 0);
               },
               What::kCancelledByOthers, kMoving, true},
        Notice{"TheMovedOrdersReportBeforeTheReply",
               [](auto& l) { return ApplyOrderStatus(l, 224, 7003, 4, kOrderLive); },
               What::kConfirmed, kMoving, false, kLiveState, 7003, 960, 4},
        Notice{"CancelCarriedOut", [](auto& l) { return Reply(l, 0, 3, 336, 5002); },
               What::kEnded, kCancelling, true},
        Notice{"CancelRefusedKeepsTheOrder", [](auto& l) { return Reply(l, 0, 4, 336, 0); },
               What::kRefused, kCancelling, false, kLiveState, 5002, 950, 3},
        Notice{"CancelledAsAsked",
               [](auto& l) { return ApplyOrderStatus(l, 0, 5002, 3, kOrderCancelled); },
               What::kEnded, kCancelling, true},
        Notice{"CancelledByTheTrader",
               [](auto& l) { return ApplyOrderStatus(l, 0, 5003, 3, kOrderCancelled); },
               What::kCancelledByOthers, kLive, true},
        Notice{"Filled", [](auto& l) { return ApplyOrderStatus(l, 0, 5003, 0, 3); },
               What::kEnded, kLive, true},
        Notice{"PartlyFilled", [](auto& l) { return ApplyOrderStatus(l, 0, 5003, 2, kOrderLive); },
               What::kConfirmed, kLive, false, kLiveState, 5003, 950, 2},
        Notice{"ATrade", [](auto& l) { return ApplyTrade(l, 5003, 1); }, What::kConfirmed, kLive,
               false, kLiveState, 5003, 950, 2},
        Notice{"PlacingsOrderReportedFirst",
               [](auto& l) { return ApplyOrderStatus(l, 112, 7004, 3, kOrderLive); },
               What::kConfirmed, kPlacing, false, kLiveState, 7004, 950, 3},
        // A reply whose transaction no longer waits (a late one) finds nothing.
        Notice{"LateReply",
               [](auto& l) {
                 // The first reply ends the wait for 112. Were the second still matched by that
                 // identifier, its refusal would remove the live order 7001.
                 Reply(l, 0, 3, 112, 7001);
                 return Reply(l, 0, 4, 112, 0);
               },
               What::kNone, kPlacing, false, kLiveState, 7001, 950, 3},
        Notice{"AnOrderEnteredByHand",
               [](auto& l) {
                 // No entry has number 999, so both the trade and the report must be ignored; the
                 // live entry serves as the sample that stays untouched.
                 ApplyTrade(l, 999, 1);
                 return ApplyOrderStatus(l, 0, 999, 1, kOrderLive);
               },
               What::kNone, kLive, false, kLiveState, 5003, 950, 3}),
    [](const auto& info) { return info.param.name; });

// After a terminal restart the order table may no longer hold an order: it counts as live only
// for a bounded number of readings, unless a notification tells of it meanwhile.
class MissingFromTheTable : public LedgerReplies, public ::testing::WithParamInterface<bool> {};

TEST_P(MissingFromTheTable, IsSettledAsGoneUnlessReported) {
  const bool reported = GetParam();
  LookUpAll(ledger);
  // Orders 5001 and 5002 are found in the table and 5003 is left out, so the live entry is the one
  // that can vanish.
  const OrderTableFacts facts{{{5001, true}, {5002, true}}, false};
  // Runs one reading short of the limit, and none of these may settle anything; the reading after
  // the loop reaches the limit.
  for (int reading = 1; reading < kAbsentReadings; ++reading) {
    EXPECT_THAT(Reconcile(ledger, facts, false), ::testing::IsEmpty());
    ExitReadRequest request;
    AskForOrders(ledger, request);
    // The report comes halfway, so absences counted before it must not add up with later ones to
    // reach the limit. This needs `kAbsentReadings` to be at least 2, or the report is never sent.
    if (reported && reading == kAbsentReadings / 2) {
      ApplyOrderStatus(ledger, 0, 5003, 3, kOrderLive);
      continue;
    }
    // Looked for again until then.
    if (!reported || reading < kAbsentReadings / 2) {
      // Other entries may be asked for as well, so only the presence of 5003 is checked.
      EXPECT_THAT(request.order_numbers, ::testing::Contains(5003.0));
    }
  }
  const std::vector<Reconciled> last = Reconcile(ledger, facts, false);
  if (reported) {
    EXPECT_THAT(last, ::testing::IsEmpty());
    EXPECT_NE(ledger.ByKey(live), nullptr);
    return;
  }
  // Exactly one result: the placing entry, which has no number to look up, must not be settled
  // along with 5003.
  ASSERT_EQ(last.size(), 1u);
  EXPECT_EQ(last[0].what, Reconciled::What::kVanished);
  EXPECT_EQ(ledger.ByKey(live), nullptr);
}

INSTANTIATE_TEST_SUITE_P(Table, MissingFromTheTable, ::testing::Bool());

}  // namespace
}  // namespace velkor
