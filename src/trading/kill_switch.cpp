#include "trading/kill_switch.h"

#include <algorithm>
#include <utility>

#include "platform/hotkey_flags.h"
#include "reader/order_lookup.h"
#include "reader/terminal_records.h"
#include "trading/day_lock_messages.h"
#include "trading/journal_said.h"
#include "trading/kill_switch_messages.h"
#include "trading/price_grid.h"
#include "trading/risk_messages.h"
#include "trading/take_tread.h"

namespace velkor {
namespace {

// Posted to the switch's window: wparam says what tripped it; the trader lifted the lock.
constexpr std::uint32_t kTripMessage = platform::kWmUser + 35;
constexpr std::uint32_t kLiftMessage = platform::kWmUser + 36;
// Posted to the switch's window when it is to end, so its thread need not wait out its wait.
constexpr std::uint32_t kEndMessage = platform::kWmUser + 37;
// So many closes that may have reached the exchange go for one job at most: a terminal that
// takes them and then cancels them all is not asked forever.
constexpr int kMostCloses = 3;
// A reading of the terminal taken while notifications came in is taken again, this often at
// most in one look.
constexpr int kMostReadings = 3;
// How long the switch's thread waits for a message at a time: while the key is registered and
// no key events tell when it goes up, it reads the key this often, for the repeats of a key held
// down; a job waits for its next look; otherwise the thread waits for what is posted to it.
constexpr std::chrono::milliseconds kWatchKeyEvery{5};
constexpr std::chrono::milliseconds kIdleWait{1000};

bool ShowsMarket(Side side, const BookQuotes& quotes) {
  return side == Side::Sell ? quotes.bid > 0 : quotes.offer > 0 && quotes.offer < records::kNoOffer;
}

}  // namespace

struct KillSwitch::Job {
  using Clock = std::chrono::steady_clock;
  enum class Step : std::uint8_t { kDone, kDue, kSent };

  std::shared_ptr<const Instrument> contract;
  // The kill switch's, which cancels every order of the account in the contract's base; the
  // loss limit's cancels only ours.
  bool kill_all = false;
  Step cancel_all = Step::kDone;
  std::uint64_t cancel_all_key = 0;
  int cancel_all_tries = 0;
  int cancel_tries = 0;
  // The rounds of closes whose fates are still to be learnt, each the keys of its parts.
  std::vector<std::vector<std::uint64_t>> rounds;
  std::vector<std::uint64_t> cancels;
  int closes = 0;  // rounds that may have reached the exchange
  int close_tries = 0;
  Clock::time_point progressed;    // the job began, or last sent something
  Clock::time_point not_before;    // after a refusal nothing goes before this
  Clock::time_point next_cancels;  // the loss limit's cancels are looked at again no sooner
  std::string waiting;             // why it has not finished, as last seen
  bool shows = false;              // said on the first tab
  std::string told;                // the last reason the journal was told

