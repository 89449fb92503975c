// The automatic exits on the main window: the engine's creation and end, the "Автостоп" tab's
// controls, and the gateway's replies about the engine's orders.
#include <mutex>
#include <stdexcept>

#include "app/unit1.h"
#include "gateway/quik.h"
#include "trading/exit_controls.h"
#include "trading/reply_tracking.h"
#include "trading/take_tread.h"

namespace velkor {

void TForm1::WireExitHandlers() {
  auto& c = controls_;
  c.CheckBox1.OnClick = [this] { CheckBox1Click(); };
  c.CheckBox2.OnClick = [this] { CheckBox2Click(); };
  c.UpDown2.OnClick = [this] { UpDown2Click(); };
  c.UpDown3.OnClick = [this] { UpDown3Click(); };
  c.UpDown4.OnClick = [this] { UpDown4Click(); };
}

void TForm1::WireReplyHandlers() {
  Quik->OnReply = [this](TQuik&, std::int32_t, std::int32_t, std::int32_t aReplyCode,
                         std::uint32_t aTransactionId, double aOrderNum,
                         const std::string& aMessage) {
    OnReplyEvent(aReplyCode, aTransactionId, aOrderNum, aMessage);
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
  Taketread = std::make_unique<TTaketread>(
      state_, *Quik, ReplyLock, [this] { return system_.LocalTime(); }, DecimalSeparator());
  std::lock_guard lock(ReplyLock);
  Taketread->TakeTransId = 0;
  Taketread->TakeOrderNum = 0;
  Taketread->StopTransId = 0;
  Taketread->StopOrderNum = 0;
  Taketread->TakePending = 0;
  Taketread->StopPending = 0;
  Taketread->TakeAllowed = 1;
  Taketread->StopAllowed = 1;
}

void TForm1::StopTaketread() {
  // Ends the engine after the cycle it is in and waits: the gateway goes next.
  Taketread.reset();
}

namespace {

ExitDistances DistancesOf(const MainControls& c) {
  return {c.UpDown3.Position(), c.UpDown4.Position(), c.UpDown2.Position()};
}

}  // namespace

void TForm1::CheckBox1Click() {
  auto& c = controls_;
  if (c.CheckBox1.Checked()) {
    c.Label15.SetCaption("");
    c.Label16.SetCaption("");
    if (!Taketread) return;
    SwitchExitOn(*Taketread, ExitKind::Take, DistancesOf(c), c.CheckBox2.Checked());
    Taketread->Resume();
  } else {
    if (!Taketread) return;
    SwitchExitOff(*Taketread, ExitKind::Take);
    if (!c.CheckBox2.Checked()) Taketread->Pause();
  }
}

void TForm1::CheckBox2Click() {
  auto& c = controls_;
  if (c.CheckBox2.Checked()) {
    c.Label15.SetCaption("");
    c.Label16.SetCaption("");
    if (!Taketread) return;
    SwitchExitOn(*Taketread, ExitKind::Stop, DistancesOf(c), c.CheckBox1.Checked());
    Taketread->Resume();
  } else {
    if (!Taketread) return;
    SwitchExitOff(*Taketread, ExitKind::Stop);
    if (!c.CheckBox1.Checked()) Taketread->Pause();
  }
}

void TForm1::UpDown2Click() {
  if (!Taketread) return;
  std::lock_guard lock(ReplyLock);
  Taketread->TakeDistance = controls_.UpDown2.Position();
}

void TForm1::UpDown3Click() {
  if (!Taketread) return;
  std::lock_guard lock(ReplyLock);
  Taketread->ActivationDistance = controls_.UpDown3.Position();
}

void TForm1::UpDown4Click() {
  if (!Taketread) return;
  std::lock_guard lock(ReplyLock);
  Taketread->StopDistance = controls_.UpDown4.Position();
}

void TForm1::OnReplyEvent(std::int32_t aReplyCode, std::uint32_t aTransactionId, double aOrderNum,
                          const std::string& aMessage) {
  if (!Taketread) return;
  // The lock is free again here: the error box waits for the trader, the engine does not.
  if (const auto error =
          TrackTransactionReply(*Taketread, aReplyCode, aTransactionId, aOrderNum, aMessage)) {
    throw std::runtime_error(*error);
  }
}

void TForm1::OnOrderReply1(std::uint32_t dwTransID, double dNumber, std::int32_t nBalance,
                           std::int32_t nStatus) {
  if (Taketread) TrackOrderReply(*Taketread, dwTransID, dNumber, nBalance, nStatus);
}

void TForm1::OnTradeReply1(double dONumber, std::int32_t nQty) {
  if (Taketread) TrackTradeReply(*Taketread, dONumber, nQty);
}

}  // namespace velkor
