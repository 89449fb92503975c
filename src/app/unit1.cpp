#include "app/unit1.h"

#include <algorithm>
#include <cmath>

#include "app/instrument_table.h"
#include "app/settings_file.h"
#include "core/number_text.h"
#include "gateway/quik.h"
#include "reader/known_builds.h"
#include "reader/lookups.h"
#include "reader/opd_tread.h"
#include "reader/terminal_discovery.h"
#include "reader/trade_readers.h"
#include "trading/exit_market.h"
#include "trading/take_tread.h"

namespace velkor {
namespace {

constexpr const char* kStart = "Запуск";
constexpr const char* kStop = "Остановка";

}  // namespace

TForm1::TForm1(platform::Backend& backend, const Trans2QuikApi& api)
    : backend_(backend),
      system_(backend.GetSystem()),
      api_(api),
      decimal_separator_(system_.DecimalSeparator()),
      window_(backend.CreateMainWindow()) {
  window_->SetCaption(kDesignedCaption);
  window_->SetSize(kWindowWidth, kWindowHeight);
  window_->SetPosition(kDesignedLeft, kDesignedTop);
  controls_.RegisterWith(*window_);
  WireHandlers();
  FormCreate();
}

TForm1::~TForm1() {
  FormDestroy();
  // Nothing is published into the window from here on, and nobody is left waiting on it; the
  // workers end before the gateway they send through.
  window_->BeginDestroy();
  DataTread.reset();
  StopTaketread();
  Taketread.reset();
  Quik.reset();
}

std::string TForm1::SettingsPath() const {
  return system_.ExecutableFolder() + kSettingsFileName;
}

std::string TForm1::PriceText(std::int32_t scaled) const {
  return FormatScaledPrice(scaled, state_.Instrument.Snapshot()->PriceScale, DecimalSeparator());
}

void TForm1::WireHandlers() {
  auto& c = controls_;
  c.Button1.OnClick = [this] { Button1Click(); };
  c.Button2.OnClick = [this] { window_->Close(); };
  c.Button3.OnClick = [this] { Button3Click(); };
  c.Button4.OnClick = [this] { Button4Click(); };
  c.Timer1.OnTimer = [this] { Timer1Timer(); };
  c.RadioButton1.OnClick = [this] { QuotesSourceClick(); };
  c.RadioButton2.OnClick = [this] { QuotesSourceClick(); };
  for (platform::UpDown* updown : c.PriceUpDowns) {
    updown->Associate().OnChange = [this, updown] { PriceBoxChange(*updown); };
    updown->Associate().OnCommit = [this, updown] { PriceBoxCommit(*updown); };
  }
  c.Edit4.OnCommit = [this] { LotsCommit(); };
  WireTradingHandlers();
  WireExitHandlers();
}

void TForm1::FormCreate() {
  auto& c = controls_;
  ReadSettingsFile(SettingsPath(), c, *window_, system_);
  state_.QuikFolder = c.LabeledEdit1.Text();

  Quik = std::make_unique<TQuik>(api_, backend_.CreateChildWindow(*window_), system_);
  Quik->QuikPath = state_.QuikFolder;
  Quik->OnStatus = [this](TQuik&, std::int32_t aEvent, std::int32_t, const std::string&) {
    OnStatusChange(aEvent);
  };
  WireReplyHandlers();

  state_.Account = c.LabeledEdit2.Text();
  Quik->Connect();
  Quik->SubscribeOrders(kClassCode, "");
  Quik->StartOrders();
  Quik->SubscribeTrades(kClassCode, "");
  Quik->StartTrades();

  const std::string terminal_path = c.LabeledEdit1.Text() + "\\info.exe";
  state_.QuotesFromBook = c.RadioButton1.Checked() ? 1 : 0;

  // The automatic exits always start switched off, whatever the settings said.
  c.CheckBox1.SetChecked(false);
  c.CheckBox2.SetChecked(false);

  if (Quik->IsDllConnected()) {
    c.Label13.SetCaption("Квик найден");
  } else {
    ShowQuikNotFound();
  }
  if (Quik->IsQuikConnected()) {
    c.Label14.SetCaption("Квик подключен");
  } else {
    ShowQuikNotConnected();
  }

  state_.ClassCode = kClassCode;
  state_.QuikWindow = FindQuikWindow(system_);

  Instrument instrument = *state_.Instrument.Snapshot();
  if (const auto choice = InstrumentForItem(c.ComboBox1.ItemIndex())) {
    instrument.SecCode = choice->SecCode;
    instrument.BaseContract = choice->BaseContract;
    instrument.MaxLots = choice->MaxLots;
  }
  state_.Instrument.Publish(instrument);

  if (state_.QuikWindow == 0) {
    c.Button1.SetEnabled(false);
    c.Label15.SetCaption("Не запущен квик.");
    c.Label16.SetCaption("Запустите квик и перезапустите программу.");
    return;
  }

  state_.QuikProcess = OpenQuikProcess(system_, GetWindowProcessId(system_, state_.QuikWindow));
  platform::FileVersion version;
  GetFileVersion(system_, terminal_path, version);
  state_.LayoutIndex = LayoutIndexForBuild(version);
  const std::string running =
      TrimControls(ReadTerminalVersion(state_.QuikProcess.get(), state_.LayoutIndex));
  if (running != ExpectedVersionText(version)) {
    window_->SetCaption("<>");
    c.Button1.SetEnabled(false);
    c.Label15.SetCaption("Не совпали версии квика");
    c.Label16.SetCaption("Проверте какая копия квиа запущена");
    return;
  }
  window_->SetCaption(window_->Caption() + std::to_string(version.major) +
                      std::to_string(version.minor) + std::to_string(version.build) + ")");
  state_.BaseCaption = window_->Caption();

  const platform::ProcessMemory* process = state_.QuikProcess.get();
  state_.BidColumn = FindColumnIndex(process, "bid", state_.LayoutIndex);
  state_.OfferColumn = FindColumnIndex(process, "offer", state_.LayoutIndex);
  LookUpInstrument(instrument);
  state_.Instrument.Publish(instrument);
  // The boxes were filled while the scale was still unknown; show them in the contract's scale
  // now, or a distance of 0,05 would read as 5.
  for (platform::UpDown* updown : c.PriceUpDowns)
    PriceBoxChange(*updown);

  CreateTaketread();
}

void TForm1::LookUpInstrument(Instrument& instrument) {
  auto& c = controls_;
  const platform::ProcessMemory* process = state_.QuikProcess.get();
  const int layout = state_.LayoutIndex;
  instrument.ClassIndex = FindClassIndex(process, state_.ClassCode, layout);
  instrument.SecIndex =
      FindSecurityIndex(process, instrument.ClassIndex, instrument.SecCode, layout);
  instrument.PriceStep = ReadPriceStep(process, instrument.SecIndex, layout);
  const int decimals = ReadPriceDecimals(process, instrument.SecIndex, layout);
  c.UpDown1.SetMax(instrument.MaxLots);
  for (platform::UpDown* updown : c.PriceUpDowns)
    updown->SetIncrement(instrument.PriceStep);
  instrument.PriceScale = PriceScaleForDecimals(decimals);
  // The part of the position the terminal's trades do not explain, in wrapping 32-bit
  // arithmetic, as the engine adds the trades back on top of it.
  const auto held = static_cast<std::uint32_t>(
      ReadPositionTable(process, instrument.SecCode, state_.Account, layout));
  const auto traded =
      static_cast<std::uint32_t>(SumTrades(process, instrument.SecIndex, layout, 0));
  instrument.PositionBase = static_cast<std::int32_t>(held - traded);
}

void TForm1::FormDestroy() {
  if (const auto error = WriteSettingsFile(SettingsPath(), controls_, *window_, system_)) {
    system_.ShowError(*error);
  }
  StopPoller();
}

void TForm1::ShowQuikNotFound() {
  auto& c = controls_;
  c.Label13.SetFontColor(platform::kRed200);
  c.Label13.SetCaption("Квик не найден");
  c.Button1.SetCaption(kStart);
  c.Timer1.SetEnabled(false);
}

void TForm1::ShowQuikNotConnected() {
  controls_.Label14.SetFontColor(platform::kRed200);
  controls_.Label14.SetCaption("Квик не подключен");
}

void TForm1::OnStatusChange(std::int32_t aEvent) {
  switch (aEvent) {
    case 8:
      controls_.Label14.SetCaption("Квик подключен");
      break;
    case 9:
      ShowQuikNotConnected();
      break;
    case 10:
      controls_.Label13.SetCaption("Квик найден");
      break;
    case 11:
      ShowQuikNotFound();
      break;
    default:
      break;
  }
}

void TForm1::UpdateCaption1() {
  auto& c = controls_;
  c.Label2.SetCaption(PriceText(state_.ShownBid));
  c.Label1.SetCaption(PriceText(state_.ShownOffer));
  c.Label5.SetCaption(std::to_string(state_.ShownPosition));
  c.Label6.SetCaption(PriceText(state_.ShownAvgPrice));
}

void TForm1::Button1Click() {
  auto& c = controls_;
  if (c.Button1.Caption() == kStart) {
    c.Button1.SetCaption(kStop);
    c.Timer1.SetEnabled(true);
    RegisterHotkeys();
    StartPoller();
  } else {
    c.Button1.SetCaption(kStart);
    UnregisterHotkeys();
  }
}

void TForm1::Button3Click() {
  if (const auto error = WriteSettingsFile(SettingsPath(), controls_, *window_, system_)) {
    system_.ShowError(*error);
  }
}

void TForm1::Button4Click() {
  const auto chosen = system_.ChooseFile();
  if (!chosen) return;
  const auto cut = chosen->find_last_of("\\/");
  controls_.LabeledEdit1.SetText(cut == std::string::npos ? std::string() : chosen->substr(0, cut));
}

void TForm1::Timer1Timer() {
  window_->SetCaption(state_.BaseCaption + ExitsCaption());
}

void TForm1::QuotesSourceClick() {
  state_.QuotesFromBook = controls_.RadioButton1.Checked() ? 1 : 0;
}

void TForm1::PriceBoxChange(platform::UpDown& updown) {
  updown.Associate().SetText(PriceText(updown.Position()));
}

void TForm1::PriceBoxCommit(platform::UpDown& updown) {
  // A typed price becomes the nearest whole number of scaled units within the range; text that
  // is not a price puts the current distance back.
  // A distance taken this way reaches whoever follows the up-down, as an arrow click's would.
  const std::int32_t scale = state_.Instrument.Snapshot()->PriceScale;
  const std::int16_t before = updown.Position();
  if (const auto price = ParseNumber(updown.Associate().Text(), DecimalSeparator())) {
    const double units = std::nearbyint(*price * (scale == 0 ? 1 : scale));
    if (std::isfinite(units) && std::fabs(units) < 1e9) {
      updown.SetPosition(static_cast<int>(std::clamp<double>(units, updown.Min(), updown.Max())));
    }
  }
  PriceBoxChange(updown);
  if (updown.Position() != before && updown.OnClick) updown.OnClick();
}

void TForm1::LotsCommit() {
  auto& c = controls_;
  if (const auto lots = ParseNumber(c.Edit4.Text(), DecimalSeparator())) {
    if (std::isfinite(*lots) && std::fabs(*lots) < 1e9 && *lots == std::floor(*lots)) {
      c.UpDown1.SetPosition(
          static_cast<int>(std::clamp<double>(*lots, c.UpDown1.Min(), c.UpDown1.Max())));
    }
  }
  c.Edit4.SetText(std::to_string(c.UpDown1.Position()));
}

}  // namespace velkor