  std::vector<std::uint64_t> Keys() const {
    std::vector<std::uint64_t> keys = cancels;
    for (const auto& round : rounds)
      keys.insert(keys.end(), round.begin(), round.end());
    if (cancel_all == Step::kSent) keys.push_back(cancel_all_key);
    return keys;
  }
};

struct KillSwitch::Look {
  std::shared_ptr<const Instrument> contract;  // as the terminal read now lays it out
  std::int32_t position = 0;
  BookQuotes quotes;
  std::int64_t closing = 0;  // lots of our closes on the position's exit side on their way
  bool ours_may_trade = false;
  bool engine_holds = false;
};

KillSwitch::KillSwitch(Links links, MakeWindow make_window, ExitsOff exits_off, Changed changed,
                       Timing timing)
    : links_(std::move(links)),
      make_window_(std::move(make_window)),
      exits_off_(std::move(exits_off)),
      changed_(std::move(changed)),
      timing_(timing),
      repeats_(std::make_shared<HotkeyRepeatGuard>(links_.system.KeyEvents())),
      thread_([this](platform::Thread& thread) { Run(thread); }, false) {
  if (platform::KeyFeed* feed = links_.system.KeyEvents()) feed->Listen(repeats_);
  thread_.Resume();
  std::unique_lock lock(window_mutex_);
  window_ready_.wait(lock, [this] { return window_ != nullptr || no_window_; });
}

KillSwitch::~KillSwitch() {
  // Posted while the thread still serves its window: it ends at once, not after its wait.
  if (window_ != nullptr) window_->Post(kEndMessage);
  thread_.Terminate();
}

void KillSwitch::SetEngine(TTaketread* engine) {
  std::lock_guard lock(engine_mutex_);
  engine_ = engine;
}

TTaketread* KillSwitch::Engine() {
  std::lock_guard lock(engine_mutex_);
  return engine_;
}

void KillSwitch::Run(platform::Thread& thread) {
  std::unique_ptr<platform::ThreadWindow> window;
  try {
    window = make_window_();
  } catch (...) {
    window.reset();
  }
  if (!window) {
    // No window and so no key: the button and the loss limit act on their callers' threads.
    {
      std::lock_guard lock(window_mutex_);
      no_window_ = true;
    }
    window_ready_.notify_all();
    return;
  }
  platform::Window& own = window->Get();
  own.SetHandler(platform::kWmHotKey,
                 [this](std::uintptr_t wparam, std::intptr_t) { OnKey(wparam); });
  own.SetHandler(kTripMessage, [this](std::uintptr_t wparam, std::intptr_t) {
    const auto cause = static_cast<Cause>(wparam);
    if (cause == Cause::kButton || cause == Cause::kKey) {
      Act(cause, nullptr);
      return;
    }
    std::vector<Request> requests;
    {
      std::lock_guard lock(requests_mutex_);
      requests.swap(requests_);
    }
    for (Request& request : requests)
      Act(request.cause, std::move(request.contract));
  });
  own.SetHandler(kEndMessage, [this](std::uintptr_t, std::intptr_t) { ending_ = true; });
  own.SetHandler(kLiftMessage, [this](std::uintptr_t, std::intptr_t) {
    EndAll(std::string(kKillStoppedByTrader.words));
  });
  {
    std::lock_guard lock(window_mutex_);
    window_ = &own;
  }
  window_ready_.notify_all();
  while (!ending_ && !thread.Terminated()) {
    const platform::KeyFeed* const feed = links_.system.KeyEvents();
    const bool reads_key = key_ != 0 && (feed == nullptr || !feed->Live());
    window->Serve(reads_key ? kWatchKeyEvery : WaitForNextLook());
    if (reads_key) repeats_->Saw(key_, links_.system.IsKeyDown(key_), links_.system.TickCount());
    if (!jobs_.empty() && Clock::now() >= next_look_) {
      LookAgain();
      next_look_ = Clock::now() + timing_.look;
    }
  }
  if (key_ != 0) links_.system.UnregisterHotKey(own, kKillSwitchHotkey);
  // Whoever still waits for the window is let go before it goes.
  own.BeginDestroy();
}

std::chrono::milliseconds KillSwitch::WaitForNextLook() const {
  if (jobs_.empty()) return kIdleWait;
  const auto left = std::chrono::ceil<std::chrono::milliseconds>(next_look_ - Clock::now());
  return std::clamp(left, std::chrono::milliseconds{0}, timing_.look);
}

bool KillSwitch::RegisterKey(std::uint16_t code) {
  bool registered = false;
  if (window_ == nullptr) return false;
  platform::Window& window = *window_;
  window.Synchronize([&] {
    if (key_ != 0) links_.system.UnregisterHotKey(window, kKillSwitchHotkey);
    key_ = 0;
    repeats_->Clear();
    const platform::HotKeyRegistration registration = platform::HotKeyToRegistration(code);
    if (registration.key == 0) {
      registered = true;
      return;
    }
    registered = links_.system.RegisterHotKey(window, kKillSwitchHotkey,
                                              registration.modifiers | platform::kModNoRepeat,
                                              registration.key);
    if (!registered) return;
    key_ = registration.key;
    repeats_->Track(kKillSwitchHotkey, key_);
  });
  return registered;
}

void KillSwitch::UnregisterKey() {
  if (window_ == nullptr) return;
  platform::Window& window = *window_;
  window.Synchronize([&] {
    if (key_ != 0) links_.system.UnregisterHotKey(window, kKillSwitchHotkey);
    key_ = 0;
    repeats_->Clear();
  });
}

void KillSwitch::Post(Cause cause) {
  // Without a window of its own (it could not be made, and no thread runs) the switch acts on
  // the caller's thread, once.
  if (window_ == nullptr) {
    Act(cause, nullptr);
    return;
  }
  window_->Post(kTripMessage, static_cast<std::uintptr_t>(cause));
}

void KillSwitch::Trip() {
  Post(Cause::kButton);
}

void KillSwitch::LossReached(std::shared_ptr<const Instrument> contract) {
  Queue({Cause::kLoss, std::move(contract)});
}

void KillSwitch::TakeUp(std::shared_ptr<const Instrument> contract, bool kill_all) {
  Queue({kill_all ? Cause::kTakeUpKill : Cause::kTakeUp, std::move(contract)});
}

void KillSwitch::Queue(Request request) {
  if (window_ == nullptr) {
    Act(request.cause, std::move(request.contract));
    return;
  }
  {
    std::lock_guard lock(requests_mutex_);
    requests_.push_back(std::move(request));
  }
  window_->Post(kTripMessage, static_cast<std::uintptr_t>(Cause::kLoss));
}

void KillSwitch::Lift() {
  if (window_ != nullptr) window_->Post(kLiftMessage);
}

void KillSwitch::WaitIdle() {
  if (window_ != nullptr) window_->Synchronize([] {});
}

KillView KillSwitch::View() const {
  std::lock_guard lock(view_mutex_);
  return view_;
}

void KillSwitch::OnKey(std::uintptr_t identifier) {
  if (identifier != static_cast<std::uintptr_t>(kKillSwitchHotkey)) return;
  if (!repeats_->Admit(kKillSwitchHotkey, window_->MessageTime())) return;
  // A key pressed for another program is not the trader's kill switch.
  const auto terminal = links_.state.QuikTerminal.Snapshot();
  const platform::WindowHandle front = links_.system.GetForegroundWindow();
  if (front == 0 || (front != links_.own_window && (!terminal || front != terminal->Window())))
    return;
  Act(Cause::kKey, nullptr);
}

void KillSwitch::Tell(std::string words, JournalKind kind) {
  links_.journal.Record({kind, std::move(words), ""});
}

TransactionValues KillSwitch::ValuesOf(const Instrument& contract) const {
  return {links_.state.ClassCode, contract.SecCode, links_.state.Account, contract.BaseContract,
          links_.decimal_separator};
}

namespace {

// "Аварийное закрытие" of the chosen contract, and of another one with its code.
std::string CloseName(const std::string& sec_code, const SharedState& state) {
  if (sec_code == state.Instrument.Snapshot()->SecCode) return std::string(kKillName);
  return std::string(kKillName) + " " + sec_code;
}

// "`name` не завершено: `waiting`", the first line the same for every reason the job waits.
std::string Unfinished(const std::string& name, const std::string& waiting) {
  return Filled(kKillNoLink.first, {name}) + " " + waiting;
}

}  // namespace

void KillSwitch::Act(Cause cause, std::shared_ptr<const Instrument> contract) {
  const bool pressed = cause == Cause::kButton || cause == Cause::kKey;
  const bool taken_up = cause == Cause::kTakeUp || cause == Cause::kTakeUpKill;
  const bool kill_all = pressed || cause == Cause::kTakeUpKill;
  const std::shared_ptr<const Instrument> chosen = links_.state.Instrument.Snapshot();
  if (pressed) {
    contract = chosen;
    const bool engaged = links_.lock.Engage(LockCause::kKillSwitch, links_.today());
    // Short enough for the first tab's red lines; the lock shows there on its own.
    Tell(PressWords(kKillStarted, {cause == Cause::kKey ? "клавишей" : "кнопкой"}));
    if (engaged) links_.journal.Record(Said(kLockedForDay));
  }
  if (!contract || contract->SecCode.empty()) {
    links_.journal.Record(Said(kKillNothingChosen));
    return;
  }
  if (taken_up) {
    links_.journal.Record(Said(kKillTakenUp, {CloseName(contract->SecCode, links_.state)}));
  }
  // The chosen contract's exits are switched off: nothing the engine decided before this places
  // or moves an order after it. Those of another contract's loss keep protecting the chosen one.
  if (kill_all || contract->SecCode == chosen->SecCode) {
    if (TTaketread* engine = Engine()) engine->Halt();
    if (exits_off_) exits_off_();
  }
  std::unique_ptr<Job>& slot = jobs_[contract->SecCode];
  if (!slot) {
    slot = std::make_unique<Job>();
    slot->contract = contract;
    slot->progressed = Clock::now();
  }
  Job& job = *slot;
  if (kill_all) {
    // A press asks anew: every order of the account in the base goes again, and the closes
    // count from none.
    if (job.cancel_all == Job::Step::kSent) links_.own.Forget(job.cancel_all_key);
    job.kill_all = true;
    job.cancel_all = Job::Step::kDue;
    job.closes = 0;
    job.not_before = {};
  }
  // Kept beside the lock until it has finished: a restart takes it up again.
  links_.lock.Closing(links_.today(), contract->SecCode, job.kill_all);
  // (The loss limit's watch says so of its own lock.)
  if (const std::string problem = links_.lock.WriteProblem();
      !problem.empty() && cause != Cause::kLoss)
    links_.journal.Record(Said(kLockNotWritten, {problem}));
  const bool finished = Advance(job);
  if (finished) {
    jobs_.erase(contract->SecCode);
    links_.lock.Closed(contract->SecCode);
  }
  next_look_ = Clock::now() + timing_.look;
  Publish();
  if (finished) Finished(contract->SecCode);
}

// `words` is a line with its "…" the name of each job it ends.
void KillSwitch::EndAll(const std::string& words) {
  std::vector<std::string> ended;
  for (const auto& [sec_code, job] : jobs_) {
    ended.push_back(sec_code);
    links_.lock.Closed(sec_code);
    for (const std::uint64_t key : job->Keys())
      links_.own.Forget(key);
  }
  jobs_.clear();
  Publish();
  for (const std::string& sec_code : ended)
    Tell(Filled(words, {CloseName(sec_code, links_.state)}));
}

void KillSwitch::LookAgain() {
  std::vector<std::string> finished;
  for (auto it = jobs_.begin(); it != jobs_.end();) {
    if (Advance(*it->second)) {
      finished.push_back(it->first);
      links_.lock.Closed(it->first);
      it = jobs_.erase(it);
    } else {
      ++it;
    }
  }
  // The first tab lets the red words go before the journal says the job is done.
  Publish();
  for (const std::string& sec_code : finished)
    Finished(sec_code);
}

void KillSwitch::Finished(const std::string& sec_code) {
  Tell(PressWords(kKillFinished, {CloseName(sec_code, links_.state)}));
}

void KillSwitch::Publish() {
  KillView view;
  view.active = !jobs_.empty();
  for (const auto& [sec_code, job] : jobs_) {
    if (!job->shows || job->waiting.empty()) continue;
    view.unfinished = Unfinished(CloseName(sec_code, links_.state), job->waiting);
    break;
  }
  {
    std::lock_guard lock(view_mutex_);
    // While a job has not finished the window is told again and again, so that its red words
    // come back whatever took their place.
    if (view == view_ && view.unfinished.empty()) return;
    view_ = view;
  }
  if (changed_) changed_();
}

bool KillSwitch::Advance(Job& job) {
  Learn(job);
  Look look;
  switch (LookAt(job, look)) {
    case Seen::kUnreadable:
      Wait(job, std::string(kKillUnreadable.second), true);
      return false;
    case Seen::kBusy:
      return false;
    case Seen::kRead:
      break;
  }
  const bool cancelled = !job.kill_all || job.cancel_all == Job::Step::kDone;
  if (look.position == 0 && cancelled && !look.ours_may_trade && !look.engine_holds) return true;
  if (const std::string link = links_.link_problem ? links_.link_problem() : std::string();
      !link.empty()) {
    Wait(job, Filled(kKillNoLink.second, {link}), true);
    return false;
  }
  if (Clock::now() < job.not_before) return false;
  Cancel(job, look);
  Close(job, look);
  return false;
}

void KillSwitch::Learn(Job& job) {
  OwnOrders& own = links_.own;
  if (job.cancel_all == Job::Step::kSent) {
    const TransactionFate fate = own.FateOf(job.cancel_all_key);
    if (fate != TransactionFate::kWaiting) own.Forget(job.cancel_all_key);
    if (fate == TransactionFate::kCarriedOut) job.cancel_all = Job::Step::kDone;
    if (fate == TransactionFate::kRefused || fate == TransactionFate::kUnknown) {
      job.cancel_all = Job::Step::kDue;
      Refused(job, std::string(fate == TransactionFate::kRefused ? kKillCancelRefused.second
                                                                 : kKillCancelLost.second));
    }
  }
  std::erase_if(job.rounds, [&](const std::vector<std::uint64_t>& round) {
    std::size_t refused = 0;
    for (const std::uint64_t key : round) {
      const TransactionFate fate = own.FateOf(key);
      if (fate == TransactionFate::kWaiting) return false;
      refused += fate == TransactionFate::kRefused ? 1 : 0;
    }
    for (const std::uint64_t key : round)
      own.Forget(key);
    // A close the terminal refused reached no exchange: it does not count.
    if (refused == round.size()) {
      --job.closes;
      Refused(job, std::string(kKillCloseRefused.second));
    }
    return true;
  });
  std::erase_if(job.cancels, [&](std::uint64_t key) {
    if (own.FateOf(key) == TransactionFate::kWaiting) return false;
    own.Forget(key);
    return true;
  });
}

KillSwitch::Seen KillSwitch::LookAt(Job& job, Look& look) {
  OwnOrders& own = links_.own;
  // A copy: the contract may be looked up anew below.
  const std::string sec_code = job.contract->SecCode;
  for (int i = 0; i < kMostReadings; ++i) {
    const std::uint64_t generation = own.Generation();
    const auto terminal = links_.state.QuikTerminal.Snapshot();
    if (!terminal || !terminal->Has(TerminalTable::kPositions)) return Seen::kUnreadable;
    const Reading reading(*terminal);
    // The contract as the terminal read now lays it out: one found anew since the job began
    // has it looked up anew.
    if (job.contract->TerminalGeneration != terminal->Generation()) {
      const auto chosen = links_.state.Instrument.Snapshot();
      if (chosen->SecCode == sec_code && chosen->TerminalGeneration == terminal->Generation()) {
        job.contract = chosen;
      } else if (links_.look_up) {
        auto found = links_.look_up(*job.contract, *terminal);
        if (!found) return Seen::kUnreadable;
        job.contract = std::move(found);
      } else {
        Instrument found = *job.contract;
        found.ClassIndex = reading.ClassIndex(links_.state.ClassCode);
        found.SecIndex = reading.SecurityIndex(found.ClassIndex, sec_code);
        if (reading.Failed() || found.ClassIndex < 0 || found.SecIndex < 0)
          return Seen::kUnreadable;
        found.TerminalGeneration = terminal->Generation();
        job.contract = std::make_shared<const Instrument>(std::move(found));
      }
    }
    const Instrument& contract = *job.contract;
    const bool chosen = links_.state.Instrument.Snapshot()->SecCode == sec_code;
    look.position = reading.Position(contract, links_.state.Account);
    // Only the chosen contract's book is kept open in the terminal.
    look.quotes = reading.BestQuotes(contract, chosen && links_.state.QuotesFromBook.load() == 1);
    const bool orders = terminal->Has(TerminalTable::kOrders);
    const double last_active = orders ? reading.LastActiveOrder(contract) : 1;
    std::optional<OrderTableFacts> facts;
    if (const std::vector<double> numbers = own.Numbers(); orders && !numbers.empty())
      facts = LookUpOrders(&reading.Memory(), terminal->Layout(), numbers, false);
    if (reading.Failed()) return Seen::kUnreadable;
    if (facts) own.Looked(*facts);
    if (last_active == 0) own.NoneActiveIn(sec_code);
    look.contract = job.contract;
    look.closing =
        own.Pending(sec_code, look.position > 0 ? Side::Sell : Side::Buy, /*closing_only=*/true);
    look.ours_may_trade = own.MayTrade(sec_code);
    look.engine_holds = false;
    if (TTaketread* engine = Engine()) {
      for (const ExitOrder& order : engine->View().Orders)
        look.engine_holds = look.engine_holds || order.SecCode() == sec_code;
    }
    // Nothing was heard of the orders while the terminal was read: the reading and what is
    // known of the orders fit together.
    if (own.Generation() == generation) return Seen::kRead;
  }
  return Seen::kBusy;
}

void KillSwitch::Cancel(Job& job, const Look& look) {
  OwnOrders& own = links_.own;
  const Instrument& contract = *look.contract;
  const TransactionValues values = ValuesOf(contract);
  TTaketread* engine = Engine();
  if (job.kill_all) {
    if (job.cancel_all != Job::Step::kDue) return;
    const Transaction kill_all = KillAllFuturesOrdersText(values);
    if (kill_all.Empty()) {
      Wait(job, std::string(kKillBadCancel.second), true);
      return;
    }
    // The cancels the terminal reports for the exits' orders from now on are Velkor's own.
    if (engine) engine->OwnCancelsComing(contract.SecCode);
    const std::uint64_t key =
        own.Sending({kKillAllTransId, values, Side::Buy, 0, false, /*watched=*/true});
    if (links_.quik.SendTransaction(kill_all) != 0) {
      own.NotSent(key);
      own.Forget(key);
      Refused(job, std::string(kKillNotPassed.second));
      return;
    }
    if (job.cancel_all_tries++ > 0)
      links_.journal.Record(Said(kKillCancelAllAgain, {contract.BaseContract}));
    job.cancel_all = Job::Step::kSent;
    job.cancel_all_key = key;
    job.progressed = Clock::now();
    return;
  }
  if ((!look.ours_may_trade && !look.engine_holds) || Clock::now() < job.next_cancels) return;
  job.next_cancels = Clock::now() + timing_.after_refusal;
  int sent = engine ? engine->CancelAllNow(contract.SecCode) : 0;
  for (const OwnOrders::Cancel& cancel : own.CancelAll(contract.SecCode)) {
    const Transaction kill = KillOrderText(cancel.values, kGuardCancelTransId, cancel.number);
    if (kill.Empty()) continue;
    const std::uint64_t key =
        own.Sending({kGuardCancelTransId, cancel.values, Side::Buy, 0, false, true, cancel.number});
    if (links_.quik.SendTransaction(kill) != 0) {
      own.NotSent(key);
      own.Forget(key);
      continue;
    }
    job.cancels.push_back(key);
    ++sent;
  }
  if (sent == 0) return;
  job.progressed = Clock::now();
  if (job.cancel_tries++ > 0) links_.journal.Record(Said(kKillCancelsAgain, {contract.SecCode}));
}

void KillSwitch::Close(Job& job, const Look& look) {
  if (look.position == 0) {
    Wait(job, std::string(kKillAwaitingOrders.second), false);
    return;
  }
  const Side side = look.position > 0 ? Side::Sell : Side::Buy;
  const std::int64_t open =
      look.position > 0 ? std::int64_t{look.position} : -std::int64_t{look.position};
  std::int64_t lots = open - look.closing;
  if (lots <= 0) {
    Wait(job, std::string(kKillCloseWaiting.second), false);
    return;
  }
  if (job.closes >= kMostCloses) {
    Wait(job, Filled(kKillNotClosed.second, {std::to_string(kMostCloses)}), true);
    return;
  }
  if (!ShowsMarket(side, look.quotes)) {
    Wait(job, std::string(kKillNoQuote.second), true);
    return;
  }
  const Instrument& contract = *look.contract;
  const std::int32_t offset = links_.limits.Snapshot()->close_offset;
  // On the grid, and never less sure to fill than the offset asks: a price between two steps
  // would be refused by the terminal, and the close must not wait for it.
  const std::int64_t scaled =
      NoLessMarketable(side,
                       side == Side::Sell ? std::int64_t{look.quotes.bid} - offset
                                          : std::int64_t{look.quotes.offer} + offset,
                       contract.PriceStep);
  const double price =
      static_cast<double>(scaled) / (contract.PriceScale == 0 ? 1 : contract.PriceScale);
  const TransactionValues values = ValuesOf(contract);
  const std::int64_t largest = contract.MaxLots > 0 ? contract.MaxLots : lots;
  std::vector<std::uint64_t> round;
  std::int64_t expected = look.closing;
  while (lots > 0) {
    const auto part = static_cast<std::int32_t>(std::min(lots, largest));
    const Transaction close = NewOrderText(values, kGuardCloseTransId, side, price, part);
    if (close.Empty()) {
      Wait(job, std::string(kKillBadClose.second), true);
      break;
    }
    // A close of ours that went meanwhile is looked at first.
    const std::uint64_t key = links_.own.SendingClose(
        {kGuardCloseTransId, values, side, part, true, /*watched=*/true}, expected);
    if (key == 0) break;
    if (links_.quik.SendTransaction(close) != 0) {
      links_.own.NotSent(key);
      links_.own.Forget(key);
      Refused(job, std::string(kKillNotPassed.second));
      break;
    }
    if (round.empty() && job.close_tries++ > 0)
      links_.journal.Record(Said(kKillCloseAgain, {contract.SecCode}));
    round.push_back(key);
    expected += part;
    lots -= part;
  }
  if (round.empty()) return;
  ++job.closes;
  job.rounds.push_back(std::move(round));
  job.progressed = Clock::now();
  job.waiting.clear();
  job.told.clear();
}

void KillSwitch::Refused(Job& job, std::string why) {
  job.not_before = Clock::now() + timing_.after_refusal;
  Wait(job, std::move(why), true);
}

void KillSwitch::Wait(Job& job, std::string why, bool at_once) {
  job.shows = at_once || Clock::now() - job.progressed >= timing_.quiet;
  job.waiting = std::move(why);
  if (!job.shows || job.waiting == job.told) return;
  job.told = job.waiting;
  Tell(Unfinished(CloseName(job.contract->SecCode, links_.state), job.waiting));
}

}  // namespace velkor
