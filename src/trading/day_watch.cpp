/*
 * Runs a loop that turns the selected contract's trades and quotes into a day's result and acts
 * when it reaches the loss floor. Each Look drops an old day's lock first, reads the terminal,
 * engages the lock if needed, and only then calls the kill switch. The finished view replaces
 * view_ under the mutex if it differs, and the loop reports that change with the mutex free.
 */
#include "trading/day_watch.h"

#include <utility>

#include "reader/terminal_snapshot.h"
#include "trading/day_result.h"

namespace velkor {

DayWatch::DayWatch(Links links, Changed changed, bool start, Timing timing)
    : links_(std::move(links)),
      changed_(std::move(changed)),
      timing_(timing),
      thread_([this](platform::Thread& thread) {
        while (thread.WaitWhilePaused()) {
          if (Look() && changed_) changed_();
          thread.Sleep(View().loss_limit > 0 ? timing_.with_limit : timing_.without_limit);
        }
      }) {
  if (start) thread_.Resume();
}

// Members go in reverse order, so thread_ is destroyed before the view, mutex and links its loop
// uses.
DayWatch::~DayWatch() = default;

DayView DayWatch::View() const {
  std::lock_guard lock(mutex_);
  return view_;
}

bool DayWatch::Look() {
  const int today = links_.today();
  if (links_.lock.NewDay(today)) {
    links_.journal.Record({JournalKind::kRisk, "Новый торговый день: блокировка снята", ""});
  }
  DayView view;
  const TerminalSnapshot snapshot = TakeSnapshot(links_.state);
  view.sec_code = snapshot.instrument->SecCode;
  view.loss_limit = links_.limits.Snapshot()->For(view.sec_code).daily_loss;
  if (snapshot && !view.sec_code.empty()) {
    const Reading reading(*snapshot.terminal);
    // A layout without the trade table has no trades to read: the day is unknown, not flat.
    const bool traded = snapshot.terminal->Has(TerminalTable::kTrades);
    const TradeTotals trades = traded ? reading.Trades(*snapshot.instrument) : TradeTotals{};
    const BookQuotes quotes =
        reading.BestQuotes(*snapshot.instrument, links_.state.QuotesFromBook.load() == 1);
    // Failed is asked after both reads, so a failure in either leaves the result empty and the
    // limit cannot act on it.
    if (!reading.Failed() && traded) view.result = DayResult(trades, quotes.bid, quotes.offer);
  }
  if (view.result && view.loss_limit > 0) {
    const LossStanding standing =
        StandAgainst(*view.result, view.loss_limit, links_.lock.Base(view.sec_code));
    view.left = standing.left;
    // Later looks still find the limit reached, but Engage returns false while locked, so the
    // journal lines and LossReached come once per lock.
    if (standing.reached &&
        links_.lock.Engage(LockCause::kDailyLoss, today, view.sec_code, *view.result)) {
      links_.journal.Record({JournalKind::kRisk,
                             "Лимит убытка за день " + view.sec_code + ": " +
                                 std::to_string(*view.result) + " при пределе " +
                                 std::to_string(view.loss_limit) +
                                 "; заявки снимаются, позиция закрывается",
                             ""});
      links_.journal.Record(
          {JournalKind::kNotice, "Открытие позиций заблокировано до конца дня", ""});
      if (const std::string problem = links_.lock.WriteProblem(); !problem.empty())
        links_.journal.Record({JournalKind::kNotice, "Блокировка не записана: " + problem, ""});
      links_.kill.LossReached();
    }
  }
  // Read after Engage, so that a lock set in this pass shows in this view.
  view.lock = links_.lock.State();
  std::lock_guard lock(mutex_);
  if (view == view_) return false;
  view_ = std::move(view);
  return true;
}

}  // namespace velkor
