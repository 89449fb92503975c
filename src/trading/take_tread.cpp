#include "trading/take_tread.h"

#include <algorithm>
#include <utility>

#include "trading/exit_journal.h"
#include "trading/exit_plan.h"
#include "trading/exit_reconcile.h"
#include "trading/exit_transactions.h"
#include "trading/reply_tracking.h"
#include "trading/risk_messages.h"

namespace velkor {
namespace {

ExitKind Other(ExitKind kind) {
  return kind == ExitKind::Stop ? ExitKind::Take : ExitKind::Stop;
}

// Leaves `enabled` and the trigger alone: switching on resets the trigger for the stop alone, a
// change of contract for both sides.
void StartAfresh(ExitSide& side) {
  side.barred = false;
  side.triggered = false;
  side.backoff.Clear();
}

}  // namespace

// The thread's function uses the other members, so they must be ready before `thread_`; members
// are initialised in the order of their declaration, whatever the order of this list.
TTaketread::TTaketread(const SharedState& state, ExitMarket& market, TransactionSink& quik,
                       Journal& journal, Clock clock, char decimal_separator, Timing timing)
    : state_(state),
      market_(market),
      quik_(quik),
      journal_(journal),
      clock_(std::move(clock)),
      decimal_separator_(decimal_separator),
      timing_(timing),
      instrument_(state.Instrument.Snapshot()),
      thread_([this](platform::Thread& thread) { Execute(thread); }) {}

// The thread's own destructor asks it to end and joins it; it is the last member, so it goes
// first.
TTaketread::~TTaketread() = default;

void TTaketread::Execute(platform::Thread& thread) {
  while (thread.WaitWhilePaused()) {
    Cycle();
    {
      // Decided under the lock that every switch takes: a side switched on after this is
      // followed by a Resume, which lifts the pause.
      std::lock_guard lock(lock_);
      if (Idle()) thread_.Pause();
    }
    SleepUntilNews(thread);
  }
}

void TTaketread::SleepUntilNews(platform::Thread& thread) {
  const auto watch = timing_.QuoteWatch;
  if (!quotes_awaited_.load(std::memory_order_relaxed) || watch.count() <= 0 ||
      watch >= timing_.Cycle) {
    thread.Sleep(timing_.Cycle);
    return;
  }
  // A wake ends the sleep it comes in (or the next one), and is seen in the count as well.
  const std::uint64_t wakes = wakes_.load(std::memory_order_relaxed);
  for (auto slept = std::chrono::milliseconds(0); slept < timing_.Cycle; slept += watch) {
    thread.Sleep(watch);
    if (thread.Terminated() || wakes_.load(std::memory_order_relaxed) != wakes) return;
    if (!quotes_awaited_.load(std::memory_order_relaxed) || QuotesMovedSinceCycle()) return;
  }
}

bool TTaketread::QuotesMovedSinceCycle() {
  std::shared_ptr<const Instrument> instrument;
  std::array<std::int32_t, 2> decided{};
  {
    std::lock_guard lock(lock_);
    instrument = instrument_;
    decided = cycle_quotes_;
  }
  const std::optional<BookQuotes> quotes = market_.Quotes(*instrument);
  // Quotes that cannot be read are the next cycle's to find out.
  return quotes && (quotes->bid != decided[0] || quotes->offer != decided[1]);
}

// Needs the lock. An entry left in the ledger keeps the thread working with both sides off, since
// its order still has to be followed to its end.
bool TTaketread::Idle() const {
  return !sides_[0].enabled && !sides_[1].enabled && ledger_.Empty();
}

// Lifts bars and backoffs on both sides, not just on `kind`. The thread is not woken here: the
// caller's Resume has to come after this returns, or Execute could still find nothing to do and
// pause again.
void TTaketread::SwitchOn(ExitKind kind, const ExitDistances& distances, bool other_on) {
  std::lock_guard lock(lock_);
  distances_ = distances;
  for (ExitSide& side : sides_)
    StartAfresh(side);
  for (ExitOrder& order : ledger_.Entries())
    order.backoff.Clear();
  // While the stop was off nobody watched the market for it: its trigger starts from what it
  // sees now. Switching the take-profit on leaves a running stop's trigger where it is.
  if (kind == ExitKind::Stop) SideOf(kind).trigger = {};
  SideOf(kind).enabled = true;
  SideOf(Other(kind)).enabled = other_on;
}

// Sends no cancel itself. While the ledger holds an entry the thread runs on, and the next plan
// sees the side switched off.
void TTaketread::SwitchOff(ExitKind kind) {
  std::lock_guard lock(lock_);
  SideOf(kind).enabled = false;
  if (Idle()) thread_.Pause();
}

// Decide reads the distances after the terminal has answered, so a value set during the read
// already counts in that cycle.
void TTaketread::SetActivationDistance(std::int32_t distance) {
  std::lock_guard lock(lock_);
  distances_.Activation = distance;
}

void TTaketread::SetStopDistance(std::int32_t distance) {
  std::lock_guard lock(lock_);
  distances_.Stop = distance;
}

void TTaketread::SetTakeDistance(std::int32_t distance) {
  std::lock_guard lock(lock_);
  distances_.Take = distance;
}

void TTaketread::SetStormLimit(int per_minute) {
  std::lock_guard lock(lock_);
  storm_.SetLimit(per_minute);
}

// Send copies the handler under the lock and calls the copy without it, so a handler just replaced
// may still be called once.
void TTaketread::SetStormHandler(StormHandler stopped) {
  std::lock_guard lock(lock_);
  storm_handler_ = std::move(stopped);
}

// Stops new orders and moves but cancels nothing. The wait ends after a second even if a batch is
// still being sent, so returning does not prove that the batch is finished.
void TTaketread::Halt() {
  std::unique_lock lock(lock_);
  for (ExitSide& side : sides_)
    side.enabled = false;
  // A count, not a flag: a batch carries the value it was decided under, so switching a side on
  // again cannot revive orders decided before the halt.
  ++halts_;
  // Sends are handed to the library without waiting for anything; this waits only for those.
  sends_done_.wait_for(lock, std::chrono::seconds(1), [this] { return sending_ == 0; });
}

int TTaketread::CancelAllNow(const std::string& sec_code) {
  std::vector<JournalEvent> events;
  std::vector<Outgoing> outgoing;
  const platform::TimeOfDay now = clock_();
  {
    std::lock_guard lock(lock_);
    std::vector<std::uint64_t> live;
    for (const ExitOrder& order : ledger_.Entries())
      if (order.SecCode() == sec_code && !order.Outstanding()) live.push_back(order.key);
    for (const std::uint64_t key : live) {
      const ExitOrder* order = ledger_.ByKey(key);
      ExitAction cancel;
      cancel.type = ActionType::kCancel;
      cancel.kind = order->kind;
      cancel.key = key;
      cancel.side = order->side;
      cancel.reason = ActionReason::kHalted;
      if (auto sent = Record(cancel, now)) {
        sent->counts = false;
        outgoing.push_back(std::move(*sent));
      }
    }
    if (!outgoing.empty()) {
      ++sending_;
      Touched();
    }
  }
  const int count = static_cast<int>(outgoing.size());
  Send(std::move(outgoing), events);
  Report(events);
  return count;
}

void TTaketread::OwnCancelsComing(const std::string& sec_code) {
  std::lock_guard lock(lock_);
  for (const ExitOrder& order : ledger_.Entries())
    if (order.SecCode() == sec_code) own_cancels_.insert(order.key);
}

std::optional<std::string> TTaketread::CountStorm(ExitKind kind, const StormCause& cause) {
  const std::optional<int> count = storm_.Sent(IndexOf(kind), cause, timing_.Millis());
  ExitSide& side = SideOf(kind);
  if (!count || !side.enabled) return std::nullopt;
  side.enabled = false;
  return PressWords(kStormSwitchedOff, {ExitName(kind)},
                    {std::to_string(*count), std::to_string(storm_.Limit())});
}

// The trigger's memory is kept. While size and average price hold, FollowTrigger keeps the tighter
// trigger: a long from 100 with a best price of 120, trailing at 5 by single steps, has 115;
// widening the distance to 10 gives 110, and 115 stays.
void TTaketread::SetStopTrigger(const StopTriggerSettings& settings) {
  std::lock_guard lock(lock_);
  trigger_settings_ = settings;
}

void TTaketread::SetStopFill(const StopFill& fill) {
  std::lock_guard lock(lock_);
  stop_fill_ = fill;
}

void TTaketread::SetOwnOrders(const OwnOrders* own) {
  std::lock_guard lock(lock_);
  own_orders_ = own;
}

void TTaketread::SetAfterReading(std::function<void()> hook) {
  std::lock_guard lock(lock_);
  after_reading_ = std::move(hook);
}

std::optional<std::string> TTaketread::OnReply(std::int32_t aResult, std::int32_t aReplyCode,
                                               std::uint32_t aTransactionId, double aOrderNum,
                                               std::string_view aMessage) {
  std::vector<JournalEvent> events;
  LedgerChange change;
  {
    std::lock_guard lock(lock_);
    Touched();
    change =
        ApplyTransactionReply(ledger_, aResult, aReplyCode, aTransactionId, aOrderNum, aMessage);
    Apply(change, events);
  }
  Wake();
  Report(events);
  if (change.what == LedgerChange::What::kUnreadable) return change.message;
  return std::nullopt;
}

void TTaketread::OnOrderStatus(std::uint32_t dwTransID, double dNumber, std::int32_t nBalance,
                               std::int32_t nStatus) {
  std::vector<JournalEvent> events;
  {
    std::lock_guard lock(lock_);
    Touched();
    const LedgerChange change = ApplyOrderStatus(ledger_, dwTransID, dNumber, nBalance, nStatus);
    const bool others =
        change.what == LedgerChange::What::kNone || change.what == LedgerChange::What::kNotOurs;
    if (others && ledger_.ByNumber(dNumber) == nullptr) {
      // Another's order: an active one of these does not count as unknown in the order table.
      constexpr std::size_t kMostRemembered = 4096;
      if (nStatus == kOrderLive && others_live_.size() < kMostRemembered) {
        others_live_.insert(dNumber);
      } else if (nStatus != kOrderLive) {
        others_live_.erase(dNumber);
      }
    }
    Apply(change, events);
  }
  Wake();
  Report(events);
}

std::size_t TTaketread::TakeOverFrom(ExitOrdersFile* file) {
  ClaimedExitOrders claimed = file->Load();
  std::vector<JournalEvent> events;
  {
    std::lock_guard lock(lock_);
    orders_file_ = file;
    for (ExitOrder& order : claimed.orders) {
      // A run started again within the second its predecessor last sent in repeats none of its
      // identifiers.
      ids_.Above(std::max(order.trans_id, order.made_by));
      if (order.SecCode() == instrument_->SecCode) order.contract = instrument_;
      ledger_.Add(std::move(order));
    }
    if (!claimed.orders.empty() || !claimed.damage.empty())
      events.push_back(ClaimsEvent(claimed.orders.size(), claimed.damage));
    Touched();
  }
  Report(events);
  return claimed.orders.size();
}

void TTaketread::OrdersReported() {
  std::vector<JournalEvent> events;
  bool dropped = false;
  {
    std::lock_guard lock(lock_);
    std::vector<std::uint64_t> unconfirmed;
    for (const ExitOrder& order : ledger_.Entries()) {
      if (order.state != OrderState::kClaimed) continue;
      events.push_back(ClaimUnconfirmedEvent(order));
      unconfirmed.push_back(order.key);
    }
    for (const std::uint64_t key : unconfirmed)
      ledger_.Remove(key);
    dropped = !unconfirmed.empty();
    if (dropped) Touched();
  }
  // A claim that goes frees its contract for new exits: the next cycle places them.
  if (dropped) Wake();
  Report(events);
}

void TTaketread::KeepFile(std::vector<JournalEvent>& events) {
  ExitOrdersFile* file = nullptr;
  std::vector<ExitOrder> orders;
  std::uint64_t version = 0;
  {
    std::lock_guard lock(lock_);
    if (orders_file_ == nullptr) return;
    file = orders_file_;
    orders = ledger_.Entries();
    version = ++file_version_;
  }
  if (auto problem = file->Save(version, orders))
    events.push_back(OrdersFileNotSavedEvent(*problem));
}

void TTaketread::OnTrade(double dONumber, std::int32_t nQty) {
  {
    std::lock_guard lock(lock_);
    Touched();
    ApplyTrade(ledger_, dONumber, nQty);
  }
  Report({});
  Wake();
}

void TTaketread::OnContractChanged(std::shared_ptr<const Instrument> instrument) {
  std::vector<JournalEvent> events;
  {
    std::lock_guard lock(lock_);
    FollowInstrument(instrument, events);
  }
  Report(events);
}

// Needs the lock. Reached from the notification and from Prepare; whichever comes second finds the
// same pointer and does nothing. Entries of the former contract stay in the ledger, each with its
// own contract, and Request goes on asking for them.
void TTaketread::FollowInstrument(const std::shared_ptr<const Instrument>& instrument,
                                  std::vector<JournalEvent>& events) {
  if (!instrument || instrument == instrument_) return;
  const bool other_contract = instrument->SecCode != instrument_->SecCode;
  instrument_ = instrument;
  // The same code with new details, such as another price step, replaces the instrument but keeps
  // bars, backoffs and triggers.
  if (!other_contract) return;
  for (ExitSide& side : sides_) {
    StartAfresh(side);
    side.trigger = {};
  }
  if (!ledger_.Empty()) events.push_back(ContractChangedEvent(instrument->SecCode));
}

void TTaketread::Apply(const LedgerChange& change, std::vector<JournalEvent>& events) {
  using What = LedgerChange::What;
  if (change.what == What::kNone) return;
  if (change.what == What::kCancelledByOthers && own_cancels_.erase(change.order.key) > 0) {
    // The kill switch's cancel of all: Velkor's own doing, and no bar on the side.
    events.push_back(CancelledByKillEvent(change.order));
    return;
  }
  if (change.order.SecCode() == instrument_->SecCode) {
    ExitSide& side = SideOf(change.order.kind);
    if (change.what == What::kPlacingRefused) side.backoff.Failed();
    if (change.what == What::kCancelledByOthers) side.barred = true;
    if (change.what == What::kConfirmed) side.backoff.Clear();
  }
  JournalEvent event = ChangeEvent(change);
  if (!event.words.empty()) events.push_back(std::move(event));
}

ExitReadRequest TTaketread::Request(std::vector<std::string>& other_codes) const {
  ExitReadRequest request;
  request.current = instrument_;
  // The stop's trigger, and the price a carried position counts from, need the market.
  request.quotes = true;
  for (const ExitOrder& order : ledger_.Entries()) {
    if (order.SecCode() == instrument_->SecCode) continue;
    if (std::find(other_codes.begin(), other_codes.end(), order.SecCode()) != other_codes.end())
      continue;
    other_codes.push_back(order.SecCode());
    request.others.push_back(order.contract);
  }
  AskForOrders(ledger_, request);
  if (request.find_other_active)
    request.known_numbers.assign(others_live_.begin(), others_live_.end());
  return request;
}

void TTaketread::Cycle() {
  // A notification that comes while the terminal is read makes the reading stale: the plan is
  // dropped and the terminal read again at once, a few times at most in one cycle.
  constexpr int kMostReadings = 5;
  std::vector<JournalEvent> events;
  for (int reading = 0; reading < kMostReadings; ++reading) {
    CycleReading cycle;
    if (!Prepare(cycle, reading == 0, events)) break;
    cycle.snapshot = market_.Read(cycle.request);
    if (cycle.snapshot && cycle.snapshot->reference_taken) {
      // Said whatever becomes of the plan: the reference stays for the lots it was taken for.
      const Instrument& contract = *cycle.request.current;
      events.push_back(ReferenceTakenEvent(contract.SecCode, *cycle.snapshot->reference,
                                           contract.PriceScale, decimal_separator_));
    }
    ReadOutside(cycle);
    std::optional<std::vector<Outgoing>> outgoing = Decide(cycle, clock_(), events);
    if (!outgoing) continue;
    // On disk before it goes: a run that ends meanwhile leaves the order named for the next.
    if (!outgoing->empty()) KeepFile(events);
    Send(std::move(*outgoing), events);
    break;
  }
  Report(events);
}

bool TTaketread::Prepare(CycleReading& cycle, bool first, std::vector<JournalEvent>& events) {
  std::lock_guard lock(lock_);
  // Taken under the lock, so that no older contract than the one a change brought is followed.
  FollowInstrument(state_.Instrument.Snapshot(), events);
  if (Idle()) return false;
  if (first) {
    for (const ExitOrder& order : AgeOutstanding(ledger_))
      events.push_back(OverdueEvent(order));
  }
  cycle.request = Request(cycle.other_codes);
  cycle.generation = ledger_.Generation();
  return true;
}

void TTaketread::ReadOutside(CycleReading& cycle) {
  std::function<void()> hook;
  const OwnOrders* own = nullptr;
  {
    std::lock_guard lock(lock_);
    hook = after_reading_;
    own = own_orders_;
  }
  const std::string& sec_code = cycle.request.current->SecCode;
  if (own != nullptr) {
    cycle.trader_lots = {own->Pending(sec_code, Side::Buy), own->Pending(sec_code, Side::Sell)};
  }
  if (hook) hook();
}

ExitSnapshot TTaketread::WorkOut(const CycleReading& cycle) {
  ExitSnapshot snapshot = *cycle.snapshot;
  const std::string& sec_code = instrument_->SecCode;
  // The size as the trades and the table agree on it; the price the table's position counts
  // from, which is on the same side whenever the size is not flat.
  snapshot.current.position = PositionNow(positions_[sec_code], snapshot.current);
  if (snapshot.current.position == 0) snapshot.current.average = 0;
  for (std::size_t i = 0; i < snapshot.others.size() && i < cycle.other_codes.size(); ++i) {
    // Only the positions count for contracts the sides no longer follow.
    snapshot.others[i].position = PositionNow(positions_[cycle.other_codes[i]], snapshot.others[i]);
  }
  return snapshot;
}

std::optional<std::vector<TTaketread::Outgoing>> TTaketread::Decide(
    const CycleReading& cycle, const platform::TimeOfDay& now, std::vector<JournalEvent>& events) {
  std::lock_guard lock(lock_);
  // The ledger changed while the terminal was read: what was read may already be out of date
  // (a fill reported meanwhile), so nothing is decided from it.
  if (ledger_.Generation() != cycle.generation) return std::nullopt;
  std::vector<Outgoing> outgoing;
  if (!cycle.snapshot) {
    // Nothing read is no flat position: nothing is sent until the terminal can be read, and
    // then every order is checked against its table.
    if (!holding_) events.push_back(UnreadableEvent());
    holding_ = true;
    LookUpAll(ledger_);
    return outgoing;
  }
  // A contract chosen while the terminal was read: the next cycle reads the new one.
  if (cycle.request.current != instrument_) return outgoing;
  if (holding_) events.push_back(ReadableAgainEvent());
  holding_ = false;
  if (cycle.snapshot->orders) {
    for (const Reconciled& r :
         Reconcile(ledger_, *cycle.snapshot->orders, cycle.request.find_other_active))
      events.push_back(ReconciledEvent(r));
  }
  const ExitSnapshot snapshot = WorkOut(cycle);
  const std::int64_t position = snapshot.current.position;
  const std::int64_t trader_lots =
      position == 0 ? 0 : cycle.trader_lots[ExitSideOf(position) == Side::Buy ? 0 : 1];
  const ExitPlan plan =
      Plan({instrument_->SecCode, snapshot, cycle.other_codes, distances_, sides_, ledger_,
            trigger_settings_, instrument_->PriceStep, stop_fill_, trader_lots});
  sides_ = plan.sides;
  const ExitSide& stop = SideOf(ExitKind::Stop);
  const bool stop_at_market =
      stop_fill_.at_market && ledger_.Find(instrument_->SecCode, ExitKind::Stop) != nullptr;
  quotes_awaited_ = stop.enabled && position != 0 && (!stop.triggered || stop_at_market);
  cycle_quotes_ = {snapshot.bid, snapshot.offer};
  position_view_ = {instrument_->SecCode, position < 0 ? -position : position, trader_lots,
                    plan.room};
  StormCause cause{
      {snapshot.current.position, snapshot.current.average}, snapshot.bid, snapshot.offer};
  for (const ContractReading& other : snapshot.others) {
    cause.positions.push_back(other.position);
    cause.positions.push_back(other.average);
  }
  for (const ExitAction& action : plan.actions) {
    if (auto sent = Record(action, now)) {
      sent->cause = cause;
      outgoing.push_back(std::move(*sent));
    }
  }
  // A halt from now on waits until these have been handed on.
  if (!outgoing.empty()) ++sending_;
  for (ExitSide& side : sides_)
    side.backoff.Tick();
  for (ExitOrder& order : ledger_.Entries())
    order.backoff.Tick();
  return outgoing;
}

void TTaketread::Send(std::vector<Outgoing> outgoing, std::vector<JournalEvent>& events) {
  if (outgoing.empty()) return;
  bool were_failing = false;
  {
    std::lock_guard lock(lock_);
    were_failing = sends_failing_;
  }
  // Recorded already, so whatever the answer, it finds the entry waiting for it.
  std::vector<Outgoing> failed;
  std::vector<Outgoing> dropped;
  std::vector<std::pair<ExitKind, std::string>> storms;
  for (Outgoing& sent : outgoing) {
    if (sent.type != ActionType::kCancel) {
      // Decided before a halt: no new or moved order goes after it.
      std::lock_guard lock(lock_);
      if (sent.halts != halts_) {
        dropped.push_back(std::move(sent));
        continue;
      }
    }
    const std::int32_t result = quik_.SendTransaction(sent.transaction);
    if (result == 0) {
      events.push_back(std::move(sent.event));
      std::lock_guard lock(lock_);
      if (!sent.counts) continue;
      if (auto why = CountStorm(sent.kind, sent.cause)) {
        events.push_back({JournalKind::kRisk, *why, ""});
        storms.emplace_back(sent.kind, std::move(*why));
      }
    } else {
      // Told once while sends keep failing: they are tried again every cycle.
      if (!were_failing && failed.empty())
        events.push_back(SendFailedEvent(sent.kind, sent.transaction.text, result));
      failed.push_back(std::move(sent));
    }
  }
  StormHandler stopped;
  {
    std::lock_guard lock(lock_);
    sends_failing_ = !failed.empty();
    for (const Outgoing& sent : failed)
      SendFailed(sent);
    for (const Outgoing& sent : dropped)
      SendFailed(sent);
    --sending_;
    if (!storms.empty()) stopped = storm_handler_;
  }
  sends_done_.notify_all();
  if (stopped) {
    for (const auto& [kind, why] : storms)
      stopped(kind, why);
  }
}

std::optional<TTaketread::Outgoing> TTaketread::Record(const ExitAction& action,
                                                       const platform::TimeOfDay& now) {
  const ExitTextContext context{state_.Account, decimal_separator_};
  const bool place = action.type == ActionType::kPlace;
  const bool move = action.type == ActionType::kMove;
  ExitOrder* order = place ? nullptr : ledger_.ByKey(action.key);
  if (!place && order == nullptr) return std::nullopt;
  const Instrument& contract = place ? *instrument_ : *order->contract;
  const EngineTransactionId id = ids_.Next(now, ActionOf(action.kind, place, move));

  Outgoing out;
  out.trans_id = id.value;
  out.kind = action.kind;
  out.type = action.type;
  out.halts = halts_;
  if (place) {
    out.transaction =
        PlaceText(context, state_.ClassCode, contract, id, action.side, action.price, action.lots);
    if (out.transaction.Empty()) return std::nullopt;
    ExitOrder placed;
    placed.class_code = state_.ClassCode;
    placed.contract = instrument_;
    placed.kind = action.kind;
    placed.side = action.side;
    placed.price = static_cast<std::int32_t>(action.price);
    placed.lots = static_cast<std::int32_t>(action.lots);
    placed.basis = action.basis;
    placed.state = OrderState::kPlacing;
    placed.trans_id = id.value;
    ledger_.Add(std::move(placed));
  } else {
    out.transaction = move ? MoveText(context, *order, id, action.price, action.lots)
                           : CancelText(context, *order, id);
    if (out.transaction.Empty()) return std::nullopt;
    order->StartTransaction(move ? OrderState::kMoving : OrderState::kCancelling, id.value,
                            static_cast<std::int32_t>(action.price),
                            static_cast<std::int32_t>(action.lots), action.basis);
  }
  out.event = SentEvent(action, contract, out.transaction.text, decimal_separator_);
  return out;
}

void TTaketread::SendFailed(const Outgoing& sent) {
  // Nothing reached the terminal, so nothing waits for an answer: the entry is as it was before,
  // and the next cycle decides again. A placing's entry goes, since no order was made.
  ExitOrder* order = ledger_.ByTransaction(sent.trans_id);
  if (order == nullptr) return;
  if (sent.type == ActionType::kPlace) {
    ledger_.Remove(order->key);
    return;
  }
  order->Resend();
}

void TTaketread::Report(const std::vector<JournalEvent>& events) {
  std::vector<JournalEvent> file_events;
  KeepFile(file_events);
  for (const JournalEvent& event : events)
    journal_.Record(event);
  for (const JournalEvent& event : file_events)
    journal_.Record(event);
}

// Needs the lock. Shows the order of the current contract; those of earlier ones appear in View's
// list of entries.
ExitSideView TTaketread::SideView(ExitKind kind) const {
  const ExitSide& side = sides_[IndexOf(kind)];
  ExitSideView view;
  view.Enabled = side.enabled;
  view.Allowed = !side.barred;
  if (const ExitOrder* order = ledger_.Find(instrument_->SecCode, kind)) {
    view.HasOrder = true;
    view.OrderNum = order->number;
    view.TransId = order->trans_id;
    view.Price = order->price;
    view.Qty = order->lots;
    view.Pending = order->Outstanding();
  }
  return view;
}

ExitPositionView TTaketread::PositionView() const {
  std::lock_guard lock(lock_);
  return position_view_;
}

// All taken under one lock, so sides, distances and orders belong to the same moment.
ExitEngineView TTaketread::View() const {
  std::lock_guard lock(lock_);
  return {SideView(ExitKind::Stop), SideView(ExitKind::Take), distances_, ledger_.Entries(),
          holding_};
}

// Nothing until the stop is on and its trigger follows a position. The price is the one the last
// plan left, with the scale and code needed to show it.
std::optional<StopTriggerView> TTaketread::StopTriggerInUse() const {
  std::lock_guard lock(lock_);
  const ExitSide& stop = sides_[IndexOf(ExitKind::Stop)];
  if (!stop.enabled || !stop.trigger.open) return std::nullopt;
  return StopTriggerView{stop.trigger.in_use.price, stop.trigger.in_use.source,
                         instrument_->SecCode, instrument_->PriceScale};
}

// A capital marks a side that is on and free, a small letter one held back, nothing one that is
// off. Both on with a stop order resting gives "t,S"; both off with trailing set gives ",,тр".
std::string TTaketread::CaptionMarks() const {
  std::lock_guard lock(lock_);
  const ExitSide& stop = sides_[IndexOf(ExitKind::Stop)];
  const ExitSide& take = sides_[IndexOf(ExitKind::Take)];
  // An order in the ledger counts even with the stop switched off; a triggered stop counts before
  // its order is placed, unless barred.
  const bool stop_rests = ledger_.Find(instrument_->SecCode, ExitKind::Stop) != nullptr ||
                          (stop.enabled && stop.triggered && !stop.barred);
  std::string marks;
  if (take.enabled) marks += take.barred || stop_rests ? "t" : "T";
  marks += ",";
  if (stop.enabled) marks += stop.barred ? "s" : "S";
  if (trigger_settings_.trailing) marks += stop.enabled ? ",Тр" : ",тр";
  return marks;
}

}  // namespace velkor
