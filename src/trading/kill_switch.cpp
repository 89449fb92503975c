#include "trading/kill_switch.h"

#include <algorithm>
#include <chrono>
#include <utility>

#include "core/number_text.h"
#include "platform/hotkey_flags.h"
#include "reader/terminal_records.h"
#include "reader/terminal_snapshot.h"
#include "trading/take_tread.h"

namespace velkor {
namespace {

// Posted to the switch's window: wparam says what tripped it.
constexpr std::uint32_t kTripMessage = platform::kWmUser + 35;
// A close that could not go is tried again this often, and the position looked at this often
// until it is flat.
constexpr std::chrono::milliseconds kRetry{250};
// So many closes at most go for one trip: a terminal that refuses them all is not asked forever.
constexpr int kMostCloses = 3;
// How long the switch's thread waits for a message at a time: while the key is registered it
// also watches the key, for the repeats of a key held down.
constexpr std::chrono::milliseconds kWatchKeyEvery{5};
constexpr std::chrono::milliseconds kIdleWait{50};

bool ShowsMarket(Side side, std::int32_t bid, std::int32_t offer) {
  return side == Side::Sell ? bid > 0 : offer > 0 && offer < records::kNoOffer;
}

}  // namespace

KillSwitch::KillSwitch(Links links, MakeWindow make_window, ExitsOff exits_off)
    : links_(std::move(links)),
      make_window_(std::move(make_window)),
      exits_off_(std::move(exits_off)),
      thread_([this](platform::Thread& thread) { Run(thread); }, false) {
  thread_.Resume();
  std::unique_lock lock(window_mutex_);
  window_ready_.wait(lock, [this] { return window_ != nullptr || no_window_; });
}

KillSwitch::~KillSwitch() {
  thread_.Terminate();
}

void KillSwitch::SetEngine(TTaketread* engine) {
  std::lock_guard lock(engine_mutex_);
  engine_ = engine;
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
  own.SetHandler(kTripMessage,
                 [this](std::uintptr_t wparam, std::intptr_t) { Act(static_cast<Cause>(wparam)); });
  {
    std::lock_guard lock(window_mutex_);
    window_ = &own;
  }
  window_ready_.notify_all();
  while (!thread.Terminated()) {
    window->Serve(key_ != 0 ? kWatchKeyEvery : kIdleWait);
    if (key_ != 0) repeats_.Saw(key_, links_.system.IsKeyDown(key_), links_.system.TickCount());
    if (close_due_ && Clock::now() >= next_try_ && !TryClose()) next_try_ = Clock::now() + kRetry;
  }
  if (key_ != 0) links_.system.UnregisterHotKey(own, kKillSwitchHotkey);
  // Whoever still waits for the window is let go before it goes.
  own.BeginDestroy();
}

bool KillSwitch::RegisterKey(std::uint16_t code) {
  bool registered = false;
  if (window_ == nullptr) return false;
  platform::Window& window = *window_;
  window.Synchronize([&] {
    if (key_ != 0) links_.system.UnregisterHotKey(window, kKillSwitchHotkey);
    key_ = 0;
    repeats_.Clear();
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
    repeats_.Track(kKillSwitchHotkey, key_);
  });
  return registered;
}

void KillSwitch::UnregisterKey() {
  if (window_ == nullptr) return;
  platform::Window& window = *window_;
  window.Synchronize([&] {
    if (key_ != 0) links_.system.UnregisterHotKey(window, kKillSwitchHotkey);
    key_ = 0;
    repeats_.Clear();
  });
}

void KillSwitch::Post(Cause cause) {
  // Without a window of its own (it could not be made, and no thread runs) the switch acts on
  // the caller's thread, once.
  if (window_ == nullptr) {
    Act(cause);
    return;
  }
  window_->Post(kTripMessage, static_cast<std::uintptr_t>(cause));
}

void KillSwitch::Trip() {
  Post(Cause::kButton);
}

void KillSwitch::LossReached() {
  Post(Cause::kLoss);
}

void KillSwitch::WaitIdle() {
  if (window_ != nullptr) window_->Synchronize([] {});
}

void KillSwitch::OnKey(std::uintptr_t identifier) {
  if (identifier != static_cast<std::uintptr_t>(kKillSwitchHotkey)) return;
  if (!repeats_.Admit(kKillSwitchHotkey, window_->MessageTime())) return;
  // A key pressed for another program is not the trader's kill switch.
  const auto terminal = links_.state.QuikTerminal.Snapshot();
  const platform::WindowHandle front = links_.system.GetForegroundWindow();
  if (front == 0 || (front != links_.own_window && (!terminal || front != terminal->Window())))
    return;
  Act(Cause::kKey);
}

void KillSwitch::Tell(std::string words, JournalKind kind) {
  links_.journal.Record({kind, std::move(words), ""});
}

void KillSwitch::Act(Cause cause) {
  const bool loss = cause == Cause::kLoss;
  const std::shared_ptr<const Instrument> instrument = links_.state.Instrument.Snapshot();
  if (!loss) {
    const bool engaged = links_.lock.Engage(LockCause::kKillSwitch, links_.today());
    // Short enough for the first tab's red lines; the lock shows there on its own.
    Tell(std::string("Аварийное закрытие ") + (cause == Cause::kKey ? "клавишей" : "кнопкой") +
         ": заявки снимаются, позиция закрывается, автостоп выключен");
    if (engaged) Tell("Открытие позиций заблокировано до конца дня", JournalKind::kNotice);
  }
  if (const std::string problem = links_.lock.WriteProblem(); !problem.empty())
    Tell("Блокировка не записана: " + problem, JournalKind::kNotice);
  TTaketread* engine = nullptr;
  {
    std::lock_guard lock(engine_mutex_);
    engine = engine_;
  }
  if (engine) engine->Halt();
  if (exits_off_) exits_off_();

  const TransactionValues values{links_.state.ClassCode, instrument->SecCode, links_.state.Account,
                                 instrument->BaseContract, links_.decimal_separator};
  if (instrument->SecCode.empty()) {
    Tell("Аварийное закрытие: инструмент не выбран, снимать и закрывать нечего");
    return;
  }
  if (loss) {
    if (engine) engine->CancelAllNow(instrument->SecCode);
    CancelOwn(values);
  } else {
    const Transaction kill_all = KillAllFuturesOrdersText(values);
    if (!kill_all.Empty()) {
      const std::uint64_t key = links_.own.Sending({kKillAllTransId, values, Side::Buy, 0, false});
      if (links_.quik.SendTransaction(kill_all) != 0) links_.own.NotSent(key);
    }
  }
  close_of_ = instrument;
  close_due_ = true;
  closes_sent_ = 0;
  last_wait_.clear();
  if (!TryClose()) next_try_ = Clock::now() + kRetry;
}

void KillSwitch::CancelOwn(const TransactionValues& values) {
  for (const OwnOrders::Cancel& cancel : links_.own.CancelAll(values.SecCode)) {
    const Transaction kill = KillOrderText(cancel.values, kGuardCancelTransId, cancel.number);
    if (kill.Empty()) continue;
    const std::uint64_t key =
        links_.own.Sending({kGuardCancelTransId, cancel.values, Side::Buy, 0, false});
    if (links_.quik.SendTransaction(kill) != 0) links_.own.NotSent(key);
  }
}

bool KillSwitch::TryClose() {
  // The trader lifted the lock meanwhile: the close is theirs to decide again.
  if (!links_.lock.Locked()) {
    close_due_ = false;
    return true;
  }
  const auto wait = [this](std::string why) {
    if (why != last_wait_) Tell("Позиция ещё не закрыта: " + why + "; пробую снова");
    last_wait_ = std::move(why);
    return false;
  };
  // The contract as the terminal read now knows it: one found anew since has it looked up anew.
  const auto terminal = links_.state.QuikTerminal.Snapshot();
  std::shared_ptr<const Instrument> known = close_of_;
  if (const auto current = links_.state.Instrument.Snapshot();
      current->SecCode == close_of_->SecCode) {
    known = current;
  }
  const Instrument& contract = *known;
  if (!terminal || contract.TerminalGeneration != terminal->Generation())
    return wait("квик не читается");
  const Reading reading(*terminal);
  const std::int32_t position = reading.Position(contract, links_.state.Account);
  const BookQuotes quotes = reading.BestQuotes(contract, links_.state.QuotesFromBook.load() == 1);
  if (reading.Failed()) return wait("квик не читается");
  if (position == 0) {
    close_due_ = false;
    return true;
  }
  const Side side = position > 0 ? Side::Sell : Side::Buy;
  std::int64_t lots = position > 0 ? std::int64_t{position} : -std::int64_t{position};
  // What a close before this one still has on its way is not sent again; the position is
  // watched until it is flat, and what such a close leaves (cancelled, refused) goes anew.
  lots -= links_.own.Pending(contract.SecCode, side, true);
  if (lots <= 0) return false;
  if (closes_sent_ >= kMostCloses) {
    Tell("Позиция не закрыта после " + std::to_string(kMostCloses) +
         " заявок на закрытие: закройте её сами");
    close_due_ = false;
    return true;
  }
  if (!ShowsMarket(side, quotes.bid, quotes.offer)) return wait("нет котировки");
  const std::int32_t offset = links_.limits.Snapshot()->close_offset;
  const std::int64_t scaled =
      side == Side::Sell ? std::int64_t{quotes.bid} - offset : std::int64_t{quotes.offer} + offset;
  const double price =
      static_cast<double>(scaled) / (contract.PriceScale == 0 ? 1 : contract.PriceScale);
  const TransactionValues values{links_.state.ClassCode, contract.SecCode, links_.state.Account,
                                 contract.BaseContract, links_.decimal_separator};
  const std::int64_t largest = contract.MaxLots > 0 ? contract.MaxLots : lots;
  ++closes_sent_;
  while (lots > 0) {
    const auto part = static_cast<std::int32_t>(std::min(lots, largest));
    const Transaction close = NewOrderText(values, kGuardCloseTransId, side, price, part);
    if (close.Empty()) return wait("недопустимое значение в заявке");
    const std::uint64_t key = links_.own.Sending({kGuardCloseTransId, values, side, part, true});
    if (links_.quik.SendTransaction(close) != 0) {
      links_.own.NotSent(key);
      return wait("библиотека не приняла заявку");
    }
    lots -= part;
  }
  last_wait_.clear();
  return false;
}

}  // namespace velkor
