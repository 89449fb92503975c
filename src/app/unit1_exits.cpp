// The automatic exits on the main window: the engine's creation and end, the "Автостоп" tab's
// controls, and the gateway's replies about the engine's orders.
#include <stdexcept>

#include "app/unit1.h"
#include "core/number_text.h"
#include "gateway/quik.h"
#include "trading/kill_switch.h"
#include "trading/take_tread.h"
#include "trading/terminal_exit_market.h"

namespace velkor {

void TForm1::WireExitHandlers() {
  auto& c = controls_;
  c.CheckBox1.OnClick = [this] { CheckBox1Click(); };
  c.CheckBox2.OnClick = [this] { CheckBox2Click(); };
  c.UpDown2.OnClick = [this] { UpDown2Click(); };
  c.UpDown3.OnClick = [this] { UpDown3Click(); };
  c.UpDown4.OnClick = [this] { UpDown4Click(); };
  c.CheckBox3.OnClick = [this] { StopTriggerChange(); };
  for (platform::UpDown* updown : {&c.UpDown9, &c.UpDown10, &c.UpDown11, &c.UpDown12})
    updown->OnClick = [this] { StopTriggerChange(); };
}

void TForm1::WireReplyHandlers() {
  Quik->OnReply = [this](TQuik&, std::int32_t aResult, std::int32_t, std::int32_t aReplyCode,
                         std::uint32_t aTransactionId, double aOrderNum,
                         const std::string& aMessage) {
    OnReplyEvent(aResult, aReplyCode, aTransactionId, aOrderNum, aMessage);
  };
  Quik->OnOrderReply = [this](TQuik&, std::int32_t, std::uint32_t dwTransID, double dNumber,
                              const char*, const char*, double, std::int32_t nBalance, double,
                              std::int32_t, std::int32_t nStatus, std::int32_t,
                              const std::string&) {
    OnOrderReply1(dwTransID, dNumber, nBalance, nStatus);
  };
  Quik->OnTradeReply = [this](TQuik&, std::int32_t, double, double dONumber, const char*,
                              const char*, double, std::int32_t nQty, std::int32_t, double,
                              std::int32_t, const std::string&) { OnTradeReply1(dONumber, nQty); };
}

void TForm1::CreateTaketread() {
  ExitView = std::make_unique<TerminalExitMarket>(state_);
  Taketread = std::make_unique<TTaketread>(
      state_, *ExitView, *Quik, journal_, [this] { return system_.LocalTime(); },
      DecimalSeparator());
  Taketread->SetStormLimit(controls_.UpDownStorm.Position());
  Taketread->SetStormHandler([this](ExitKind kind, const std::string&) {
    window_->Post(WM_STORMSTOPPED, static_cast<std::uintptr_t>(IndexOf(kind)));
  });
  if (KillThread) KillThread->SetEngine(Taketread.get());
  StopTriggerChange();
}

void TForm1::StopTaketread() {
  if (KillThread) KillThread->SetEngine(nullptr);
  // Ends the engine after the cycle it is in and waits: the gateway goes next.
  Taketread.reset();
}

std::string TForm1::ExitsCaption() const {
  if (Taketread) return "(" + Taketread->CaptionMarks() + ")";
  const auto& c = controls_;
  std::string trailing;
  if (c.CheckBox3.Checked()) trailing = c.CheckBox2.Checked() ? ",Тр" : ",тр";
  return std::string("(") + (c.CheckBox1.Checked() ? "T" : "") + "," +
         (c.CheckBox2.Checked() ? "S" : "") + trailing + ")";
}

void TForm1::ShowStopTrigger() {
  // Where the stop goes out for the selected contract's position; nothing while there is no
  // position or the stop is off.
  std::string text;
  if (Taketread) {
    const auto trigger = Taketread->StopTriggerInUse();
    if (trigger && trigger->SecCode == state_.Instrument.Snapshot()->SecCode) {
      text = "стоп: " + FormatScaledPrice(trigger->Price, trigger->PriceScale, DecimalSeparator());
    }
  }
  if (controls_.LabelStopTrigger.Caption() != text) controls_.LabelStopTrigger.SetCaption(text);
}

namespace {

ExitDistances DistancesOf(const MainControls& c) {
  return {c.UpDown3.Position(), c.UpDown4.Position(), c.UpDown2.Position()};
}

StopTriggerSettings TriggerSettingsOf(const MainControls& c) {
  return {c.UpDown9.Position(), c.UpDown10.Position(), c.CheckBox3.Checked(), c.UpDown11.Position(),
          c.UpDown12.Position()};
}

}  // namespace

void TForm1::StopTriggerChange() {
  if (Taketread) Taketread->SetStopTrigger(TriggerSettingsOf(controls_));
}

void TForm1::SwitchExitSide(ExitKind kind, const platform::CheckBox& box,
                            const platform::CheckBox& other) {
  auto& c = controls_;
  if (box.Checked()) {
    c.Label15.SetCaption("");
    c.Label16.SetCaption("");
    if (!Taketread) return;
    Taketread->SwitchOn(kind, DistancesOf(c), other.Checked());
    Taketread->Resume();
  } else if (Taketread) {
    Taketread->SwitchOff(kind);
  }
}

namespace {

// The exits follow the position from the trades on top of the positions table: a layout
// without either cannot run them.
std::string ExitsLack(const SharedState& state) {
  const auto terminal = state.QuikTerminal.Snapshot();
  if (!terminal) return {};
  return TForm1::LackedTables(*terminal, {TerminalTable::kPositions, TerminalTable::kTrades});
}

}  // namespace

void TForm1::CheckBox1Click() {
  if (const std::string lacked = ExitsLack(state_);
      !lacked.empty() && controls_.CheckBox1.Checked()) {
    ShowPressRefusal("Тэйк не включён: в раскладке нет таблицы " + lacked);
    controls_.CheckBox1.SetChecked(false);
    return;
  }
  SwitchExitSide(ExitKind::Take, controls_.CheckBox1, controls_.CheckBox2);
}

void TForm1::CheckBox2Click() {
  if (const std::string lacked = ExitsLack(state_);
      !lacked.empty() && controls_.CheckBox2.Checked()) {
    ShowPressRefusal("Стоп не включён: в раскладке нет таблицы " + lacked);
    controls_.CheckBox2.SetChecked(false);
    return;
  }
  SwitchExitSide(ExitKind::Stop, controls_.CheckBox2, controls_.CheckBox1);
}

void TForm1::UpDown2Click() {
  if (Taketread) Taketread->SetTakeDistance(controls_.UpDown2.Position());
}

void TForm1::UpDown3Click() {
  if (Taketread) Taketread->SetActivationDistance(controls_.UpDown3.Position());
}

void TForm1::UpDown4Click() {
  if (Taketread) Taketread->SetStopDistance(controls_.UpDown4.Position());
}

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
    throw std::runtime_error(*error);
  }
}

void TForm1::OnOrderReply1(std::uint32_t dwTransID, double dNumber, std::int32_t nBalance,
                           std::int32_t nStatus) {
  if (const auto cancel = own_orders_.OnOrderStatus(dwTransID, dNumber, nBalance, nStatus))
    SendDueCancel(*cancel);
  if (Taketread) Taketread->OnOrderStatus(dwTransID, dNumber, nBalance, nStatus);
}

void TForm1::OnTradeReply1(double dONumber, std::int32_t nQty) {
  own_orders_.OnTrade(dONumber, nQty);
  if (Taketread) Taketread->OnTrade(dONumber, nQty);
}

}  // namespace velkor
