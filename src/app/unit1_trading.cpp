// The main window's trading: the hotkey commands, the market-data poller and the change of the
// instrument.

#include <array>
#include <cstdint>
#include <memory>
#include <utility>

#include "app/instrument_table.h"
#include "app/unit1.h"
#include "gateway/quik.h"
#include "reader/lookups.h"
#include "reader/opd_tread.h"
#include "reader/trade_readers.h"
#include "trading/hotkey_commands.h"

namespace velkor {
namespace {

// What the quote labels hold while no quote of the selected contract has been shown.
constexpr const char* kNoQuote = "------";

}  // namespace

void TForm1::WireTradingHandlers() {
  window_->SetHandler(platform::kWmHotKey,
                      [this](std::uintptr_t wparam, std::intptr_t) { WMHotKey(wparam); });
  controls_.ComboBox1.OnChange = [this] { ComboBox1Change(); };
}

void TForm1::RegisterHotkeys() {
  std::array<std::uint16_t, kHotkeyCount> codes{};
  for (std::size_t i = 0; i < codes.size(); ++i)
    codes[i] = controls_.HotKeys[i]->Code();
  Hotkeys.Register(codes);
}

void TForm1::UnregisterHotkeys() {
  Hotkeys.Unregister();
}

void TForm1::WMHotKey(std::uintptr_t identifier) {
  if (!Hotkeys.Admit(identifier)) return;
  // A refusal shown so far was the last press's.
  journal_view_.ClearRefusal();
  auto& c = controls_;
  const auto instrument = state_.Instrument.Snapshot();
  const platform::ProcessMemory* process = state_.QuikProcess.get();

  HotkeySnapshot s;
  s.BidCaption = c.Label2.Caption();
  s.OfferCaption = c.Label1.Caption();
  s.LastActiveOrder = FindLastActiveOrder(process, instrument->SecCode, state_.LayoutIndex);
  s.Position = ReadPositionTable(process, instrument->SecCode, state_.Account, state_.LayoutIndex);
  s.InFront =
      TradingWindowInFront(system_.GetForegroundWindow(), state_.QuikWindow, window_->Handle());
  s.OrderQty = ClipOrderQty(c.UpDown1.Position(), instrument->MaxLots);
  s.MaxLots = instrument->MaxLots;
  s.PriceScale = instrument->PriceScale;
  s.MarketOffset = c.UpDown5.Position();
  s.PlaceOffset = c.UpDown6.Position();
  s.CloseOffset = c.UpDown7.Position();
  s.ReverseOffset = c.UpDown8.Position();
  s.Values = {state_.ClassCode, instrument->SecCode, state_.Account, instrument->BaseContract,
              DecimalSeparator()};

  const HotkeyDecision decision = DecideHotkey(static_cast<int>(identifier), s);
  switch (decision.kind) {
    case HotkeyDecision::Kind::kNothing:
      break;
    case HotkeyDecision::Kind::kRefuse:
      ShowPressRefusal(decision.text);
      break;
    case HotkeyDecision::Kind::kSend:
      if (decision.text.empty()) {
        ShowPressRefusal("Транзакция не отправлена: недопустимое значение в её полях");
      } else if (Quik) {
        Quik->SendTransaction(decision.text);
      }
      break;
    case HotkeyDecision::Kind::kToggleTake:
      c.CheckBox1.UserClick();
      break;
    case HotkeyDecision::Kind::kToggleStop:
      c.CheckBox2.UserClick();
      break;
  }
}

void TForm1::ShowPressRefusal(const std::string& why) {
  journal_.Record({JournalKind::kRefused, why, ""});
  // At once, not when the journal's wake arrives: the trader looks now.
  journal_view_.Pull();
}

void TForm1::StartPoller() {
  if (DataTread && !DataTread->Finished()) return;
  const auto publish = [this](const PolledValues& values,
                              const std::shared_ptr<const Instrument>& instrument) {
    return window_->Synchronize([this, &values, &instrument] {
      // A reading of a contract that has been replaced meanwhile is not shown: its prices
      // belong to the other contract. The poller's next pass reads the new one.
      if (instrument != state_.Instrument.Snapshot()) return;
      state_.ShownBid = values.Bid;
      state_.ShownOffer = values.Offer;
      state_.ShownPosition = values.Position;
      state_.ShownAvgPrice = values.AvgPrice;
      UpdateCaption1();
    });
  };
  DataTread = std::make_unique<TDataTread>(state_, publish);
  DataTread->Resume();
}

void TForm1::StopPoller() {
  if (DataTread) DataTread->Terminate();
}

void TForm1::ComboBox1Change() {
  auto& c = controls_;
  const bool timer_was_on = c.Timer1.Enabled();
  c.Timer1.SetEnabled(false);

  Instrument instrument = *state_.Instrument.Snapshot();
  if (const auto choice = InstrumentForItem(c.ComboBox1.ItemIndex())) {
    instrument.SecCode = choice->SecCode;
    instrument.BaseContract = choice->BaseContract;
    instrument.MaxLots = choice->MaxLots;
  }
  LookUpInstrument(instrument);
  // The poller and the engine take the new contract whole from their next pass on.
  state_.Instrument.Publish(std::move(instrument));
  // The quotes shown so far are the old contract's; until the poller has read the new one, no
  // price command may take them for its prices.
  c.Label1.SetCaption(kNoQuote);
  c.Label2.SetCaption(kNoQuote);
  c.Label5.SetCaption("");
  c.Label6.SetCaption("");

  for (platform::UpDown* updown : c.PriceUpDowns)
    PriceBoxChange(*updown);
  if (timer_was_on) c.Timer1.SetEnabled(true);
}

}  // namespace velkor
