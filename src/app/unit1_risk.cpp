// The main window's part of the trader's limits: the "Риск" tab, the day's result and the lock
// on the first tab, the kill switch's button and the lock's lifting, and the kill switch and the
// day's watch themselves.

#include <algorithm>
#include <cmath>

#include "app/box_messages.h"
#include "app/contract_lookup.h"
#include "app/hotkey_names.h"
#include "app/instrument_table.h"
#include "app/settings_fields.h"
#include "app/unit1.h"
#include "app/window_messages.h"
#include "core/number_text.h"
#include "gateway/quik.h"
#include "trading/day_lock_messages.h"
#include "trading/day_watch.h"
#include "trading/journal_said.h"
#include "trading/kill_switch.h"
#include "trading/take_tread.h"

namespace velkor {

// Turns the "Риск" tab into published limits, runs the guards that enforce them and shows the
// day's state. Changes to the controls end in PublishRiskLimits, which builds a complete new
// snapshot, publishes it and redraws through ShowRisk. The kill switch and the day's watch answer
// by posting window messages, whose handlers then update the controls. CreateRiskGuards loads the
// day lock and publishes the limits before it creates either guard. The calendar day computed here
// is what the lock is loaded and lifted under.
int TForm1::Today() const {
  const platform::CalendarDate date = system_.LocalDate();
  return TradingDay(date.year, date.month, date.day);
}

void TForm1::WireRiskHandlers() {
  auto& c = controls_;
  for (platform::UpDown* updown : c.RiskUpDowns) {
    updown->OnClick = [this] { PublishRiskLimits(); };
    updown->Associate().OnType = [this, updown] { RiskBoxTyped(*updown); };
    updown->Associate().OnCommit = [this, updown] { RiskBoxCommit(*updown); };
  }
  for (RiskRow& row : c.RiskRows) {
    row.DailyLoss.OnType = [this] { DailyLossTyped(); };
    row.DailyLoss.OnCommit = [this, &row] { DailyLossCommit(row); };
  }
  // The automatic close takes the close hotkey's offset.
  c.CloseOffset.OnClick = [this] { PublishRiskLimits(); };
  c.ButtonKill.OnClick = [this] { KillClick(); };
  c.ButtonUnlock.OnClick = [this] { UnlockClick(); };
  c.HotKeyKill.OnChange = [this] { RegisterKillKey(); };
  window_->SetHandler(WM_RISKVIEW, [this](std::uintptr_t, std::intptr_t) { ShowRisk(); });
  window_->SetHandler(WM_EXITSOFF, [this](std::uintptr_t, std::intptr_t) { ExitsSwitchedOff(); });
  window_->SetHandler(WM_STORMSTOPPED, [this](std::uintptr_t index, std::intptr_t) {
    StormStopped(index == IndexOf(ExitKind::Stop) ? ExitKind::Stop : ExitKind::Take);
  });
}

namespace {

// The contracts of the instrument box, as the day's watch may watch them.
std::vector<Instrument> ListedContracts() {
  std::vector<Instrument> contracts;
  for (int item = 0; const auto choice = InstrumentForItem(item); ++item) {
    Instrument contract;
    contract.SecCode = choice->SecCode;
    contract.BaseContract = choice->BaseContract;
    contract.MaxLots = choice->MaxLots;
    contracts.push_back(std::move(contract));
  }
  return contracts;
}

}  // namespace

void TForm1::CreateRiskGuards() {
  day_lock_.Load(Today());
  if (const DayLockState lock = day_lock_.State(); lock.Locked()) {
    journal_.Record(Said(kLockedAtStart, {LockCauseText(lock)}));
  }
  PublishRiskLimits();
  const auto look_up = [this](const Instrument& listed, const Terminal& terminal) {
    Instrument found = listed;
    const Reading reading(terminal);
    LookUpContract(reading, terminal.Generation(), state_.ClassCode, found);
    return reading.Failed() || found.SecIndex < 0
               ? nullptr
               : std::make_shared<const Instrument>(std::move(found));
  };
  KillSwitch::Links kill{state_,
                         risk_limits_,
                         *Quik,
                         journal_,
                         own_orders_,
                         day_lock_,
                         system_,
                         [this] { return Today(); },
                         [this] { return LinkProblem(); },
                         look_up,
                         window_->Handle(),
                         DecimalSeparator()};
  KillThread = std::make_unique<KillSwitch>(
      kill, [this] { return backend_.CreateThreadWindow(); },
      [this] { window_->Post(WM_EXITSOFF); }, [this] { window_->Post(WM_RISKVIEW); });
  DayWatch::Links watch{state_,
                        risk_limits_,
                        day_lock_,
                        journal_,
                        *KillThread,
                        [this] { return Today(); },
                        ListedContracts(),
                        look_up,
                        [this] { return own_orders_.Generation(); }};
  DayThread = std::make_unique<DayWatch>(watch, [this] { window_->Post(WM_RISKVIEW); });
  // A close that had not finished when Velkor last ended goes on.
  const auto chosen = state_.Instrument.Snapshot();
  for (const auto& [code, kill_all] : day_lock_.State().closing) {
    for (const Instrument& listed : ListedContracts()) {
      if (listed.SecCode != code) continue;
      KillThread->TakeUp(
          code == chosen->SecCode ? chosen : std::make_shared<const Instrument>(listed),
          kill_all != 0);
    }
  }
  // The kill key works from the start, whatever the start button says.
  RegisterKillKey();
  ShowRisk();
}

void TForm1::RegisterKillKey() {
  if (!KillThread) return;
  const std::uint16_t code = controls_.HotKeyKill.Code();
  if (KillThread->RegisterKey(code)) return;
  ShowPressRefusal(PressWords(kKillKeyBusy, {}, {HotKeyName(code)}));
}

std::string TForm1::LinkProblem() {
  if (!Quik || !Quik->IsDllConnected()) return "нет связи с квиком";
  if (!Quik->IsQuikConnected()) return "нет связи с сервером";
  return {};
}

void TForm1::PublishRiskLimits() {
  const auto& c = controls_;
  const auto before = risk_limits_.Snapshot();
  RiskLimits limits;
  for (std::size_t i = 0; i < kRiskRows; ++i) {
    const RiskRow& row = c.RiskRows[i];
    ContractLimits contract{kRiskCodes[i], row.MaxPosition.Position(), 0};
    // A box that does not hold a number (yet) keeps the limit it had.
    if (const auto loss = DailyLossOf(row.DailyLoss)) {
      contract.daily_loss = *loss;
    } else if (before) {
      contract.daily_loss = before->For(kRiskCodes[i]).daily_loss;
    }
    limits.contracts.push_back(std::move(contract));
  }
  limits.per_second = c.UpDownPerSecond.Position();
  limits.per_minute = c.UpDownPerMinute.Position();
  limits.storm = c.UpDownStorm.Position();
  limits.close_offset = c.CloseOffset.Position();
  order_rate_.SetLimits(limits.per_second, limits.per_minute);
  if (Taketread) Taketread->SetStormLimit(limits.storm);
  risk_limits_.Publish(std::make_shared<const RiskLimits>(std::move(limits)));
  ShowRisk();
}

void TForm1::RiskBoxTyped(platform::UpDown& updown) {
  // A whole number typed counts at once, held to the range; other text changes nothing.
  const auto value = ParseNumber(updown.Associate().Text(), DecimalSeparator());
  // Rejects infinities, NaN, fractions and huge values before the conversion to int. With a range
  // of 1 to 100, typing 7.5 changes nothing, while 250 is clamped to 100.
  if (!value || !std::isfinite(*value) || std::fabs(*value) >= 1e9 || *value != std::floor(*value))
    return;
  updown.TakeTypedPosition(
      static_cast<int>(std::clamp<double>(*value, updown.Min(), updown.Max())));
  PublishRiskLimits();
}

// Puts the accepted position back into the box when editing ends, so leftover text such as "abc"
// gives way to the number in force.
void TForm1::RiskBoxCommit(platform::UpDown& updown) {
  updown.Associate().SetText(std::to_string(updown.Position()));
}

void TForm1::DailyLossTyped() {
  PublishRiskLimits();
}

void TForm1::DailyLossCommit(RiskRow& row) {
  const auto limits = risk_limits_.Snapshot();
  // The index comes from the row's address, so row must be an element of controls_.RiskRows; a
  // copy would give a meaningless index.
  const std::size_t index = static_cast<std::size_t>(&row - controls_.RiskRows.data());
  row.DailyLoss.SetText(std::to_string(limits ? limits->For(kRiskCodes[index]).daily_loss : 0));
}

void TForm1::ShowRisk() {
  auto& c = controls_;
  const DayView view = DayThread ? DayThread->View() : DayView{};
  const DayLockState lock = day_lock_.State();
  const auto limits = risk_limits_.Snapshot();
  const std::string sec_code = state_.Instrument.Snapshot()->SecCode;
  const std::int32_t max_position = limits ? limits->For(sec_code).max_position : 0;
  c.LabelPositionLimit.SetCaption(max_position > 0 ? "позиция до " + std::to_string(max_position)
                                                   : "");
  c.LabelRate.SetCaption(limits ? "заявок " + std::to_string(limits->per_second) + "/с, " +
                                      std::to_string(limits->per_minute) + "/мин"
                                : "");
  c.LabelLocked.SetCaption(lock.Locked() ? "ОТКРЫТИЕ ЗАКРЫТО" : "");
  c.LabelDay.SetCaption(view.result           ? "день: " + std::to_string(*view.result)
                        : view.loss_limit > 0 ? "день: " + view.unknown
                                              : "");
  std::string left;
  if (lock.cause == LockCause::kDailyLoss && lock.contract == view.sec_code) {
    left = "лимит убытка достигнут";
  } else if (view.result && view.loss_limit > 0) {
    left = "до лимита " + std::to_string(std::max<std::int64_t>(view.left, 0));
  }
  c.LabelLossLeft.SetCaption(left);
  c.ButtonUnlock.SetEnabled(lock.Locked());
  c.LabelLockCause.SetCaption(lock.Locked() ? "Закрыто: " + LockCauseText(lock) : "Блокировки нет");
  ShowRiskRows(view);
  // The kill switch that has not finished says so in red until it has.
  journal_view_.SetStanding(KillThread ? KillThread->View().unfinished : std::string());
}

void TForm1::ShowRiskRows(const DayView& view) {
  for (std::size_t i = 0; i < kRiskRows; ++i) {
    std::string text;
    if (const ContractDay* day = view.Of(kRiskCodes[i])) {
      if (!day->result) {
        text = day->unknown;
      } else {
        text = std::to_string(*day->result);
        if (day->reached) {
          text += ", лимит достигнут";
        } else if (day->loss_limit > 0) {
          text += ", до лимита " + std::to_string(day->left);
        }
      }
    }
    platform::Label& label = controls_.RiskRows[i].Day;
    if (label.Caption() != text) label.SetCaption(text);
  }
}

void TForm1::KillClick() {
  if (KillThread) KillThread->Trip();
}

void TForm1::UnlockClick() {
  const DayLockState lock = day_lock_.State();
  if (!lock.Locked()) return;
  const DayView view = DayThread ? DayThread->View() : DayView{};
  // Every contract past its loss limit counts it again from its result now; the one whose loss
  // locked does so even while its result cannot be read, from the result it locked at.
  std::vector<std::pair<std::string, std::int64_t>> rebased;
  for (const ContractDay& day : view.contracts) {
    if (day.result && (day.reached || day.sec_code == lock.contract))
      rebased.emplace_back(day.sec_code, *day.result);
  }
  if (lock.cause == LockCause::kDailyLoss &&
      std::none_of(rebased.begin(), rebased.end(),
                   [&](const auto& r) { return r.first == lock.contract; })) {
    rebased.emplace_back(lock.contract, lock.result);
  }
  std::string codes;
  for (const auto& [code, result] : rebased)
    codes += (codes.empty() ? "" : ", ") + code;
  if (!system_.Confirm(
          UnlockQuestion(LockCauseText(lock), codes, KillThread && KillThread->View().active)))
    return;
  day_lock_.Unlock(Today(), rebased);
  if (KillThread) KillThread->Lift();
  JournalEvent unlocked = Said(kUnlockedByTrader);
  for (const auto& [code, result] : rebased)
    unlocked.words += Filled(kLimitCountsFrom, {code, std::to_string(result)});
  journal_.Record(std::move(unlocked));
  if (const std::string problem = day_lock_.WriteProblem(); !problem.empty())
    journal_.Record(Said(kLockNotWritten, {problem}));
  ShowRisk();
}

void TForm1::ExitsSwitchedOff() {
  controls_.TakeEnabled.SetChecked(false);
  controls_.StopEnabled.SetChecked(false);
  ShowRisk();
}

void TForm1::StormStopped(ExitKind kind) {
  (kind == ExitKind::Stop ? controls_.StopEnabled : controls_.TakeEnabled).SetChecked(false);
}

void TForm1::SendDueCancel(const OwnOrders::Cancel& cancel) {
  const Transaction cancel_order = KillOrderText(cancel.values, kGuardCancelTransId, cancel.number);
  if (cancel_order.Empty() || !Quik) return;
  const std::uint64_t key = own_orders_.Sending(
      {kGuardCancelTransId, cancel.values, Side::Buy, 0, false, false, cancel.number});
  if (Quik->SendTransaction(cancel_order) != 0) own_orders_.NotSent(key);
}

}  // namespace velkor
