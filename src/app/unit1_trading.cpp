// The main window's trading: the hotkey commands, the market-data poller and the change of the
// instrument.

#include <array>
#include <cstdint>
#include <memory>
#include <utility>
#include <vector>

#include "app/box_messages.h"
#include "app/hotkey_names.h"
#include "app/instrument_table.h"
#include "app/opd_tread.h"
#include "app/unit1.h"
#include "app/window_messages.h"
#include "gateway/quik.h"
#include "reader/order_lookup.h"
#include "reader/terminal_snapshot.h"
#include "trading/hotkey_commands.h"
#include "trading/kill_switch.h"

namespace velkor {
namespace {

// The commands that send a transaction, as against those that switch an exit.
static_assert(kCommandCount == static_cast<std::size_t>(kHotkeyCount),
              "one key editor for each command");

bool SendsTransaction(std::uintptr_t identifier) {
  return identifier >= static_cast<std::uintptr_t>(kBuyAtOfferHotkey) &&
         identifier <= static_cast<std::uintptr_t>(kKillLastHotkey);
}

}  // namespace

void TForm1::WireTradingHandlers() {
  window_->SetHandler(platform::kWmHotKey,
                      [this](std::uintptr_t wparam, std::intptr_t) { WMHotKey(wparam); });
  controls_.ContractChoice.OnChange = [this] { ComboBox1Change(); };
}

void TForm1::RegisterHotkeys() {
  std::array<std::uint16_t, kHotkeyCount> codes{};
  for (std::size_t i = 0; i < codes.size(); ++i)
    codes[i] = controls_.HotKeys[i]->Code();
  // The commands' keys go first, the kill key after them: a key given to both stays the
  // command's while the program is started.
  if (KillThread) KillThread->UnregisterKey();
  const std::vector<int> refused = Hotkeys.Register(codes);
  // Each key that will never arrive is named: the trader would press it in vain.
  std::vector<std::string> names;
  for (const int identifier : refused)
    names.push_back(HotKeyName(codes[static_cast<std::size_t>(identifier - kFirstHotkeyId)]));
  if (KillThread && !KillThread->RegisterKey(controls_.HotKeyKill.Code()))
    names.push_back(HotKeyName(controls_.HotKeyKill.Code()));
  if (!names.empty()) system_.ShowMessage(KeysTakenBox(names));
}

void TForm1::UnregisterHotkeys() {
  Hotkeys.Unregister();
  // The kill key stays: it works while Velkor runs, whatever the start button says (and a key
  // a command held is its own again).
  RegisterKillKey();
}

void TForm1::WMHotKey(std::uintptr_t identifier) {
  if (!Hotkeys.Admit(identifier)) return;
  // A refusal shown so far was the last press's.
  journal_view_.ClearRefusal();
  auto& c = controls_;
  const TerminalSnapshot terminal = TakeSnapshot(state_);
  const auto& instrument = terminal.instrument;

  HotkeySnapshot s;
  s.BidCaption = c.BidQuote.Caption();
  s.OfferCaption = c.OfferQuote.Caption();
  bool readable = false;
  std::string lacked;  // what a layout without some tables cannot trade on
  if (terminal) {
    // One reading for the press: the last active order and the position, in blocks, and which
    // of the orders our presses sent are still active.
    const Reading reading(*terminal.terminal);
    s.LastActiveOrder = reading.LastActiveOrder(*instrument);
    s.Position = reading.Position(*instrument, state_.Account);
    const std::vector<double> own = own_orders_.Numbers();
    if (!own.empty()) {
      if (const auto facts =
              LookUpOrders(&reading.Memory(), terminal.terminal->Layout(), own, false)) {
        own_orders_.Looked(*facts);
      }
    }
    readable = !reading.Failed();
    if (readable && s.LastActiveOrder == 0) own_orders_.NoneActiveIn(instrument->SecCode);
    lacked = LackedTables(*terminal.terminal, {TerminalTable::kPositions, TerminalTable::kOrders});
  }
  const platform::WindowHandle terminal_window = terminal ? terminal.terminal->Window() : 0;
  s.InFront =
      TradingWindowInFront(system_.GetForegroundWindow(), terminal_window, window_->Handle());
  s.OrderQty = ClipOrderQty(c.Lots.Position(), instrument->MaxLots);
  s.MaxLots = instrument->MaxLots;
  s.PriceScale = instrument->PriceScale;
  s.PriceStep = instrument->PriceStep;
  s.MarketOffset = c.MarketOffset.Position();
  s.PlaceOffset = c.PlaceOffset.Position();
  s.CloseOffset = c.CloseOffset.Position();
  s.ReverseOffset = c.ReverseOffset.Position();
  s.Values = {state_.ClassCode, instrument->SecCode, state_.Account, instrument->BaseContract,
              DecimalSeparator()};
  s.MaxPosition = risk_limits_.Snapshot()->For(instrument->SecCode).max_position;
  if (const DayLockState lock = day_lock_.State(); lock.Locked()) s.LockedBy = LockCauseText(lock);
  s.PendingBuys = own_orders_.Pending(instrument->SecCode, Side::Buy);
  s.PendingSells = own_orders_.Pending(instrument->SecCode, Side::Sell);
  s.ClosingBuys = own_orders_.Pending(instrument->SecCode, Side::Buy, true);
  s.ClosingSells = own_orders_.Pending(instrument->SecCode, Side::Sell, true);

  // A command that would trade on a position or an order it could not read, or through a
  // library that cannot pass it on, sends nothing and says why.
  if (s.InFront && SendsTransaction(identifier)) {
    if (const std::string blocker = PressBlocker(readable, lacked); !blocker.empty()) {
      ShowPressRefusal(blocker);
      return;
    }
  }
  const HotkeyDecision decision = DecideHotkey(static_cast<int>(identifier), s);
  switch (decision.kind) {
    case HotkeyDecision::Kind::kNothing:
      break;
    case HotkeyDecision::Kind::kRefuse:
      ShowPressRefusal(decision.why);
      break;
    case HotkeyDecision::Kind::kSend:
      if (decision.transaction.Empty()) {
        ShowPressRefusal(PressWords(kPressUnsafeValue, {}));
      } else if (Quik) {
        SendPress(static_cast<int>(identifier), decision, s.Values);
      }
      break;
    case HotkeyDecision::Kind::kToggleTake:
      c.TakeEnabled.UserClick();
      break;
    case HotkeyDecision::Kind::kToggleStop:
      c.StopEnabled.UserClick();
      break;
    case HotkeyDecision::Kind::kToggleTrailing:
      c.TrailingEnabled.UserClick();
      break;
  }
}

void TForm1::SendPress(int identifier, const HotkeyDecision& decision,
                       const TransactionValues& values) {
  const std::string not_sent = NotSent(identifier);
  const std::uint32_t now = system_.TickCount();
  // The way out is never held back by the rate: a cancel or a close goes however many went
  // before it.
  if (const std::string over = order_rate_.Over(now); !over.empty() && !decision.gets_out) {
    ShowPressRefusal(not_sent + ": " + over);
    return;
  }
  // An opening press decided before a lock that came meanwhile does not go; one that passed the
  // gate is handed on before the lock's own transactions.
  if (decision.opens && !day_lock_.BeginOpening()) {
    ShowPressRefusal(PressRefusal(not_sent, kPressLocked, {LockCauseText(day_lock_.State())}));
    return;
  }
  OwnOrders::Order order{decision.trans_id, values, decision.side,
                         decision.new_order ? decision.lots : 0};
  order.price = decision.price;
  const bool close = decision.gets_out && decision.new_order;
  // A close entered only while no close of ours for the position is on its way: the automatic
  // close may have gone since the press was decided.
  const std::uint64_t key = close ? own_orders_.SendingClose(order, 0) : own_orders_.Sending(order);
  if (key == 0) {
    ShowPressRefusal(PressRefusal(not_sent, kPressCloseInFlight));
    return;
  }
  if (!decision.cut.empty()) {
    journal_.Record({JournalKind::kRisk, decision.cut, ""});
    journal_view_.Pull();
  }
  // Our own orders that would carry the close past the limit are cancelled before it goes.
  if (decision.cancel_first) {
    for (const OwnOrders::Cancel& cancel : own_orders_.CancelSide(values.SecCode, decision.side))
      SendDueCancel(cancel);
  }
  if (Quik->SendTransaction(decision.transaction) != 0) own_orders_.NotSent(key);
  if (decision.opens) day_lock_.EndOpening();
  order_rate_.Sent(now);
}

void TForm1::ShowPressRefusal(const std::string& why) {
  journal_.Record({JournalKind::kRefused, why, ""});
  // At once, not when the journal's wake arrives: the trader looks now; and over the kill
  // switch's standing words too, until the next press.
  journal_view_.Pull();
  journal_view_.ShowPressRefusal(why);
}

void TForm1::StartPoller() {
  if (DataTread && !DataTread->Finished()) return;
  const auto publish = [this](const PolledValues& values,
                              const std::shared_ptr<const Instrument>& instrument) {
    return window_->Synchronize([this, &values, &instrument] {
      // A reading of a contract that has been replaced meanwhile is not shown: its prices
      // belong to the other contract. The poller's next pass reads the new one.
      if (instrument != state_.Instrument.Snapshot()) return;
      // Nor one of a terminal lost meanwhile: what it read may be gone.
      const auto terminal = state_.QuikTerminal.Snapshot();
      if (!terminal || terminal->Generation() != instrument->TerminalGeneration) return;
      state_.ShownBid = values.Bid;
      state_.ShownOffer = values.Offer;
      state_.ShownPosition = values.Position;
      state_.ShownAvgPrice = values.AvgPrice;
      UpdateCaption1();
    });
  };
  // A reading that failed blanks the values at once and has the terminal looked at.
  const auto unreadable = [this] { window_->Post(WM_POLLFAILED); };
  // A stop waiting for its trigger hears of a new quote at once, not on its next cycle.
  const auto moved = [this] { quote_wake_.Wake(); };
  // The one that ended is no longer woken before it goes.
  TQuik::SetPositionWake(nullptr);
  DataTread = std::make_unique<TDataTread>(state_, journal_, DecimalSeparator(), publish,
                                           unreadable, moved);
  // An order or a trade the library reports has the position read at once.
  TQuik::SetPositionWake(DataTread.get());
  DataTread->Resume();
}

void TForm1::StopPoller() {
  if (DataTread) DataTread->Terminate();
}

Instrument TForm1::ChosenInstrument() const {
  Instrument instrument = *state_.Instrument.Snapshot();
  if (const auto choice = InstrumentForItem(controls_.ContractChoice.ItemIndex())) {
    instrument.SecCode = choice->SecCode;
    instrument.BaseContract = choice->BaseContract;
    instrument.MaxLots = choice->MaxLots;
  }
  return instrument;
}

void TForm1::ComboBox1Change() {
  auto& c = controls_;
  const bool timer_was_on = c.Timer1.Enabled();
  c.Timer1.SetEnabled(false);

  Instrument instrument = ChosenInstrument();
  LookUpInstrument(instrument, state_.QuikTerminal.Snapshot().get());
  // The poller and the engine take the new contract whole from their next pass on.
  state_.Instrument.Publish(std::move(instrument));
  // The quotes shown so far are the old contract's; until the poller has read the new one, no
  // price command may take them for its prices.
  BlankQuotes();

  for (platform::UpDown* updown : c.PriceUpDowns)
    PriceBoxChange(*updown);
  if (timer_was_on) c.Timer1.SetEnabled(true);
}

}  // namespace velkor
