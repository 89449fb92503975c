#pragma once
// What the automatic exits tell the trader's journal, in the trader's words.

#include <string>
#include <string_view>

#include "state/entry_references.h"
#include "state/journal.h"
#include "trading/exit_order.h"
#include "trading/exit_plan.h"
#include "trading/exit_reconcile.h"
#include "trading/reply_tracking.h"

namespace velkor {

// "Стоп" or "Тейк-профит", as the journal and the red lines name the exit.
std::string_view ExitName(ExitKind kind);

// A transaction decided and handed on; `text` is what went to the terminal.
JournalEvent SentEvent(const ExitAction& action, const Instrument& contract,
                       const std::string& text, char separator);
JournalEvent SendFailedEvent(ExitKind kind, const std::string& text, int result);
// What a notification changed, when it is worth the trader's attention; kind kNotice with no
// words when not.
JournalEvent ChangeEvent(const LedgerChange& change);
JournalEvent OverdueEvent(const ExitOrder& order);
JournalEvent ReconciledEvent(const Reconciled& reconciled);
// The orders an earlier run left, as its file names them (`damage`: what was wrong with it).
JournalEvent ClaimsEvent(std::size_t claimed, const std::string& damage);
// The kill switch's cancel of all took `order`.
JournalEvent CancelledByKillEvent(const ExitOrder& order);
// The file of the exits' orders could not be written (`problem`: what went wrong).
JournalEvent OrdersFileNotSavedEvent(const std::string& problem);
// A claimed order the library's first report did not name live.
JournalEvent ClaimUnconfirmedEvent(const ExitOrder& order);
JournalEvent UnreadableEvent();
JournalEvent ReadableAgainEvent();
JournalEvent ContractChangedEvent(const std::string& sec_code);
// Part of the position is not explained by the session's trades: its lots count from `reference`.
JournalEvent ReferenceTakenEvent(const std::string& sec_code, const EntryReference& reference,
                                 std::int32_t price_scale, char separator);

}  // namespace velkor
