/*
 * A loop looks, tells the listener if the view changed, and sleeps for a time that depends on
 * whether a watched contract has a limit. Each look first settles the day and the lock's file,
 * then values the contracts one by one and publishes the whole view at once. The turn of the day
 * has to come first, because it marks the contracts whose next known total becomes their new
 * start. The mutex guards just the published view; the other working state belongs to the thread
 * that looks, so two looks must not overlap.
 */
#include "trading/day_watch.h"

#include <algorithm>
#include <utility>

#include "trading/day_lock_messages.h"
#include "trading/day_result.h"
#include "trading/journal_said.h"
#include "trading/risk_messages.h"

namespace velkor {
namespace {

// A reading taken while notifications came in is taken again, this often at most in one look.
constexpr int kMostReadings = 3;

bool AnyLimit(const DayView& view) {
  return std::any_of(view.contracts.begin(), view.contracts.end(),
                     [](const ContractDay& day) { return day.loss_limit > 0; });
}

}  // namespace

const ContractDay* DayView::Of(std::string_view code) const {
  for (const ContractDay& day : contracts)
    if (day.sec_code == code) return &day;
  return nullptr;
}

DayWatch::DayWatch(Links links, Changed changed, bool start, Timing timing)
    : links_(std::move(links)),
      changed_(std::move(changed)),
      timing_(timing),
      thread_([this](platform::Thread& thread) {
        while (thread.WaitWhilePaused()) {
          // Look has let go of the mutex by now, so the listener may call View.
          if (Look() && changed_) changed_();
          thread.Sleep(AnyLimit(View()) ? timing_.with_limit : timing_.without_limit);
        }
      }) {
  if (start) thread_.Resume();
}

// The thread is declared last and so destroyed first, while the members its loop uses still exist.
DayWatch::~DayWatch() = default;

DayView DayWatch::View() const {
  std::lock_guard lock(mutex_);
  return view_;
}

std::uint64_t DayWatch::Notifications() const {
  // Without a counter this stays 0, so the first reading that does not fail is accepted.
  return links_.notifications ? links_.notifications() : 0;
}

bool DayWatch::Look() {
  const int today = links_.today();
  if (links_.lock.NewDay(today)) {
    links_.journal.Record(Said(kNewDayUnlocked));
  }
  // The terminal still holds the day before's trades: each result counts from where it stood.
  if (day_ != 0 && day_ != today) {
    // The first look has no earlier day to compare with, so a start of the program marks nothing
    // here. A mark stays until a total is known for that contract.
    for (const Instrument& listed : links_.contracts)
      starts_due_.insert(listed.SecCode);
    starts_due_.insert(links_.state.Instrument.Snapshot()->SecCode);
    // A limit passed yesterday must be able to act again today.
    reached_.clear();
  }
  day_ = today;
  if (links_.lock.Refresh(today)) {
    const DayLockState lock = links_.lock.State();
    links_.journal.Record(
        Said(kLockFileChanged, {lock.Locked() ? Filled(kLockFileLocks, {LockCauseText(lock)})
                                              : std::string(kLockFileFree)}));
  }
  const auto limits = links_.limits.Snapshot();
  const auto chosen = links_.state.Instrument.Snapshot();
  const auto terminal = links_.state.QuikTerminal.Snapshot();
  std::vector<Instrument> watched = links_.contracts;
  const bool listed = std::any_of(watched.begin(), watched.end(), [&](const Instrument& i) {
    return i.SecCode == chosen->SecCode;
  });
  // The chosen contract is watched even when the list lacks it, and then comes first.
  if (!listed && !chosen->SecCode.empty()) watched.insert(watched.begin(), *chosen);

  DayView view;
  view.sec_code = chosen->SecCode;
  for (const Instrument& contract : watched) {
    const bool is_chosen = contract.SecCode == chosen->SecCode;
    const std::int64_t limit = limits ? limits->For(contract.SecCode).daily_loss : 0;
    if (limit <= 0 && !is_chosen) {
      // Forgotten along with its limit, so that a limit given again later acts anew.
      reached_.erase(contract.SecCode);
      continue;
    }
    ContractDay day = Watch(contract, is_chosen ? chosen : nullptr, terminal, limit, today);
    if (is_chosen) {
      view.result = day.result;
      view.unknown = day.unknown;
      view.loss_limit = day.loss_limit;
      view.left = day.left;
    }
    view.contracts.push_back(std::move(day));
  }
  // Taken after the contracts, so a lock set during this look shows in the same view.
  view.lock = links_.lock.State();
  std::lock_guard lock(mutex_);
  if (view == view_) return false;
  view_ = std::move(view);
  return true;
}

std::shared_ptr<const Instrument> DayWatch::Known(const Instrument& listed,
                                                  const Terminal& terminal) {
  // A reference into the map: the assignment below stores the result. A failed look-up leaves null
  // there and is tried again at the next look.
  std::shared_ptr<const Instrument>& known = known_[listed.SecCode];
  if (!known || known->TerminalGeneration != terminal.Generation()) {
    known = links_.look_up ? links_.look_up(listed, terminal) : nullptr;
  }
  return known;
}

ContractDay DayWatch::Watch(const Instrument& listed,
                            const std::shared_ptr<const Instrument>& chosen,
                            const std::shared_ptr<const Terminal>& terminal, std::int64_t limit,
                            int today) {
  ContractDay day;
  day.sec_code = listed.SecCode;
  day.loss_limit = limit;
  // Stands for each early return below unless a more exact reason replaces it.
  day.unknown = kDayUnreadable;
  // A layout without the trade or the positions table cannot tell the day: unknown, not flat.
  if (!terminal || !terminal->Has(TerminalTable::kTrades) ||
      !terminal->Has(TerminalTable::kPositions))
    return day;
  // A chosen contract resolved against another terminal generation gives null rather than a second
  // look-up, so its day stays unknown until the two agree.
  const std::shared_ptr<const Instrument> contract =
      chosen && chosen->TerminalGeneration == terminal->Generation() ? chosen
      : chosen                                                       ? nullptr
                                                                     : Known(listed, *terminal);
  if (!contract) return day;
  TradeTotals trades;
  BookQuotes quotes;
  std::int64_t position = 0;
  bool read = false;
  for (int i = 0; i < kMostReadings && !read; ++i) {
    // Taken before the reading and compared after it: an equal count means that trades and
    // position belong together.
    const std::uint64_t generation = Notifications();
    const Reading reading(*terminal, tally_);
    trades = reading.Trades(*contract);
    // Only the chosen contract's book is kept open in the terminal.
    quotes = reading.BestQuotes(*contract, chosen && links_.state.QuotesFromBook.load() == 1);
    position = reading.Position(*contract, links_.state.Account);
    if (reading.Failed()) return day;
    // Nothing was heard of the orders and trades while the terminal was read.
    read = Notifications() == generation;
  }
  if (!read) {
    // The terminal changes under every reading: what was seen last stands, and nothing acts.
    std::lock_guard lock(mutex_);
    // Returned before the limit is judged, so neither the lock nor the set of reached contracts
    // changes.
    if (const ContractDay* last = view_.Of(listed.SecCode)) return *last;
    return day;
  }
  // Position 5 with net trades of 2 leaves 3 carried; position -1 with the same trades leaves -3.
  CarriedLots carried{position - trades.net_lots, 0};
  if (carried.lots != 0) {
    const auto reference = links_.state.CarriedEntries.Of(listed.SecCode);
    // The direction must agree, not the number of lots: a reference for 2 long lots serves 3 long
    // ones, but not 3 short ones.
    if (!reference || reference->price <= 0 ||
        (reference->carried_lots > 0) != (carried.lots > 0)) {
      day.unknown = kDayNoCarryPrice;
      return day;
    }
    carried.price = reference->price;
    day.carried = true;
  }
  const auto total = DayResult(trades, carried, quotes.bid, quotes.offer);
  if (!total) {
    day.unknown = kDayNoQuote;
    return day;
  }
  // Set before the subtraction below: a total of 700 at the turn gives a result of 0, and 650
  // later gives -50. The mark goes only once a total is known, so a failed reading does not lose
  // it.
  if (starts_due_.erase(listed.SecCode) > 0) links_.lock.SetStart(today, listed.SecCode, *total);
  day.unknown.clear();
  day.result = *total - links_.lock.Start(listed.SecCode);
  if (limit <= 0) return day;
  const LossStanding standing = StandAgainst(*day.result, limit, links_.lock.Base(day.sec_code));
  day.left = standing.left;
  day.reached = standing.reached;
  if (!day.reached) {
    // Back above the floor the contract is armed again; while it stays past it, the insert below
    // fails and the limit does not act at every look.
    reached_.erase(day.sec_code);
  } else if (reached_.insert(day.sec_code).second) {
    Reached(day, contract, today);
  }
  return day;
}

void DayWatch::Reached(const ContractDay& day, const std::shared_ptr<const Instrument>& contract,
                       int today) {
  // Opening is locked before the close is asked for, so that new opening presses do not work
  // against it. False means the day was locked already, perhaps by another contract; this one's
  // loss is still recorded and its close still asked for.
  const bool engaged = links_.lock.Engage(LockCause::kDailyLoss, today, day.sec_code, *day.result);
  links_.journal.Record({JournalKind::kRisk,
                         PressWords(kLossLimitReached, {day.sec_code},
                                    {std::to_string(*day.result), std::to_string(day.loss_limit)}),
                         ""});
  if (engaged) {
    links_.journal.Record(Said(kLockedForDay));
  }
  if (const std::string problem = links_.lock.WriteProblem(); !problem.empty())
    links_.journal.Record(Said(kLockNotWritten, {problem}));
  links_.kill.LossReached(contract);
}

}  // namespace velkor
