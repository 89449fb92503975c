/*
 * Builds the table that ties each line of the settings file to a control of the main window. Small
 * helpers make the rows by kind of control, and SettingFields puts them together once and hands
 * out the same array on later calls. A row holds plain function pointers, which carry no state, so
 * the control a row works on is a template argument or fixed in its code. Ranges are asked for at
 * the moment of use, because that of the lots depends on the contract chosen by then. DailyLossOf
 * and IsHotKeyCode are the checks of values that have a form of their own.
 */
#include "app/settings_fields.h"

#include "app/instrument_table.h"
#include "platform/hotkey_flags.h"

namespace velkor {
namespace {

using platform::Window;

// Where a window can be: the coordinates Windows keeps in 16 bits.
constexpr SettingRange kScreenRange{-32768, 32767};

SettingRange RangeOf(const platform::UpDown& updown) {
  return {updown.Min(), updown.Max()};
}

// The lots go up to the chosen contract's largest order, or the box's own maximum when no
// contract is chosen.
SettingRange LotsRange(const MainControls& c) {
  // A contract whose MaxLots is 50 makes a file's 80 lots come out as 50, provided the instrument
  // was set first.
  const auto choice = InstrumentForItem(c.ComboBox1.ItemIndex());
  return {c.UpDown1.Min(), choice ? choice->MaxLots : c.UpDown1.Max()};
}

using Get = std::int32_t (*)(const MainControls&, const Window&);
using Set = void (*)(MainControls&, Window&, std::int32_t);
using Range = SettingRange (*)(const MainControls&);

// A row may go without a range only if it is a flag, a hot key or a text: reading an integer or a
// choice calls the range with no test for null.
SettingField Field(int line, SettingKind kind, const char* name, Get get, Set set,
                   Range range = nullptr) {
  SettingField f;
  f.line = line;
  f.kind = kind;
  f.name = name;
  f.get = get;
  f.set = set;
  f.range = range;
  return f;
}

// The control is a template argument because a lambda that captured it would not convert to the
// plain pointers Get, Set and Range.
template <platform::UpDown MainControls::*updown>
SettingField UpDownField(int line, const char* name, Range range = nullptr) {
  // The lots alone pass a range of their own; the other up-downs are held to the limits the
  // control has when asked.
  return Field(
      line, SettingKind::kInteger, name,
      [](const MainControls& c, const Window&) -> std::int32_t { return (c.*updown).Position(); },
      [](MainControls& c, Window&, std::int32_t v) { (c.*updown).SetPosition(v); },
      range ? range : [](const MainControls& c) { return RangeOf(c.*updown); });
}

template <int index>
SettingField HotKeyField(int line) {
  return Field(
      line, SettingKind::kHotKey, kCommandNames[index],
      [](const MainControls& c, const Window&) -> std::int32_t { return c.HotKeys[index]->Code(); },
      [](MainControls& c, Window&, std::int32_t v) {
        // The cast loses nothing as long as the code has passed IsHotKeyCode, which lets through
        // no more than 16 bits.
        c.HotKeys[index]->SetCode(static_cast<std::uint16_t>(v));
      });
}

template <platform::CheckBox MainControls::*box>
SettingField CheckField(int line, const char* name) {
  return Field(
      line, SettingKind::kFlag, name,
      [](const MainControls& c, const Window&) -> std::int32_t { return (c.*box).Checked(); },
      [](MainControls& c, Window&, std::int32_t v) { (c.*box).SetChecked(v != 0); });
}

// Text rows have neither get nor set, so a caller must look at the kind before it calls either.
SettingField TextField(int line, const char* name, platform::Edit MainControls::*box) {
  SettingField f = Field(line, SettingKind::kText, name, nullptr, nullptr);
  f.box = box;
  return f;
}

SettingField Instrument() {
  return Field(
      8, SettingKind::kChoice, "инструмент",
      [](const MainControls& c, const Window&) -> std::int32_t { return c.ComboBox1.ItemIndex(); },
      [](MainControls& c, Window&, std::int32_t v) { c.ComboBox1.SetItemIndex(v); },
      [](const MainControls& c) {
        // Item -1 stands for no choice and is in the range: three items give -1 to 2, an empty
        // list -1 to -1. The cast comes before the subtraction, so an empty list does not wrap
        // round in unsigned numbers.
        return SettingRange{-1, static_cast<std::int32_t>(c.ComboBox1.Items().size()) - 1};
      });
}

// FALSE is applied by checking the other button, as clearing this one would not choose its
// opposite.
SettingField QuotesFromBook() {
  return Field(
      17, SettingKind::kFlag, "котировки из стакана",
      [](const MainControls& c, const Window&) -> std::int32_t { return c.RadioButton1.Checked(); },
      [](MainControls& c, Window&, std::int32_t v) {
        (v != 0 ? c.RadioButton1 : c.RadioButton2).SetChecked(true);
      });
}

// The window's place: line 19 is its top, line 20 its left.
SettingField WindowPlace(int line, const char* name, Get get, Set set) {
  // In the table each setter passes the other coordinate as it now stands, so top and left can be
  // applied one after the other.
  return Field(line, SettingKind::kInteger, name, get, set,
               [](const MainControls&) { return kScreenRange; });
}

// The day's loss limits are too large for an up-down: their box holds the number itself.
constexpr SettingRange kLossRange{0, 999'999'999};

template <std::size_t row>
SettingField MaxPositionField() {
  // The row keeps a bare pointer to the name, so the string must live as long as the table: it is
  // static, one for each row number.
  static const std::string name = std::string("позиция до, ") + kRiskCodes[row];
  return Field(
      37 + static_cast<int>(row), SettingKind::kInteger, name.c_str(),
      [](const MainControls& c, const Window&) -> std::int32_t {
        return c.RiskRows[row].MaxPosition.Position();
      },
      [](MainControls& c, Window&, std::int32_t v) { c.RiskRows[row].MaxPosition.SetPosition(v); },
      [](const MainControls& c) { return RangeOf(c.RiskRows[row].MaxPosition); });
}

template <std::size_t row>
SettingField DailyLossField() {
  static const std::string name = std::string("убыток за день до, ") + kRiskCodes[row];
  return Field(
      42 + static_cast<int>(row), SettingKind::kInteger, name.c_str(),
      [](const MainControls& c, const Window&) -> std::int32_t {
        // Text that DailyLossOf does not accept, an empty box among it, reads as 0. The cast fits,
        // since nine digits stay below the 32-bit limit.
        return static_cast<std::int32_t>(DailyLossOf(c.RiskRows[row].DailyLoss).value_or(0));
      },
      [](MainControls& c, Window&, std::int32_t v) {
        // Within kLossRange the number has at most nine digits and no sign, so DailyLossOf reads
        // the same number back.
        c.RiskRows[row].DailyLoss.SetText(std::to_string(v));
      },
      [](const MainControls&) { return kLossRange; });
}

SettingField StopAtMarketField() {
  return Field(
      48, SettingKind::kFlag, "стоп по рынку",
      [](const MainControls& c, const Window&) -> std::int32_t {
        return c.RadioStopAtMarket.Checked();
      },
      [](MainControls& c, Window&, std::int32_t v) {
        (v != 0 ? c.RadioStopAtMarket : c.RadioStopLimit).SetChecked(true);
      });
}

// Has a helper of its own because its editor is not one of HotKeys and its name is not taken from
// kCommandNames.
SettingField KillKeyField() {
  return Field(
      33, SettingKind::kHotKey, "Закрыть всё",
      [](const MainControls& c, const Window&) -> std::int32_t { return c.HotKeyKill.Code(); },
      [](MainControls& c, Window&, std::int32_t v) {
        c.HotKeyKill.SetCode(static_cast<std::uint16_t>(v));
      });
}

}  // namespace

std::optional<std::int64_t> DailyLossOf(const platform::Edit& box) {
  const std::string& text = box.Text();
  // Nine digits at most keep the result within kLossRange, and the sum below cannot overflow.
  if (text.empty() || text.size() > 9) return std::nullopt;
  std::int64_t value = 0;
  for (const char c : text) {
    // Nothing is trimmed and no sign is taken: "042" gives 42, while "42 " and "-42" give nothing.
    if (c < '0' || c > '9') return std::nullopt;
    value = value * 10 + (c - '0');
  }
  return value;
}

bool IsHotKeyCode(std::int64_t code) {
  constexpr std::int64_t kModifiers =
      platform::kHotKeyShift | platform::kHotKeyCtrl | platform::kHotKeyAlt;
  // Tested on the 64-bit number, before a caller narrows it to 16 bits: 65601 would otherwise turn
  // into 65, a plain key.
  if (code < 0 || code > 0xFFFF) return false;
  if ((code & ~(kModifiers | 0xFF)) != 0) return false;
  return code == 0 || (code & 0xFF) != 0;
}

const std::array<SettingField, kSettingFieldCount>& SettingFields() {
  static const std::array<SettingField, kSettingFieldCount> kFields = {
      TextField(1, "путь к Квику", &MainControls::LabeledEdit1),
      TextField(2, "торговый счет", &MainControls::LabeledEdit2),
      Instrument(),
      UpDownField<&MainControls::UpDown1>(3, "лот", LotsRange),
      UpDownField<&MainControls::UpDown6>(4, "отступ «Поставить покупку/продажу»"),
      UpDownField<&MainControls::UpDown5>(5, "отступ «Купить/Продать»"),
      UpDownField<&MainControls::UpDown7>(6, "отступ «Закрыть позицию»"),
      UpDownField<&MainControls::UpDown8>(7, "отступ «Перевернуть позицию»"),
      HotKeyField<0>(9),
      HotKeyField<1>(10),
      HotKeyField<2>(11),
      HotKeyField<3>(12),
      HotKeyField<4>(13),
      HotKeyField<5>(14),
      HotKeyField<6>(15),
      HotKeyField<7>(16),
      QuotesFromBook(),
      CheckField<&MainControls::CheckBox1>(18, "тэйк включён"),
      WindowPlace(
          19, "окно, сверху",
          [](const MainControls&, const Window& w) -> std::int32_t { return w.Top(); },
          [](MainControls&, Window& w, std::int32_t v) { w.SetPosition(w.Left(), v); }),
      WindowPlace(
          20, "окно, слева",
          [](const MainControls&, const Window& w) -> std::int32_t { return w.Left(); },
          [](MainControls&, Window& w, std::int32_t v) { w.SetPosition(v, w.Top()); }),
      CheckField<&MainControls::CheckBox2>(21, "стоп включён"),
      UpDownField<&MainControls::UpDown2>(22, "тэйк, пунктов"),
      UpDownField<&MainControls::UpDown3>(23, "стоп, активация"),
      UpDownField<&MainControls::UpDown4>(24, "пунктов стопа"),
      HotKeyField<8>(25),
      HotKeyField<9>(26),
      UpDownField<&MainControls::UpDown9>(27, "безубыток через"),
      UpDownField<&MainControls::UpDown10>(28, "безубыток, + пунктов"),
      CheckField<&MainControls::CheckBox3>(29, "трейлинг включён"),
      UpDownField<&MainControls::UpDown11>(30, "трейлинг, пунктов"),
      UpDownField<&MainControls::UpDown12>(31, "трейлинг, шаг"),
      HotKeyField<10>(32),
      KillKeyField(),
      UpDownField<&MainControls::UpDownPerSecond>(34, "заявок с клавиш в секунду"),
      UpDownField<&MainControls::UpDownPerMinute>(35, "заявок с клавиш в минуту"),
      UpDownField<&MainControls::UpDownStorm>(36, "транзакций одного выхода в минуту"),
      MaxPositionField<0>(),
      MaxPositionField<1>(),
      MaxPositionField<2>(),
      MaxPositionField<3>(),
      MaxPositionField<4>(),
      DailyLossField<0>(),
      DailyLossField<1>(),
      DailyLossField<2>(),
      DailyLossField<3>(),
      DailyLossField<4>(),
      UpDownField<&MainControls::UpDownSlippage>(47, "проскальзывание стопа"),
      StopAtMarketField(),
  };
  return kFields;
}

}  // namespace velkor
