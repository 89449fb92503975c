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
  const auto choice = InstrumentForItem(c.ComboBox1.ItemIndex());
  return {c.UpDown1.Min(), choice ? choice->MaxLots : c.UpDown1.Max()};
}

template <platform::UpDown MainControls::*updown>
constexpr SettingField UpDownField(int line, const char* name) {
  SettingField f;
  f.line = line;
  f.kind = SettingKind::kInteger;
  f.name = name;
  f.get = [](const MainControls& c, const Window&) -> std::int32_t {
    return (c.*updown).Position();
  };
  f.set = [](MainControls& c, Window&, std::int32_t v) { (c.*updown).SetPosition(v); };
  f.range = [](const MainControls& c) { return RangeOf(c.*updown); };
  return f;
}

template <int index>
constexpr SettingField HotKeyField(int line) {
  SettingField f;
  f.line = line;
  f.kind = SettingKind::kHotKey;
  f.name = kCommandNames[index];
  f.get = [](const MainControls& c, const Window&) -> std::int32_t {
    return c.HotKeys[index]->Code();
  };
  f.set = [](MainControls& c, Window&, std::int32_t v) {
    c.HotKeys[index]->SetCode(static_cast<std::uint16_t>(v));
  };
  return f;
}

template <platform::CheckBox MainControls::*box>
constexpr SettingField CheckField(int line, const char* name) {
  SettingField f;
  f.line = line;
  f.kind = SettingKind::kFlag;
  f.name = name;
  f.get = [](const MainControls& c, const Window&) -> std::int32_t { return (c.*box).Checked(); };
  f.set = [](MainControls& c, Window&, std::int32_t v) { (c.*box).SetChecked(v != 0); };
  return f;
}

constexpr SettingField TextField(int line, const char* name, platform::Edit MainControls::*box) {
  SettingField f;
  f.line = line;
  f.kind = SettingKind::kText;
  f.name = name;
  f.box = box;
  return f;
}

SettingField Instrument() {
  SettingField f;
  f.line = 8;
  f.kind = SettingKind::kChoice;
  f.name = "инструмент";
  f.get = [](const MainControls& c, const Window&) -> std::int32_t {
    return c.ComboBox1.ItemIndex();
  };
  f.set = [](MainControls& c, Window&, std::int32_t v) { c.ComboBox1.SetItemIndex(v); };
  f.range = [](const MainControls& c) {
    return SettingRange{-1, static_cast<std::int32_t>(c.ComboBox1.Items().size()) - 1};
  };
  return f;
}

SettingField Lots() {
  SettingField f = UpDownField<&MainControls::UpDown1>(3, "лот");
  f.range = LotsRange;
  return f;
}

SettingField QuotesFromBook() {
  SettingField f;
  f.line = 17;
  f.kind = SettingKind::kFlag;
  f.name = "котировки из стакана";
  f.get = [](const MainControls& c, const Window&) -> std::int32_t {
    return c.RadioButton1.Checked();
  };
  f.set = [](MainControls& c, Window&, std::int32_t v) {
    (v != 0 ? c.RadioButton1 : c.RadioButton2).SetChecked(true);
  };
  return f;
}

SettingField WindowTop() {
  SettingField f;
  f.line = 19;
  f.kind = SettingKind::kInteger;
  f.name = "окно, сверху";
  f.get = [](const MainControls&, const Window& w) -> std::int32_t { return w.Top(); };
  f.set = [](MainControls&, Window& w, std::int32_t v) { w.SetPosition(w.Left(), v); };
  f.range = [](const MainControls&) { return kScreenRange; };
  return f;
}

SettingField WindowLeft() {
  SettingField f;
  f.line = 20;
  f.kind = SettingKind::kInteger;
  f.name = "окно, слева";
  f.get = [](const MainControls&, const Window& w) -> std::int32_t { return w.Left(); };
  f.set = [](MainControls&, Window& w, std::int32_t v) { w.SetPosition(v, w.Top()); };
  f.range = [](const MainControls&) { return kScreenRange; };
  return f;
}

}  // namespace

bool IsHotKeyCode(std::int64_t code) {
  constexpr std::int64_t kModifiers =
      platform::kHotKeyShift | platform::kHotKeyCtrl | platform::kHotKeyAlt;
  if (code < 0 || code > 0xFFFF) return false;
  if ((code & ~(kModifiers | 0xFF)) != 0) return false;
  return code == 0 || (code & 0xFF) != 0;
}

const std::array<SettingField, kSettingFieldCount>& SettingFields() {
  static const std::array<SettingField, kSettingFieldCount> kFields = {
      TextField(1, "путь к Квику", &MainControls::LabeledEdit1),
      TextField(2, "торговый счет", &MainControls::LabeledEdit2),
      Instrument(),
      Lots(),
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
      WindowTop(),
      WindowLeft(),
      CheckField<&MainControls::CheckBox2>(21, "стоп включён"),
      UpDownField<&MainControls::UpDown2>(22, "тэйк, пунктов"),
      UpDownField<&MainControls::UpDown3>(23, "стоп, активация"),
      UpDownField<&MainControls::UpDown4>(24, "пунктов стопа"),
      HotKeyField<8>(25),
      HotKeyField<9>(26),
  };
  return kFields;
}

}  // namespace velkor
