/*
 * Joins the separate message tables into one array at compile time and hands out a span over it.
 * The array is static, so the span stays valid for the whole run.
 */
#include "app/journal_messages.h"

#include <algorithm>
#include <array>
#include <iterator>

#include "gateway/gateway_messages.h"
#include "journal/log_file_messages.h"
#include "trading/day_lock_messages.h"
#include "trading/exit_journal_messages.h"
#include "trading/kill_switch_messages.h"

namespace velkor {

std::span<const JournalMessage* const> JournalMessages() {
  static constexpr auto kAll = [] {
    constexpr const JournalMessage* kTransactions[] = {
        &kSentBuy,       &kSentSell,        &kSentCancel,   &kSentMove,    &kSentMoveResized,
        &kSentCancelAll, &kReplyCarriedOut, &kReplyRefused, &kReplyFailed, &kNotPassed};
    // A table added here needs its size in this sum and its own copy below. A size without a copy
    // leaves null pointers at the end; a copy without a size runs past the array, which stops the
    // build.
    std::array<const JournalMessage*,
               std::size(kWindowJournalMessages) + std::size(kTransactions) +
                   std::size(kExitJournalMessages) + std::size(kDayLockMessages) +
                   std::size(kKillSwitchMessages) + std::size(kLogFileMessages)>
        all{};
    // Each copy returns where the next one starts.
    auto at = std::copy(std::begin(kWindowJournalMessages), std::end(kWindowJournalMessages),
                        all.begin());
    at = std::copy(std::begin(kTransactions), std::end(kTransactions), at);
    at = std::copy(std::begin(kExitJournalMessages), std::end(kExitJournalMessages), at);
    at = std::copy(std::begin(kDayLockMessages), std::end(kDayLockMessages), at);
    at = std::copy(std::begin(kKillSwitchMessages), std::end(kKillSwitchMessages), at);
    std::copy(std::begin(kLogFileMessages), std::end(kLogFileMessages), at);
    return all;
  }();
  return kAll;
}

}  // namespace velkor
