// The automatic exits on the main window: the engine's creation and end, the "Автостоп" tab's
// controls, and the gateway's replies about the engine's orders.
#include <cmath>
#include <stdexcept>

#include "app/exits_picture.h"
#include "app/journal_messages.h"
#include "app/unit1.h"
#include "app/window_messages.h"
#include "core/number_text.h"
#include "gateway/quik.h"
#include "trading/exit_journal_messages.h"
#include "trading/journal_said.h"
#include "trading/kill_switch.h"
#include "trading/take_tread.h"
#include "trading/terminal_exit_market.h"

namespace velkor {

// The two check boxes go through SwitchExitSide and the three distances each have a setter of
// their own in the engine. The breakeven and trailing controls share one handler, and so do the
// three controls of the stop's fill, because each of these groups is sent to the engine as one
// whole value.
void TForm1::WireExitHandlers() {
  auto& c = controls_;
  c.TakeEnabled.OnClick = [this] { CheckBox1Click(); };
  c.StopEnabled.OnClick = [this] { CheckBox2Click(); };
  c.TakeDistance.OnClick = [this] { UpDown2Click(); };
  c.StopActivation.OnClick = [this] { UpDown3Click(); };
  c.StopDistance.OnClick = [this] { UpDown4Click(); };
  c.TrailingEnabled.OnClick = [this] { StopTriggerChange(); };
  c.StopSlippage.OnClick = [this] { StopFillChange(); };
  c.RadioStopAtMarket.OnClick = [this] { StopFillChange(); };
  c.RadioStopLimit.OnClick = [this] { StopFillChange(); };
  c.ButtonEntryPrice.OnClick = [this] { EntryPriceClick(); };
  for (platform::UpDown* updown :
       {&c.BreakevenAfter, &c.BreakevenOffset, &c.TrailingDistance, &c.TrailingStep})
    updown->OnClick = [this] { StopTriggerChange(); };
}

namespace {

// One line per order report: "Заявка 5000000002: активна, остаток 2".
JournalEvent OrderNotification(double number, std::int32_t balance, std::int32_t status) {
  // The last branch takes every status that is neither live nor cancelled, so such a report is
  // journalled as filled.
  const JournalMessage& said = status == kOrderLive        ? kOrderLiveReported
                               : status == kOrderCancelled ? kOrderCancelledReported
                                                           : kOrderFilledReported;
  return Said(said, {FormatNumber(number, ','), std::to_string(balance)});
}

}  // namespace

// Quik must exist before this runs, the engine need not: the handlers test Taketread at the moment
// of each reply. The same wiring therefore serves before the engine is created and after
// StopTaketread.
void TForm1::WireReplyHandlers() {
  Quik->OnReply = [this](TQuik&, std::int32_t aResult, std::int32_t, std::int32_t aReplyCode,
                         std::uint32_t aTransactionId, double aOrderNum,
                         const std::string& aMessage) {
    OnReplyEvent(aResult, aReplyCode, aTransactionId, aOrderNum, aMessage);
  };
  // What the library tells again (its first report of every subscription) goes on only once.
  Quik->OnOrderReply = [this](TQuik&, std::int32_t nMode, std::uint32_t dwTransID, double dNumber,
                              const char*, const char*, double, std::int32_t nBalance, double,
                              std::int32_t, std::int32_t nStatus, std::int32_t,
                              const std::string&) {
    // An order is judged by its balance and status as well as its number, so a partial fill that
    // takes 5 lots to 2 is news, while the same 2 told again is dropped. News goes to the journal
    // first, then to the layout's evidence, then to the presses' orders and the engine.
    switch (replay_.Order(nMode, dwTransID, dNumber, nBalance, nStatus)) {
      case NotificationReplay::Verdict::kNews:
        journal_.Record(OrderNotification(dNumber, nBalance, nStatus));
        NoteOrderForLayout(dNumber, nStatus);
        OnOrderReply1(dwTransID, dNumber, nBalance, nStatus);
        break;
      case NotificationReplay::Verdict::kReportEnd:
        journal_.Record(Said(kDayOrdersReported, {std::to_string(replay_.ReportedOrders())}));
        // What an earlier run left and the report did not name live is not live.
        if (Taketread) Taketread->OrdersReported();
        break;
      case NotificationReplay::Verdict::kRepeat:
        break;
    }
  };
  Quik->OnTradeReply = [this](TQuik&, std::int32_t nMode, double dNumber, double dONumber,
                              const char*, const char*, double dPrice, std::int32_t nQty,
                              std::int32_t IsSell, double, std::int32_t, const std::string&) {
    // A trade is recognised by its own number, dNumber. What goes on to the handlers is dONumber,
    // the number of the order it filled, because one order can fill in several trades.
    switch (replay_.Trade(nMode, dNumber)) {
      case NotificationReplay::Verdict::kNews:
        journal_.Record(Said(kTradeReported, {FormatNumber(dONumber, DecimalSeparator()),
                                              IsSell ? kSellWord : kBuyWord, std::to_string(nQty),
                                              FormatNumber(dPrice, DecimalSeparator())}));
        NoteTradeForLayout(dPrice, nQty, IsSell);
        OnTradeReply1(dONumber, nQty);
        break;
      case NotificationReplay::Verdict::kReportEnd:
        journal_.Record(Said(kDayTradesReported, {std::to_string(replay_.ReportedTrades())}));
        break;
      case NotificationReplay::Verdict::kRepeat:
        break;
    }
  };
}

// The view comes first because the engine is built on it. After construction the engine is given
// its limits and handlers, then made known to the kill switch and the wake sources, then brought
// up to the controls' settings, and only after that may it take over earlier orders and resume.
void TForm1::CreateTaketread() {
  ExitView = std::make_unique<TerminalExitMarket>(state_);
  Taketread = std::make_unique<TTaketread>(
      state_, *ExitView, *Quik, journal_, [this] { return system_.LocalTime(); },
      DecimalSeparator());
  Taketread->SetStormLimit(controls_.UpDownStorm.Position());
  // The handler only posts the side's index. The controls are changed when the window handles the
  // message, not inside the engine's call.
  Taketread->SetStormHandler([this](ExitKind kind, const std::string&) {
    window_->Post(WM_STORMSTOPPED, static_cast<std::uintptr_t>(IndexOf(kind)));
  });
  // The kill switch, the gateway's notifications and the quote relay each get a pointer into this
  // engine. StopTaketread takes these three back, so a new pointer handed out here needs its
  // withdrawal there.
  if (KillThread) KillThread->SetEngine(Taketread.get());
  Taketread->SetOwnOrders(&own_orders_);
  TQuik::SetNotificationWake(Taketread.get());
  quote_wake_.Set(&Taketread->QuoteWake());
  // Click handlers run only on a change, so a new engine is told the present trigger and fill
  // settings here. The distances are not sent: SwitchExitSide passes them along with SwitchOn.
  StopTriggerChange();
  StopFillChange();
  // The exit orders an earlier run left are looked after whatever the switches say. A report
  // of the day's orders that came before the engine (a terminal whose layout was refused at
  // first) is told to it now.
  if (Taketread->TakeOverFrom(&exit_orders_file_) == 0) return;
  // The stored states must be told before OrdersReported, which ends the report: an order not
  // named live by then counts as gone. If the report has not come yet, the gateway's order handler
  // makes the same call when it ends.
  if (replay_.OrdersReported()) {
    replay_.ForEachOrder(
        [this](std::uint32_t trans_id, double number, std::int32_t balance, std::int32_t status) {
          Taketread->OnOrderStatus(trans_id, number, balance, status);
        });
    Taketread->OrdersReported();
  }
  // Reached only when orders were taken over. Otherwise the engine is resumed by SwitchExitSide
  // when a side is switched on.
  Taketread->Resume();
}

// The pointers are withdrawn before the engine is destroyed, so that neither the kill switch nor a
// notification or quote wake reaches a dead object. Afterwards Taketread is null and the handlers
// here pass the engine over.
void TForm1::StopTaketread() {
  if (KillThread) KillThread->SetEngine(nullptr);
  TQuik::SetNotificationWake(nullptr);
  quote_wake_.Set(nullptr);
  // Ends the engine after the cycle it is in and waits: the gateway goes next.
  Taketread.reset();
}

// The engine's own marks win, since they tell what it keeps and not just what is ticked. Without
// an engine the boxes decide: take, stop and trailing give "(T,S,Тр)", take and trailing without
// the stop give "(T,,тр)", nothing ticked gives "(,)".
std::string TForm1::ExitsCaption() const {
  if (Taketread) return "(" + Taketread->CaptionMarks() + ")";
  const auto& c = controls_;
  std::string trailing;
  if (c.TrailingEnabled.Checked()) trailing = c.StopEnabled.Checked() ? ",Тр" : ",тр";
  return std::string("(") + (c.TakeEnabled.Checked() ? "T" : "") + "," +
         (c.StopEnabled.Checked() ? "S" : "") + trailing + ")";
}

// Collects everything into one ExitsFacts, lets PictureOf work out the marks and texts, and then
// only fills the controls. With no engine its three facts keep their defaults.
void TForm1::ShowExits() {
  // What the poller and the engine know already, drawn for the selected contract.
  const auto instrument = state_.Instrument.Snapshot();
  auto& c = controls_;
  ExitsFacts facts;
  facts.sec_code = instrument->SecCode;
  facts.price_scale = instrument->PriceScale;
  facts.decimal_separator = DecimalSeparator();
  facts.bid = state_.ShownBid;
  facts.offer = state_.ShownOffer;
  facts.position = state_.ShownPosition;
  facts.average = state_.ShownAvgPrice;
  facts.take_on = c.TakeEnabled.Checked();
  facts.stop_on = c.StopEnabled.Checked();
  if (Taketread) {
    facts.engine = Taketread->View();
    facts.trigger = Taketread->StopTriggerInUse();
    facts.position_view = Taketread->PositionView();
  }
  if (!instrument->SecCode.empty()) facts.own = own_orders_.WorkingOf(instrument->SecCode);
  ExitsPicture picture = PictureOf(facts);
  c.PriceStrip1.SetMarks(std::move(picture.marks));
  // A caption is set only when its text differs, so repeated calls leave an unchanged label alone.
  // Only the marks were moved out of the picture, so its texts can still be read.
  if (c.LabelTakeExit.Caption() != picture.take) c.LabelTakeExit.SetCaption(picture.take);
  if (c.LabelStopExit.Caption() != picture.stop) c.LabelStopExit.SetCaption(picture.stop);
  ShowExitPosition();
}

// Both texts start empty, and an empty text clears its label, so nothing of a previously selected
// contract stays. EntryPriceClick calls this directly to show a newly typed price.
void TForm1::ShowExitPosition() {
  // The price a carried position counts from, and what the trader's own closing orders leave
  // the exits, for the selected contract.
  const auto instrument = state_.Instrument.Snapshot();
  std::string entry;
  if (const auto reference = state_.CarriedEntries.Of(instrument->SecCode)) {
    entry = std::string("цена входа (") + (reference->typed ? "введена" : "принята") +
            "): " + FormatScaledPrice(reference->price, instrument->PriceScale, DecimalSeparator());
  }
  std::string room;
  if (Taketread) {
    const ExitPositionView view = Taketread->PositionView();
    // The engine's view may be of another contract than the selected one, and then nothing is
    // shown. With 2 lots in the trader's orders and room for 3 the label reads "свои заявки 2:
    // выход на 3"; with no room it ends in "выходов нет".
    if (view.SecCode == instrument->SecCode && view.TraderLots > 0 && view.Size > 0) {
      // Short enough for the column right of the quotes.
      room = "свои заявки " + std::to_string(view.TraderLots) +
             (view.Room > 0 ? ": выход на " + std::to_string(view.Room) : ": выходов нет");
    }
  }
  auto& c = controls_;
  if (c.LabelEntryPrice.Caption() != entry) c.LabelEntryPrice.SetCaption(entry);
  if (c.LabelExitRoom.Caption() != room) c.LabelExitRoom.SetCaption(room);
}

void TForm1::EntryPriceClick() {
  // The real entry price of the carried lots, typed by the trader: the exits count from it.
  auto& c = controls_;
  const auto instrument = state_.Instrument.Snapshot();
  const bool carried = state_.CarriedEntries.Of(instrument->SecCode).has_value();
  const auto typed = ParseNumber(c.EditEntryPrice.Text(), DecimalSeparator());
  // Prices are kept as whole numbers: 101.25 at a scale of 100 becomes 10125. Text that is not a
  // number becomes 0, which the range below refuses.
  const double scaled = typed ? *typed * instrument->PriceScale : 0;
  // The range is tested on the double, before rounding, so the result always fits an int32. A
  // value below one unit of the scale, such as 0.004 at a scale of 100, is refused and not
  // rounded.
  const bool a_price = scaled >= 1 && scaled < 99999999;
  const auto price = a_price ? static_cast<std::int32_t>(std::llround(scaled)) : 0;
  // Type stands last, so no price is handed over until the position is known to be carried and the
  // number is in range. If it returns false, the press is refused as well.
  if (!carried || !a_price || !state_.CarriedEntries.Type(instrument->SecCode, price)) {
    ShowPressRefusal(carried ? Filled(kEntryPriceNotPrice.first, {c.EditEntryPrice.Text()})
                             : PressWords(kEntryPriceNotNeeded, {}));
    return;
  }
  // The journal gets the rounded price that was handed over, not the text as typed.
  journal_.Record(Said(
      kEntryPriceTyped,
      {instrument->SecCode, FormatScaledPrice(price, instrument->PriceScale, DecimalSeparator())}));
  ShowExitPosition();
}

namespace {

// The values are matched to the struct's members by position: activation, stop distance, take
// distance. Swapping two of them would still compile and would set wrong distances.
ExitDistances DistancesOf(const MainControls& c) {
  return {c.StopActivation.Position(), c.StopDistance.Position(), c.TakeDistance.Position()};
}

StopTriggerSettings TriggerSettingsOf(const MainControls& c) {
  return {c.BreakevenAfter.Position(), c.BreakevenOffset.Position(), c.TrailingEnabled.Checked(),
          c.TrailingDistance.Position(), c.TrailingStep.Position()};
}

}  // namespace

// A change made while there is no engine is not lost: CreateTaketread calls this again and reads
// the controls afresh.
void TForm1::StopTriggerChange() {
  if (Taketread) Taketread->SetStopTrigger(TriggerSettingsOf(controls_));
}

// Only the at-market button is read; when it is off, the limit fill is meant. The slippage is sent
// in both cases.
void TForm1::StopFillChange() {
  const auto& c = controls_;
  if (Taketread) Taketread->SetStopFill({c.RadioStopAtMarket.Checked(), c.StopSlippage.Position()});
}

namespace {

// The exits follow the position from the trades on top of the positions table: a layout
// without either cannot run them.
std::string ExitsLack(const SharedState& state) {
  // With no terminal known nothing counts as lacking, so a side can be switched on before one is
  // found.
  const auto terminal = state.QuikTerminal.Snapshot();
  if (!terminal) return {};
  return TForm1::LackedTables(*terminal, {TerminalTable::kPositions, TerminalTable::kTrades});
}

}  // namespace

// Runs from the box's click, so `box` already holds the new state and `other` tells how the
// opposite side stands.
void TForm1::SwitchExitSide(ExitKind kind, platform::CheckBox& box,
                            const platform::CheckBox& other) {
  auto& c = controls_;
  // A missing table blocks switching on only. Switching off must work with any layout.
  if (const std::string lacked = ExitsLack(state_); !lacked.empty() && box.Checked()) {
    ShowPressRefusal(
        PressWords(kExitNotSwitchedOn, {kind == ExitKind::Take ? kTakeWord : kStopName}, {lacked}));
    // The engine was not told of the click, so the box is put back to agree with it.
    box.SetChecked(false);
    return;
  }
  journal_.Record(Said(box.Checked() ? kExitSwitchedOn : kExitSwitchedOff,
                       {kind == ExitKind::Take ? kTakeWord : kStopName}));
  // An earlier refusal on the red lines no longer applies once a side is accepted. They are
  // cleared even when there is no engine yet.
  if (box.Checked()) {
    c.MessageLine1.SetCaption("");
    c.MessageLine2.SetCaption("");
    if (!Taketread) return;
    // All three distances go along, because changes made in the controls while there was no engine
    // never reached it. Resume follows, so the engine starts working with the side and its
    // distances already set.
    Taketread->SwitchOn(kind, DistancesOf(c), other.Checked());
    Taketread->Resume();
  } else if (Taketread) {
    // Only this side is switched off; the engine itself is not stopped here, as the other side may
    // still be working.
    Taketread->SwitchOff(kind);
  }
}

void TForm1::CheckBox1Click() {
  SwitchExitSide(ExitKind::Take, controls_.TakeEnabled, controls_.StopEnabled);
}

void TForm1::CheckBox2Click() {
  SwitchExitSide(ExitKind::Stop, controls_.StopEnabled, controls_.TakeEnabled);
}

// Here and in the next two handlers a change goes to the engine at once. Without an engine the
// value just stays in the control until SwitchOn reads it.
void TForm1::UpDown2Click() {
  if (Taketread) Taketread->SetTakeDistance(controls_.TakeDistance.Position());
}

void TForm1::UpDown3Click() {
  if (Taketread) Taketread->SetActivationDistance(controls_.StopActivation.Position());
}

void TForm1::UpDown4Click() {
  if (Taketread) Taketread->SetStopDistance(controls_.StopDistance.Position());
}

// Each reply is offered to the presses' orders first and then to the engine. A cancel that was
// waiting for this reply is sent before the engine sees it.
void TForm1::OnReplyEvent(std::int32_t aResult, std::int32_t aReplyCode,
                          std::uint32_t aTransactionId, double aOrderNum,
                          const std::string& aMessage) {
  if (const auto cancel =
          own_orders_.OnReply(aResult, aReplyCode, aTransactionId, aOrderNum, aMessage)) {
    SendDueCancel(*cancel);
  }
  if (!Taketread) return;
  // The engine's lock is free again here: the error box waits for the trader, the engine does
  // not.
  if (const auto error =
          Taketread->OnReply(aResult, aReplyCode, aTransactionId, aOrderNum, aMessage)) {
    // Thrown as the last step, so that both the presses' orders and the engine have dealt with the
    // reply by the time the error leaves.
    throw std::runtime_error(*error);
  }
}

// Every new order state passes here, engine or not, so own_orders_ stays complete. That is why the
// retelling in CreateTaketread goes to the engine alone.
void TForm1::OnOrderReply1(std::uint32_t dwTransID, double dNumber, std::int32_t nBalance,
                           std::int32_t nStatus) {
  if (const auto cancel = own_orders_.OnOrderStatus(dwTransID, dNumber, nBalance, nStatus))
    SendDueCancel(*cancel);
  if (Taketread) Taketread->OnOrderStatus(dwTransID, dNumber, nBalance, nStatus);
}

// Both sides get the order's number and the lots of this one trade, not a running total. A trade
// told twice would be counted twice, which is why the gateway's handler drops repeats beforehand.
void TForm1::OnTradeReply1(double dONumber, std::int32_t nQty) {
  own_orders_.OnTrade(dONumber, nQty);
  if (Taketread) Taketread->OnTrade(dONumber, nQty);
}

}  // namespace velkor
