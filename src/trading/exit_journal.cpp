/*
 * Turns the exits' decisions, the terminal's answers and the findings of the order table into
 * journal events. Each builder picks a message from the message header by an enum or a condition,
 * turns names, numbers and prices into text, and hands both to Said, which fills the "…" marks in
 * order, so every argument list must follow the order of the marks in its message. The small
 * helpers supply the recurring pieces, and some of them return an empty string where the sentence
 * reads complete without the piece. The builders keep no state, so they can be called in any
 * order.
 */
#include "trading/exit_journal.h"

#include <string_view>

#include "core/filled_text.h"
#include "core/number_text.h"
#include "core/russian_plural.h"
#include "trading/exit_journal_messages.h"
#include "trading/journal_said.h"

namespace velkor {
namespace {

// The exit and its contract, as most lines begin: "Стоп RIZ1".
std::string Named(ExitKind kind, const std::string& sec_code) {
  // ExitName gives a string_view, which has to become a std::string before it can be joined with
  // +.
  return std::string(ExitName(kind)) + " " + sec_code;
}

std::string_view SideOf(Side side) {
  return side == Side::Buy ? kBuyWord : kSellWord;
}

// Each reason brings its own leading blank or colon, because the message has no space before its
// mark. An empty reason therefore leaves no gap: kProtect on a move reads "переносится, …",
// kFollow reads "переносится за позицией, …".
std::string_view ReasonOf(ActionReason reason) {
  switch (reason) {
    case ActionReason::kProtect:
      return "";
    case ActionReason::kFollow:
      return kBecauseFollowing;
    case ActionReason::kShrink:
      return kBecauseLarger;
    case ActionReason::kFlat:
      return kBecauseFlat;
    case ActionReason::kTurned:
      return kBecauseTurned;
    case ActionReason::kMakeRoom:
      return kBecauseMakingRoom;
    case ActionReason::kHalted:
      return kBecauseHalted;
    case ActionReason::kRunAway:
      return kBecauseRunAway;
  }
  return "";
}

// Where a stop placed at a trigger that breakeven or trailing moved went out.
std::string TriggerOf(const ExitAction& action, const Instrument& contract, char separator) {
  // Only a stop has a level worth naming here. A stop still at its activation level also gets an
  // empty string, so the line goes straight on to side, lots and price.
  if (action.kind != ExitKind::Stop) return "";
  const std::string level = FormatScaledPrice(action.trigger.price, contract.PriceScale, separator);
  switch (action.trigger.source) {
    case TriggerSource::kActivation:
      break;
    case TriggerSource::kBreakeven:
      return Filled(kFromBreakeven, {level});
    case TriggerSource::kTrailing:
      return Filled(kFromTrailing, {level});
  }
  return "";
}

// The order number is held as a double and is written with a fixed '.', independent of the
// separator the caller chooses for prices.
std::string NumberOf(double number) {
  return FormatNumber(number, '.');
}

}  // namespace

std::string_view ExitName(ExitKind kind) {
  return kind == ExitKind::Stop ? kStopName : kTakeName;
}

JournalEvent SentEvent(const ExitAction& action, const Instrument& contract,
                       const std::string& text, char separator) {
  const std::string name = Named(action.kind, contract.SecCode);
  const std::string what =
      Filled(kOrderWhat, {SideOf(action.side), std::to_string(action.lots),
                          FormatScaledPrice(action.price, contract.PriceScale, separator)});
  switch (action.type) {
    case ActionType::kPlace:
      return Said(kExitPlacing, {name, TriggerOf(action, contract, separator), what}, text);
    case ActionType::kMove:
      return Said(kExitMoving, {name, ReasonOf(action.reason), what}, text);
    // A cancel leaves the switch for the shorter message below, which has no place for side, lots
    // and price.
    case ActionType::kCancel:
      break;
  }
  return Said(kExitCancelling, {name, ReasonOf(action.reason)}, text);
}

// Only the kind is known here, so this line starts with the bare exit name, without a contract.
JournalEvent SendFailedEvent(ExitKind kind, const std::string& text, int result) {
  return Said(kExitNotPassed, {ExitName(kind), std::to_string(result)}, text);
}

JournalEvent ChangeEvent(const LedgerChange& change) {
  using What = LedgerChange::What;
  const std::string name = Named(change.order.kind, change.order.SecCode());
  const std::string number = NumberOf(change.order.number);
  switch (change.what) {
    case What::kNone:
    // Neither value has a message: both leave the switch for the wordless event at the end.
    case What::kConfirmed:
      break;
    case What::kPlacingRefused:
      return Said(kPlacingRefused, {name}, change.message);
    case What::kRefused:
      return Said(kOrderRefused, {name, number}, change.message);
    case What::kUnknownOutcome:
      return Said(kOutcomeUnknown, {name}, change.message);
    case What::kEnded:
      return Said(kOrderEnded, {name, number});
    case What::kCancelledByOthers:
      return Said(kCancelledByOthers, {name, number});
    case What::kUnreadable:
      return Said(kNumberUnreadable, {name}, change.message);
    case What::kTakenBack:
      return Said(kTakenBack, {name, number});
    case What::kTakenOver:
      return Said(kTakenOver,
                  {name, number, SideOf(change.order.side), std::to_string(change.order.lots)});
    case What::kNotOurs:
      return Said(kNotOurs, {name, number});
  }
  return {JournalKind::kNotice, {}, {}};
}

JournalEvent OverdueEvent(const ExitOrder& order) {
  return Said(kAnswerOverdue, {Named(order.kind, order.SecCode())});
}

JournalEvent ReconciledEvent(const Reconciled& reconciled) {
  const ExitOrder& order = reconciled.order;
  const std::string name = Named(order.kind, order.SecCode());
  const std::string number = NumberOf(order.number);
  switch (reconciled.what) {
    case Reconciled::What::kEnded:
      return Said(kNotActive, {name, number});
    case Reconciled::What::kNotThere:
      return Said(kNeverShowed, {name});
    case Reconciled::What::kCancelAgain:
      return Said(kCancelAgain, {name, number});
    case Reconciled::What::kMoved:
      return Said(kMovedAwaitingNumber, {name});
    case Reconciled::What::kMoveLost:
      return Said(kMoveLost, {name, number});
    case Reconciled::What::kVanished:
      return Said(kVanished, {name, number});
  }
  // Reached only by a value without a case above. With no default in the switch, a compiler can
  // warn when a new outcome lacks its message.
  return {JournalKind::kEngine, name, {}};
}

JournalEvent ClaimsEvent(std::size_t claimed, const std::string& damage) {
  // The count is given in both cases, but it is the second mark in the damaged message and the
  // only one in the other.
  if (!damage.empty()) return Said(kOrdersFileDamaged, {damage, std::to_string(claimed)});
  return Said(kOrdersFileRead, {std::to_string(claimed)});
}

JournalEvent CancelledByKillEvent(const ExitOrder& order) {
  return Said(kCancelledByKill, {Named(order.kind, order.SecCode()), NumberOf(order.number)});
}

JournalEvent OrdersFileNotSavedEvent(const std::string& problem) {
  return Said(kOrdersFileNotSaved, {problem});
}

JournalEvent ClaimUnconfirmedEvent(const ExitOrder& order) {
  // The blank belongs to the number, so number 0 yields "заявки из файла" and a known one "заявки
  // 123 из файла".
  const std::string number = order.number != 0 ? " " + NumberOf(order.number) : "";
  return Said(kClaimNotReported, {Named(order.kind, order.SecCode()), number});
}

JournalEvent UnreadableEvent() {
  return Said(kExitsUnreadable);
}

JournalEvent ReadableAgainEvent() {
  return Said(kExitsReadableAgain);
}

JournalEvent ContractChangedEvent(const std::string& sec_code) {
  return Said(kExitsContractChanged, {sec_code});
}

JournalEvent ReferenceTakenEvent(const std::string& sec_code, const EntryReference& reference,
                                 std::int32_t price_scale, char separator) {
  // Carried lots are negative for a short position. The sentence counts them without the sign, so
  // -3 becomes 3 and takes the "few" form, "лота не объясняются".
  const std::int32_t lots =
      reference.carried_lots < 0 ? -reference.carried_lots : reference.carried_lots;
  return Said(kCarriedPriced,
              {sec_code, Counted(lots, kCarriedLotsOne, kCarriedLotsFew, kCarriedLotsMany),
               FormatScaledPrice(reference.price, price_scale, separator)});
}

}  // namespace velkor
