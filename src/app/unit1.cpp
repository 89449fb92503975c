#include "app/unit1.h"

#include <algorithm>
#include <cmath>
#include <iterator>
#include <vector>

#include "app/box_messages.h"
#include "app/contract_lookup.h"
#include "app/instrument_table.h"
#include "app/journal_messages.h"
#include "app/opd_tread.h"
#include "app/settings_file.h"
#include "app/single_copy.h"
#include "app/terminal_session.h"
#include "app/window_messages.h"
#include "core/number_text.h"
#include "gateway/quik.h"
#include "reader/terminal.h"
#include "reader/terminal_discovery.h"
#include "trading/day_watch.h"
#include "trading/exit_market.h"
#include "trading/journal_said.h"
#include "trading/kill_switch.h"
#include "trading/take_tread.h"
#include "velkor_version.h"

namespace velkor {
namespace {

// What the quote labels hold while no quote of the selected contract has been shown.
constexpr const char* kNoQuote = "------";

// The caption of a terminal whose build matched: "Velkor(" and the build's numbers.
std::string BuildCaption(const platform::FileVersion& version) {
  return std::string(kDesignedCaption) + std::to_string(version.major) +
         std::to_string(version.minor) + std::to_string(version.build) + ")";
}

// Posted once the window is up, to show what the settings file could not give.
constexpr std::uint32_t WM_SETTINGSREPORT = platform::kWmUser + 21;

}  // namespace

TForm1::TForm1(platform::Backend& backend, const Trans2QuikApi& api)
    : backend_(backend),
      system_(backend.GetSystem()),
      api_(api),
      decimal_separator_(system_.DecimalSeparator()),
      window_(backend.CreateMainWindow()),
      journal_(system_.ExecutableFolder() + kLogFolder),
      day_lock_(system_.ExecutableFolder() + kLockFileName),
      exit_orders_file_(system_.ExecutableFolder() + kExitOrdersFileName) {
  // The journal tells the window from whatever thread records; the window thread shows it.
  window_->SetHandler(WM_JOURNAL, [this](std::uintptr_t, std::intptr_t) { journal_view_.Pull(); });
  journal_.SetWake([this] { window_->Post(WM_JOURNAL); });
  window_->SetHandler(WM_SETTINGSREPORT,
                      [this](std::uintptr_t, std::intptr_t) { ShowSettingsMessage(); });
  window_->SetHandler(WM_POLLFAILED, [this](std::uintptr_t, std::intptr_t) {
    // What the labels show may be gone with the terminal: nothing is shown until it reads again.
    BlankQuotes();
    if (Session) Session->CheckNow();
  });
  window_->SetCaption(kDesignedCaption);
  window_->SetSize(kWindowWidth, kWindowHeight);
  window_->SetPosition(kDesignedLeft, kDesignedTop);
  controls_.RegisterWith(*window_);
  window_->AddTimer(watch_timer_);
  WireHandlers();
  FormCreate();
}

TForm1::~TForm1() {
  FormDestroy();
  watch_timer_.SetEnabled(false);
  // Nothing is published into the window from here on, and nobody is left waiting on it; the
  // workers end before the gateway they send through.
  window_->BeginDestroy();
  TQuik::SetPositionWake(nullptr);
  DataTread.reset();
  DayThread.reset();
  KillThread.reset();
  StopTaketread();
  Taketread.reset();
  // Its worker makes the library's calls: it ends before the gateway.
  Session.reset();
  Quik.reset();
  journal_.SetWake({});
}

std::string TForm1::SettingsPath() const {
  return system_.ExecutableFolder() + kSettingsFileName;
}

std::string TForm1::PriceText(std::int32_t scaled) const {
  return FormatScaledPrice(scaled, state_.Instrument.Snapshot()->PriceScale, DecimalSeparator());
}

void TForm1::WireHandlers() {
  auto& c = controls_;
  c.StartStopButton.OnClick = [this] { Button1Click(); };
  c.QuitButton.OnClick = [this] { window_->Close(); };
  c.SaveButton.OnClick = [this] { Button3Click(); };
  c.BrowseButton.OnClick = [this] { Button4Click(); };
  c.FindLayoutButton.OnClick = [this] { Button5Click(); };
  c.Timer1.OnTimer = [this] { Timer1Timer(); };
  c.QuotesFromBook.OnClick = [this] { QuotesSourceClick(); };
  c.QuotesFromTable.OnClick = [this] { QuotesSourceClick(); };
  for (platform::UpDown* updown : c.PriceUpDowns) {
    updown->Associate().OnChange = [this, updown] { PriceBoxChange(*updown); };
    updown->Associate().OnType = [this, updown] { PriceBoxTyped(*updown); };
    updown->Associate().OnCommit = [this, updown] { PriceBoxCommit(*updown); };
  }
  c.LotsBox.OnType = [this] { LotsTyped(); };
  c.LotsBox.OnCommit = [this] { LotsCommit(); };
  watch_timer_.OnTimer = [this] {
    if (!Session) return;
    Session->Watch();
    RecheckOwnLayout();
  };
  for (platform::HotKey* hotkey : c.HotKeys)
    hotkey->OnChange = [this] { ShowCommandsWithoutKey(); };
  WireTradingHandlers();
  WireExitHandlers();
  WireRiskHandlers();
}

void TForm1::FormCreate() {
  auto& c = controls_;
  journal_.Record(Said(kProgramStarted, {kNameAndVersion}, system_.ExecutableFolder()));
  settings_report_ = ReadSettingsFile(SettingsPath(), c, *window_, system_);
  ReportSettings();
  LoadLayouts();
  state_.QuikFolder = c.QuikFolder.Text();
  state_.Account = c.Account.Text();
  platform::ClaimOutcome claim = ClaimTerminalAccount(system_, state_.QuikFolder, state_.Account);
  if (!claim.claim) {
    // Nothing of the terminal is touched: the other copy trades it.
    start_refusal_ = AccountTakenMessage(claim.holder_note);
    journal_.Record({JournalKind::kNotice, start_refusal_, state_.QuikFolder});
    return;
  }
  account_claim_ = std::move(claim.claim);
  ConnectGateway();

  state_.QuotesFromBook = c.QuotesFromBook.Checked() ? 1 : 0;
  // The automatic exits always start switched off, whatever the settings said.
  c.TakeEnabled.SetChecked(false);
  c.StopEnabled.SetChecked(false);

  state_.ClassCode = kClassCode;
  state_.Instrument.Publish(ChosenInstrument());
  CreateRiskGuards();

  FindTerminal();
  // From now on a terminal that is not there yet, or goes, is looked for every second, and a
  // library that loses its link is connected again.
  watch_timer_.SetEnabled(true);
}

void TForm1::ConnectGateway() {
  Quik = std::make_unique<TQuik>(api_, backend_.CreateChildWindow(*window_), system_, &journal_);
  Quik->QuikPath = state_.QuikFolder;
  Quik->OnStatus = [this](TQuik&, std::int32_t aEvent, std::int32_t, const std::string&) {
    OnStatusChange(aEvent);
  };
  WireReplyHandlers();
  TerminalSession::Hooks hooks;
  hooks.refusal = [this](FoundTerminal& found) { return OwnLayoutRefusal(found); };
  hooks.mismatch = [this](const FoundTerminal& found) { return OwnLayoutMismatch(found); };
  hooks.found = [this](const FoundTerminal& found) { TerminalFound(found); };
  hooks.lost = [this] { TerminalLost(); };
  hooks.searched = [this] { ShowSearch(); };
  hooks.links = [this] { ShowLinks(); };
  Session = std::make_unique<TerminalSession>(system_, *window_, *Quik, state_, layouts_, journal_,
                                              api_.Complete(), std::move(hooks));
  Session->Open();
}

void TForm1::ShowLinks() {
  auto& c = controls_;
  const SessionStatus& status = Session->Status();
  if (status.library_link) {
    c.QuikFoundStatus.SetFontColor(platform::kBlack);
    c.QuikFoundStatus.SetCaption("Квик найден");
  } else {
    ShowQuikNotFound();
  }
  if (status.server_link) {
    c.QuikConnectedStatus.SetFontColor(platform::kBlack);
    c.QuikConnectedStatus.SetCaption("Квик подключен");
  } else {
    ShowQuikNotConnected();
  }
}

bool TForm1::FindTerminal() {
  return Session && Session->Find();
}

void TForm1::ShowSearch() {
  auto& c = controls_;
  const SessionStatus& status = Session->Status();
  const bool started = c.StartStopButton.Caption() == kStop;
  switch (status.search) {
    case SessionStatus::Search::kReady:
      return;
    case SessionStatus::Search::kLayoutRefused:
      window_->SetCaption("<>");
      ShowRedLines(kLayoutRefused, status.layout_refusal);
      break;
    case SessionStatus::Search::kNotRunning:
    case SessionStatus::Search::kElsewhere:
      // Looked for every second: a press's reason on the same lines stays until the next press.
      if (journal_view_.ShowsRefusal()) break;
      // Both lines say the same thing: a terminal from another folder is not "not running".
      ShowRedLines(status.search == SessionStatus::Search::kElsewhere ? kQuikElsewhere
                   : status.lost                                      ? kQuikLost
                                                                      : kQuikNotRunning);
      break;
    case SessionStatus::Search::kVersionMismatch:
      window_->SetCaption("<>");
      // A build the program has no layout for may be the file's that was not taken.
      if (ShowLayoutFileProblem()) break;
      // A build Velkor has no layout for is found by the layout finder; a known build whose
      // memory says another version is another copy of the terminal.
      ShowRedLines(status.version.major != 0 && layouts_.For(status.version).layout == nullptr
                       ? kNoLayout
                       : kVersionMismatch);
      break;
  }
  // A started program keeps its stop button: its keys are registered until it is pressed.
  if (!started) c.StartStopButton.SetEnabled(false);
}

void TForm1::TerminalFound(const FoundTerminal& found) {
  auto& c = controls_;
  window_->SetCaption(BuildCaption(found.version));
  state_.BaseCaption = window_->Caption();
  if (c.Timer1.Enabled()) Timer1Timer();

  Instrument instrument = *state_.Instrument.Snapshot();
  LookUpInstrument(instrument, found.terminal.get());
  state_.Instrument.Publish(instrument);
  // Whatever was shown came from another terminal, or from none.
  BlankQuotes();
  // The boxes were filled while the scale was still unknown; show them in the contract's scale
  // now, or a distance of 0,05 would read as 5.
  for (platform::UpDown* updown : c.PriceUpDowns)
    PriceBoxChange(*updown);

  c.StartStopButton.SetEnabled(true);
  c.MessageLine1.SetCaption("");
  c.MessageLine2.SetCaption("");
  ShowLibraryProblem();
  if (c.MessageLine1.Caption().empty()) ShowLayoutFileProblem();
  if (!Taketread) {
    CreateTaketread();
    // Sides switched on before there was an engine are switched on in it now.
    if (c.TakeEnabled.Checked()) CheckBox1Click();
    if (c.StopEnabled.Checked()) CheckBox2Click();
  }
}

void TForm1::TerminalLost() {
  auto& c = controls_;
  BlankQuotes();
  // Whatever the red lines said before is older than the loss: every refusal recorded so far
  // is taken first, and the loss goes over it.
  journal_view_.Pull();
  journal_view_.ClearRefusal();
  ShowRedLines(kQuikLost);
  if (c.StartStopButton.Caption() != kStop) c.StartStopButton.SetEnabled(false);
}

void TForm1::BlankQuotes() {
  auto& c = controls_;
  c.OfferQuote.SetCaption(kNoQuote);
  c.BidQuote.SetCaption(kNoQuote);
  c.PositionText.SetCaption("");
  c.AveragePriceText.SetCaption("");
}

void TForm1::ShowLibraryProblem() {
  const std::string folder = system_.ExecutableFolder();
  switch (api_.problem) {
    case Trans2QuikProblem::kNone:
      return;
    case Trans2QuikProblem::kMissing:
      return ShowRedLines(kDllMissing, folder);
    case Trans2QuikProblem::kNotLoadable:
      return ShowRedLines(kDllNotLoadable, folder);
    case Trans2QuikProblem::kIncomplete:
      return ShowRedLines(kDllIncomplete, folder);
  }
}

void TForm1::ShowRedLines(const WindowMessage& message, std::string_view detail) {
  auto& c = controls_;
  c.MessageLine1.SetCaption(FirstLine(message));
  c.MessageLine2.SetCaption(SecondLine(message, detail));
}

std::string TForm1::PressBlocker(bool terminal_readable, const std::string& lacked) const {
  if (!lacked.empty()) return RefusalText(kPressLacksTable, lacked);
  if (!terminal_readable) return RefusalText(kPressQuikUnread);
  switch (api_.problem) {
    case Trans2QuikProblem::kNone:
      break;
    case Trans2QuikProblem::kMissing:
      return RefusalText(kPressDllMissing);
    case Trans2QuikProblem::kNotLoadable:
    case Trans2QuikProblem::kIncomplete:
      return RefusalText(kPressDllBroken);
  }
  if (!Session || !Session->Status().library_link) return RefusalText(kPressNoLink);
  return {};
}

void TForm1::LookUpInstrument(Instrument& instrument, const Terminal* terminal) {
  auto& c = controls_;
  c.Lots.SetMax(instrument.MaxLots);
  // The lots box never shows more than the contract's largest order.
  if (c.Lots.Position() > instrument.MaxLots && instrument.MaxLots >= c.Lots.Min()) {
    c.Lots.SetPosition(instrument.MaxLots);
  }
  if (terminal == nullptr) {
    instrument.TerminalGeneration = 0;
    return;
  }
  const Reading reading(*terminal);
  LookUpContract(reading, terminal->Generation(), state_.ClassCode, instrument);
  for (platform::UpDown* updown : c.PriceUpDowns)
    updown->SetIncrement(instrument.PriceStep);
  // The part of the position the terminal's trades do not explain, in wrapping 32-bit
  // arithmetic, as the engine adds the trades back on top of it.
  const auto held = static_cast<std::uint32_t>(reading.Position(instrument, state_.Account));
  const auto traded = static_cast<std::uint32_t>(reading.TradeSum(instrument, 0));
  instrument.PositionBase = static_cast<std::int32_t>(held - traded);
}

void TForm1::FormDestroy() {
  // A copy that did not start leaves the settings to the one that runs.
  if (start_refusal_.empty()) SaveSettings();
  StopPoller();
  journal_.Record(Said(kProgramClosed));
}

std::optional<std::string> TForm1::SaveSettings() {
  if (settings_backup_due_) {
    // The trader's file is not overwritten before it is kept.
    if (const auto error = KeepSettingsBackup(SettingsPath())) {
      system_.ShowError(BoxLine(kSettingsNotWritten, {*error}));
      return error;
    }
    settings_backup_due_ = false;
    journal_.Record(Said(kSettingsBackupKept, {}, SettingsPath() + kSettingsBackupSuffix));
  }
  // A loss limit half typed is written as it counts.
  for (RiskRow& row : controls_.RiskRows)
    DailyLossCommit(row);
  const auto error = WriteSettingsFile(SettingsPath(), controls_, *window_, system_);
  if (error) system_.ShowError(*error);
  return error;
}

void TForm1::ShowSaveOutcome(const std::string& error) {
  // On the red lines, as every outcome of a press is: the trader sees the button did something.
  if (error.empty()) {
    ShowRedLines(kSettingsSaved, SettingsPath());
  } else {
    ShowRedLines(kSettingsNotSaved, error);
  }
  journal_.Record(
      {JournalKind::kNotice,
       error.empty() ? FirstLine(kSettingsSaved) : PressWords(kSettingsNotSaved, {}, {error}),
       SettingsPath()});
  journal_view_.Pull();
}

void TForm1::ReportSettings() {
  const SettingsReport& report = settings_report_;
  settings_backup_due_ = report.NeedsBackup();
  if (!report.found) {
    journal_.Record(Said(kNoSettingsFile, {}, SettingsPath()));
  }
  for (const SettingsProblem& problem : report.problems)
    journal_.Record({JournalKind::kNotice, ProblemText(problem), ""});
  if (const std::string none = CommandsWithoutKey(); !none.empty())
    journal_.Record({JournalKind::kNotice, BoxLine(kCommandsWithoutKey, {none}), ""});
  ShowCommandsWithoutKey();
  if (!report.problems.empty()) window_->Post(WM_SETTINGSREPORT);
}

std::string TForm1::CommandsWithoutKey() const {
  std::string names;
  for (std::size_t i = 0; i < std::size(controls_.HotKeys); ++i) {
    if (controls_.HotKeys[i]->Code() != 0) continue;
    names += std::string(names.empty() ? "" : ", ") + "«" + kCommandNames[i] + "»";
  }
  return names;
}

void TForm1::ShowSettingsMessage() {
  std::vector<std::string> problems;
  for (const SettingsProblem& problem : settings_report_.problems)
    problems.push_back(ProblemText(problem));
  system_.ShowMessage(SettingsReportBox(problems, CommandsWithoutKey()));
}

void TForm1::ShowCommandsWithoutKey() {
  for (std::size_t i = 0; i < std::size(controls_.HotKeys); ++i) {
    const platform::Color color =
        controls_.HotKeys[i]->Code() == 0 ? platform::kRed200 : platform::kBlack;
    for (platform::Label* caption : controls_.HotKeyCaptions[i]) {
      if (caption && caption->GetFont().color != color) caption->SetFontColor(color);
    }
  }
}

void TForm1::ShowQuikNotFound() {
  // The start button, the keys and the caption timer stay as they are: a started program stays
  // started, and its presses say why they send nothing until the link is back.
  auto& c = controls_;
  c.QuikFoundStatus.SetFontColor(platform::kRed200);
  switch (api_.problem) {
    case Trans2QuikProblem::kNone:
      c.QuikFoundStatus.SetCaption(std::string(kQuikNotFound.first));
      break;
    case Trans2QuikProblem::kMissing:
      c.QuikFoundStatus.SetCaption("Нет TRANS2QUIK.DLL");
      break;
    case Trans2QuikProblem::kNotLoadable:
    case Trans2QuikProblem::kIncomplete:
      c.QuikFoundStatus.SetCaption("TRANS2QUIK.DLL не загружена");
      break;
  }
}

void TForm1::ShowQuikNotConnected() {
  controls_.QuikConnectedStatus.SetFontColor(platform::kRed200);
  controls_.QuikConnectedStatus.SetCaption(std::string(kQuikNotConnected.first));
}

void TForm1::OnStatusChange(std::int32_t aEvent) {
  // A link that returns turns its label back from red.
  if (Session) Session->OnLinkEvent(aEvent);
}

void TForm1::UpdateCaption1() {
  auto& c = controls_;
  c.BidQuote.SetCaption(PriceText(state_.ShownBid));
  c.OfferQuote.SetCaption(PriceText(state_.ShownOffer));
  // What the terminal's layout cannot read is not shown as a flat position.
  const auto terminal = state_.QuikTerminal.Snapshot();
  const bool positions =
      !terminal || terminal->Has(TerminalTable::kPositions) || terminal->Layout() == nullptr;
  const bool trades =
      !terminal || terminal->Has(TerminalTable::kTrades) || terminal->Layout() == nullptr;
  c.PositionText.SetCaption(positions ? std::to_string(state_.ShownPosition) : "");
  c.AveragePriceText.SetCaption(positions && trades ? PriceText(state_.ShownAvgPrice) : "");
  ShowExits();
}

void TForm1::Button1Click() {
  auto& c = controls_;
  if (c.StartStopButton.Caption() == kStart) {
    c.StartStopButton.SetCaption(kStop);
    c.Timer1.SetEnabled(true);
    StartPoller();
    RegisterHotkeys();
  } else {
    c.StartStopButton.SetCaption(kStart);
    UnregisterHotkeys();
  }
}

void TForm1::Button3Click() {
  ShowSaveOutcome(SaveSettings().value_or(""));
}

void TForm1::Button4Click() {
  const auto chosen = system_.ChooseFile();
  if (!chosen) return;
  const auto cut = chosen->find_last_of("\\/");
  controls_.QuikFolder.SetText(cut == std::string::npos ? std::string() : chosen->substr(0, cut));
}

void TForm1::Timer1Timer() {
  window_->SetCaption(state_.BaseCaption + ExitsCaption());
  ShowExits();
}

void TForm1::QuotesSourceClick() {
  state_.QuotesFromBook = controls_.QuotesFromBook.Checked() ? 1 : 0;
}

void TForm1::PriceBoxChange(platform::UpDown& updown) {
  updown.Associate().SetText(PriceText(updown.Position()));
}

void TForm1::PriceBoxTyped(platform::UpDown& updown) {
  // A typed price counts at once, as the nearest whole number of scaled units within the range;
  // the box keeps what is being typed. Text that is not a price (yet) changes nothing. A
  // distance taken this way reaches whoever follows the up-down, as an arrow click's would.
  const std::int32_t scale = state_.Instrument.Snapshot()->PriceScale;
  const auto price = ParseNumber(updown.Associate().Text(), DecimalSeparator());
  if (!price) return;
  const double units = std::nearbyint(*price * (scale == 0 ? 1 : scale));
  if (!std::isfinite(units) || std::fabs(units) >= 1e9) return;
  const int position = static_cast<int>(std::clamp<double>(units, updown.Min(), updown.Max()));
  if (position == updown.Position()) return;
  updown.TakeTypedPosition(position);
  if (updown.OnClick) updown.OnClick();
}

void TForm1::PriceBoxCommit(platform::UpDown& updown) {
  // What was typed has counted already; the box now shows it as the distance it became (or
  // the distance it kept, for text that is not a price).
  PriceBoxChange(updown);
}

void TForm1::LotsTyped() {
  // Typed lots count at once, held to the range, when they read as a whole number.
  auto& c = controls_;
  const auto lots = ParseNumber(c.LotsBox.Text(), DecimalSeparator());
  if (!lots || !std::isfinite(*lots) || std::fabs(*lots) >= 1e9 || *lots != std::floor(*lots)) {
    return;
  }
  c.Lots.TakeTypedPosition(static_cast<int>(std::clamp<double>(*lots, c.Lots.Min(), c.Lots.Max())));
}

void TForm1::LotsCommit() {
  auto& c = controls_;
  c.LotsBox.SetText(std::to_string(c.Lots.Position()));
}

}  // namespace velkor
