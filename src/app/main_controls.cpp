/*
 * Builds the main window's controls, sets their starting state and hands them to the window. Each
 * control is constructed with its parent, and those links form one tree under PageControl1: tabs,
 * then group boxes, then the controls inside them. The constructor also fills pointer tables that
 * reach the hot-key editors, their captions and the up-downs by index, and its own body already
 * loops over two of them. RegisterWith then walks the tree, so it needs only the root and the
 * timer, which stands outside the tree. No trading logic runs here.
 */
#include "app/main_controls.h"

#include <string>

#include "velkor_version.h"

namespace velkor {
namespace {

using platform::Rect;

// Sets size and colour only; every other field keeps the default of platform::Font. The colour may
// be left out, which gives black text.
platform::Font Points(int points, platform::Color color = platform::kBlack) {
  platform::Font font;
  font.points = points;
  font.color = color;
  return font;
}

// The third and fourth numbers of a Rect are width and height, not the right and bottom edges. An
// editor at left 184 therefore reaches to 249.
constexpr Rect HotKeyAt(int left, int top) {
  return Rect{left, top, 65, 19};
}
// The width of 41 is tied to where callers put the arrows: a box at left 96 ends at 137, which is
// the left passed to OffsetArrowsAt for the same pair. Change it and those calls must move too.
constexpr Rect OffsetBoxAt(int left, int top) {
  return Rect{left, top, 41, 21};
}
// As tall as the offset box, so that the two look like one field. The caller works out `left`
// itself as the box's left plus 41, for example 120 + 41 = 161.
constexpr Rect OffsetArrowsAt(int left, int top) {
  return Rect{left, top, 16, 21};
}

// The rows of the "Риск" tab, 24 pixels apart below their captions.
constexpr int RiskRowTop(std::size_t index) {
  // Index 0 gives 20 and index 4 gives 116, so the last 21-pixel box ends at 137, just above the
  // order-rate boxes at 144. A sixth row would start at 140 and run into them, so adding a
  // contract means moving everything below the rows.
  return 20 + 24 * static_cast<int>(index);
}

// Turns a zero-based index into a one-based control name: "EditMaxPosition" with index 0 becomes
// "EditMaxPosition1". This keeps the names of the five rows distinct.
std::string Numbered(const char* name, std::size_t index) {
  return name + std::to_string(index + 1);
}

}  // namespace

// `index` picks the contract, the height and the name suffix together, and it must be below
// kRiskRows because kRiskCodes is read without a check. The labels sit 4 pixels lower than the
// boxes to line up with the text in them. MaxPositionBox must stay declared before MaxPosition,
// which is bound to it on construction. The box's text "0" and the up-down's last argument 0 are
// the same default and should be changed together. DailyLoss has no up-down, so tables of up-downs
// don't reach it.
RiskRow::RiskRow(std::size_t index, platform::Control& tab)
    : Code(Numbered("LabelRiskCode", index), &tab, 8, RiskRowTop(index) + 4, kRiskCodes[index]),
      MaxPositionBox(Numbered("EditMaxPosition", index), &tab, Rect{84, RiskRowTop(index), 49, 21},
                     "0"),
      MaxPosition(Numbered("UpDownMaxPosition", index), &tab, Rect{133, RiskRowTop(index), 16, 21},
                  MaxPositionBox, 0, 10000, 1, 0),
      DailyLoss(Numbered("EditDailyLoss", index), &tab, Rect{176, RiskRowTop(index), 81, 21}, "0"),
      Day(Numbered("LabelRiskDay", index), &tab, 284, RiskRowTop(index) + 4, "") {}

// Members are built in the order the header declares them, whatever the order of this list. A
// parent must therefore be declared before its children, an edit before its up-down, and RiskRows
// before RiskUpDowns. Up-downs take minimum, maximum, step and default, and the default repeats
// the edit's text: UpDown2 runs 1 to 100 by 5 from 50, and Edit2 says "50". The tables and the
// reference members point into this very object, so it must not be copied or moved. HotKeyCaptions
// follows HotKeys by index, hence Label25 (HotKey6) before Label24 (HotKey8).
MainControls::MainControls()
    : PageControl1("PageControl1", nullptr, Rect{0, 0, kTabControlWidth, kTabControlHeight}),
      TabWork("TabSheet1", PageControl1, "Работа"),
      TabSettings("TabSheet2", PageControl1, "Настройки"),
      TabHotkeys("TabSheet3", PageControl1, "Настройка г.к."),
      TabAutoStop("TabSheet4", PageControl1, "Автостоп"),
      TabJournal("TabSheet5", PageControl1, "Журнал"),
      TabTrailing("TabSheet6", PageControl1, "Трейлинг"),
      TabRisk("TabSheet7", PageControl1, "Риск"),

      Label3("Label3", &TabWork, 0, 0, "Инструмент"),
      ComboBox1("ComboBox1", &TabWork, Rect{0, 16, 65, 21},
                {"RIZ1", "LKZ1", "GZZ1", "EDZ1", "SRZ1"}),
      Label4("Label4", &TabWork, 88, 0, "Лот"),
      Edit4("Edit4", &TabWork, Rect{80, 16, 33, 21}, "1"),
      UpDown1("UpDown1", &TabWork, Rect{113, 16, 16, 21}, Edit4, 1, 3, 1, 1),
      Label13("Label13", &TabWork, 144, 8, "Квик не найден"),
      Label14("Label14", &TabWork, 136, 32, "Квик не подключен"),
      Label1("Label1", &TabWork, 40, 56, "------"),
      Label5("Label5", &TabWork, 48, 128, ""),
      Label7("Label7", &TabWork, 168, 112, "средняя"),
      Label6("Label6", &TabWork, 160, 128, ""),
      Label2("Label2", &TabWork, 40, 148, "------"),
      Label15("Label15", &TabWork, 8, 204, ""),
      Label16("Label16", &TabWork, 8, 217, ""),
      Button1("Button1", &TabWork, Rect{16, 232, 75, 25}, "Запуск"),
      Button2("Button2", &TabWork, Rect{120, 232, 75, 25}, "Выход"),
      LabelPositionLimit("LabelPositionLimit", &TabWork, 216, 64, ""),
      LabelRate("LabelRate", &TabWork, 216, 80, ""),
      LabelLocked("LabelLocked", &TabWork, 216, 96, ""),
      LabelDay("LabelDay", &TabWork, 216, 168, ""),
      LabelLossLeft("LabelLossLeft", &TabWork, 216, 184, ""),
      ButtonKill("ButtonKill", &TabWork, Rect{240, 232, 105, 25}, "Закрыть всё"),
      LabelEntryPrice("LabelEntryPrice", &TabWork, 200, 296, ""),
      LabelExitRoom("LabelExitRoom", &TabWork, 8, 296, ""),
      LabelEntryPriceBox("LabelEntryPriceBox", &TabWork, 352, 216, "цена входа"),
      EditEntryPrice("EditEntryPrice", &TabWork, Rect{352, 234, 57, 21}, ""),
      ButtonEntryPrice("ButtonEntryPrice", &TabWork, Rect{412, 232, 33, 25}, "ОК"),
      PriceStrip1("PriceStrip1", &TabWork, Rect{344, 40, 92, 140}),
      LabelTakeExit("LabelTakeExit", &TabWork, 8, 264, ""),
      LabelStopExit("LabelStopExit", &TabWork, 8, 280, ""),

      LabeledEdit1("LabeledEdit1", &TabSettings, Rect{0, 16, 233, 21}, "C:\\Program Files\\QUIK\\"),
      Button4("Button4", &TabSettings, Rect{232, 16, 25, 25}, "..."),
      LabeledEdit2("LabeledEdit2", &TabSettings, Rect{0, 56, 121, 21}, "SPBFUT"),
      GroupBox1("GroupBox1", &TabSettings, Rect{8, 88, 137, 65}, "Котировки"),
      RadioButton1("RadioButton1", &GroupBox1, Rect{8, 16, 113, 17}, "Из стакана"),
      RadioButton2("RadioButton2", &GroupBox1, Rect{8, 40, 113, 17}, "Из таблицы"),
      Button3("Button3", &TabSettings, Rect{80, 224, 75, 25}, "Сохранить"),
      LabelVersion("LabelVersion", &TabSettings, 8, 200, kNameAndVersion),
      Button5("Button5", &TabSettings, Rect{160, 96, 113, 25}, "Найти раскладку"),

      Label17("Label17", &TabHotkeys, 0, 8, "Купить по оффер+отступ"),
      HotKey1("HotKey1", &TabHotkeys, HotKeyAt(8, 24), 0),
      Edit5("Edit5", &TabHotkeys, OffsetBoxAt(96, 24), "1"),
      UpDown5("UpDown5", &TabHotkeys, OffsetArrowsAt(137, 24), Edit5, 1, 500, 1, 1),
      Label18("Label18", &TabHotkeys, 144, 8, "Продать по бид-отступ"),
      HotKey2("HotKey2", &TabHotkeys, HotKeyAt(184, 24), 0),
      Label19("Label19", &TabHotkeys, 0, 56, "Поставить покупку"),
      Label20("Label20", &TabHotkeys, 8, 72, "бид+отступ"),
      HotKey3("HotKey3", &TabHotkeys, HotKeyAt(8, 88), 0),
      Label11("Label11", &TabHotkeys, 112, 56, "отступ"),
      Edit6("Edit6", &TabHotkeys, OffsetBoxAt(96, 88), "1"),
      UpDown6("UpDown6", &TabHotkeys, OffsetArrowsAt(137, 88), Edit6, -500, 500, 1, 1),
      Label21("Label21", &TabHotkeys, 158, 56, "Поставить продажу"),
      Label22("Label22", &TabHotkeys, 176, 72, "оффер-отступ"),
      HotKey4("HotKey4", &TabHotkeys, HotKeyAt(184, 88), 0),
      Label23("Label23", &TabHotkeys, 0, 128, "Снять все заявки "),
      HotKey5("HotKey5", &TabHotkeys, HotKeyAt(24, 144), 0),
      Label24("Label24", &TabHotkeys, 128, 128, "Снять последнюю"),
      HotKey8("HotKey8", &TabHotkeys, HotKeyAt(152, 144), 0),
      Label25("Label25", &TabHotkeys, 0, 168, "Закрыть текущую позицию по  лучшей  +- отступ"),
      HotKey6("HotKey6", &TabHotkeys, HotKeyAt(24, 184), 0),
      Edit7("Edit7", &TabHotkeys, OffsetBoxAt(120, 184), "1"),
      UpDown7("UpDown7", &TabHotkeys, OffsetArrowsAt(161, 184), Edit7, 1, 500, 1, 1),
      Label26("Label26", &TabHotkeys, 0, 208, "Перевернуть позицию по лучшей  +- отступ"),
      HotKey7("HotKey7", &TabHotkeys, HotKeyAt(24, 224), 0),
      Edit8("Edit8", &TabHotkeys, OffsetBoxAt(120, 224), "1"),
      UpDown8("UpDown8", &TabHotkeys, OffsetArrowsAt(161, 224), Edit8, 1, 500, 1, 1),

      GroupBox2("GroupBox2", &TabAutoStop, Rect{0, 8, 257, 113}, "Тэйк"),
      CheckBox1("CheckBox1", &GroupBox2, Rect{48, 0, 73, 17}, "Включить"),
      Label9("Label9", &GroupBox2, 8, 28, "пунктов"),
      Edit2("Edit2", &GroupBox2, Rect{56, 28, 41, 21}, "50"),
      UpDown2("UpDown2", &GroupBox2, Rect{97, 28, 16, 21}, Edit2, 1, 100, 5, 50),
      RadioButton3("RadioButton3", &GroupBox2, Rect{24, 64, 113, 17}, "Ставить сразу"),
      RadioButton4("RadioButton4", &GroupBox2, Rect{24, 88, 113, 17}, "При достижении"),
      Label28("Label28", &GroupBox2, 176, 24, "Вкл/Выкл"),
      HotKey9("HotKey9", &GroupBox2, Rect{168, 40, 73, 19}, 0),
      GroupBox3("GroupBox3", &TabAutoStop, Rect{0, 144, 257, 113}, "Стоп"),
      CheckBox2("CheckBox2", &GroupBox3, Rect{48, 0, 73, 17}, "Включить"),
      Label10("Label10", &GroupBox3, 12, 20, "активация"),
      Edit3("Edit3", &GroupBox3, Rect{72, 20, 57, 21}, "50"),
      UpDown3("UpDown3", &GroupBox3, Rect{129, 20, 15, 21}, Edit3, 1, 100, 5, 50),
      Label8("Label8", &GroupBox3, 8, 52, "пунктов стопа"),
      Edit1("Edit1", &GroupBox3, Rect{88, 52, 49, 21}, "50"),
      UpDown4("UpDown4", &GroupBox3, Rect{137, 52, 15, 21}, Edit1, 1, 200, 5, 50),
      Label29("Label29", &GroupBox3, 176, 24, "Вкл/Выкл"),
      HotKey10("HotKey10", &GroupBox3, Rect{168, 40, 73, 19}, 0),
      // Right of "Стоп", within the tab's 440 pixels.
      GroupBoxStopFill("GroupBoxStopFill", &TabAutoStop, Rect{264, 144, 165, 113}, "Исполнение"),
      RadioStopAtMarket("RadioStopAtMarket", &GroupBoxStopFill, Rect{8, 16, 150, 17},
                        "стоп по рынку"),
      RadioStopLimit("RadioStopLimit", &GroupBoxStopFill, Rect{8, 36, 150, 17},
                     "лимитный по цене стопа"),
      LabelSlippage("LabelSlippage", &GroupBoxStopFill, 8, 60, "проскальзывание стопа"),
      EditSlippage("EditSlippage", &GroupBoxStopFill, Rect{8, 78, 49, 21}, "50"),
      UpDownSlippage("UpDownSlippage", &GroupBoxStopFill, Rect{57, 78, 15, 21}, EditSlippage, 0,
                     500, 5, 50),

      GroupBox4("GroupBox4", &TabTrailing, Rect{0, 8, 257, 81}, "Безубыток"),
      Label30("Label30", &GroupBox4, 8, 24, "через"),
      Edit9("Edit9", &GroupBox4, Rect{72, 20, 49, 21}, "0"),
      UpDown9("UpDown9", &GroupBox4, Rect{121, 20, 15, 21}, Edit9, 0, 500, 5, 0),
      Label31("Label31", &GroupBox4, 8, 52, "+ пунктов"),
      Edit10("Edit10", &GroupBox4, Rect{72, 48, 49, 21}, "0"),
      UpDown10("UpDown10", &GroupBox4, Rect{121, 48, 15, 21}, Edit10, -200, 200, 5, 0),
      Label32("Label32", &GroupBox4, 152, 24, "0 — выключен"),
      GroupBox5("GroupBox5", &TabTrailing, Rect{0, 104, 257, 89}, "Трейлинг"),
      CheckBox3("CheckBox3", &GroupBox5, Rect{64, 0, 73, 17}, "Включить"),
      Label33("Label33", &GroupBox5, 8, 28, "пунктов"),
      Edit11("Edit11", &GroupBox5, Rect{72, 24, 49, 21}, "100"),
      UpDown11("UpDown11", &GroupBox5, Rect{121, 24, 15, 21}, Edit11, 1, 500, 5, 100),
      Label34("Label34", &GroupBox5, 8, 56, "шаг"),
      Edit12("Edit12", &GroupBox5, Rect{72, 52, 49, 21}, "10"),
      UpDown12("UpDown12", &GroupBox5, Rect{121, 52, 15, 21}, Edit12, 1, 500, 5, 10),
      Label35("Label35", &GroupBox5, 176, 24, "Вкл/Выкл"),
      HotKey11("HotKey11", &GroupBox5, Rect{168, 40, 73, 19}, 0),

      JournalList("JournalList", &TabJournal, Rect{0, 0, kTabControlWidth - 12, 186},
                  kJournalLines),
      JournalDetail("JournalDetail", &TabJournal, Rect{0, 190, kTabControlWidth - 12, 116}, ""),

      LabelRiskContract("LabelRiskContract", &TabRisk, 8, 4, "Инструмент"),
      LabelRiskPosition("LabelRiskPosition", &TabRisk, 84, 4, "Позиция до"),
      LabelRiskLoss("LabelRiskLoss", &TabRisk, 176, 4, "Убыток за день до"),
      LabelRiskDay("LabelRiskDay", &TabRisk, 284, 4, "Итог дня"),
      RiskRows{RiskRow(0, TabRisk), RiskRow(1, TabRisk), RiskRow(2, TabRisk), RiskRow(3, TabRisk),
               RiskRow(4, TabRisk)},
      LabelPerSecond("LabelPerSecond", &TabRisk, 8, 147, "Заявок с клавиш: в секунду"),
      EditPerSecond("EditPerSecond", &TabRisk, Rect{168, 144, 33, 21}, "5"),
      UpDownPerSecond("UpDownPerSecond", &TabRisk, Rect{201, 144, 16, 21}, EditPerSecond, 1, 50, 1,
                      5),
      LabelPerMinute("LabelPerMinute", &TabRisk, 224, 147, "в минуту"),
      EditPerMinute("EditPerMinute", &TabRisk, Rect{276, 144, 33, 21}, "60"),
      UpDownPerMinute("UpDownPerMinute", &TabRisk, Rect{309, 144, 16, 21}, EditPerMinute, 1, 600, 1,
                      60),
      LabelStorm("LabelStorm", &TabRisk, 8, 171, "Автостоп: транзакций одного выхода в минуту"),
      EditStorm("EditStorm", &TabRisk, Rect{276, 168, 33, 21}, "20"),
      UpDownStorm("UpDownStorm", &TabRisk, Rect{309, 168, 16, 21}, EditStorm, 0, 600, 1, 20),
      LabelKillKey("LabelKillKey", &TabRisk, 8, 195, "Клавиша «Закрыть всё»"),
      HotKeyKill("HotKeyKill", &TabRisk, Rect{168, 192, 73, 19}, 0),
      ButtonUnlock("ButtonUnlock", &TabRisk, Rect{8, 218, 121, 25}, "Снять блокировку"),
      LabelLockCause("LabelLockCause", &TabRisk, 136, 224, "Блокировки нет"),
      LabelCarried("LabelCarried", &TabRisk, 8, 250,
                   "Позиция прошлых дней считается от цены, данной ей на первой вкладке"),

      Timer1(150),
      HotKeys{&HotKey1, &HotKey2, &HotKey3, &HotKey4,  &HotKey5, &HotKey6,
              &HotKey7, &HotKey8, &HotKey9, &HotKey10, &HotKey11},
      HotKeyCaptions{{&Label17, nullptr},  {&Label18, nullptr}, {&Label19, &Label20},
                     {&Label21, &Label22}, {&Label23, nullptr}, {&Label25, nullptr},
                     {&Label26, nullptr},  {&Label24, nullptr}, {&Label28, nullptr},
                     {&Label29, nullptr},  {&Label35, nullptr}},
      PriceUpDowns{&UpDown5, &UpDown6, &UpDown7,  &UpDown8,  &UpDown2,  &UpDown3,
                   &UpDown4, &UpDown9, &UpDown10, &UpDown11, &UpDown12, &UpDownSlippage},
      RiskUpDowns{&RiskRows[0].MaxPosition, &RiskRows[1].MaxPosition,
                  &RiskRows[2].MaxPosition, &RiskRows[3].MaxPosition,
                  &RiskRows[4].MaxPosition, &UpDownPerSecond,
                  &UpDownPerMinute,         &UpDownStorm} {
  // The quotes are by far the largest text on the tab, to be read at a glance; the position and
  // its average price come next in size.
  Label1.SetFont(Points(36));
  Label2.SetFont(Points(36));
  Label5.SetFont(Points(12));
  Label6.SetFont(Points(10));
  Label15.SetFont(Points(8, platform::kRed200));
  Label16.SetFont(Points(8, platform::kRed200));

  LabeledEdit1.label_caption = "Путь к Квику";
  LabeledEdit1.label_points = 7;
  LabeledEdit2.label_caption = "Торговый счет";

  // One choice in each of three separate group boxes, so these calls don't compete with one
  // another: the quotes' source, how a stop is filled, and how the take is placed.
  RadioButton2.SetChecked(true);
  RadioStopAtMarket.SetChecked(true);
  RadioButton3.SetChecked(true);
  // Both buttons of the take's group are disabled, so the trader sees "Ставить сразу" chosen and
  // can't switch it while they stay so.
  RadioButton3.SetEnabled(false);
  RadioButton4.SetEnabled(false);

  JournalDetail.multiline = true;
  JournalDetail.read_only = true;

  // Typed lots and prices count as they are typed; Enter or leaving the box writes them back
  // in the box's own form.
  Edit4.commit_on_leave = true;
  // The lots box is set by itself above because UpDown1 is not in this table. Every slot is
  // dereferenced, so raising kPriceUpDownCount without adding an entry to the constructor's list
  // would leave a null pointer here.
  for (platform::UpDown* updown : PriceUpDowns)
    updown->Associate().commit_on_leave = true;
  // Covers the five position boxes and the three rate and storm boxes, eight in all, matching
  // kRiskRows + 3.
  for (platform::UpDown* updown : RiskUpDowns)
    updown->Associate().commit_on_leave = true;
  // The loss limits are plain edits without an up-down, so neither table above includes them.
  // EditEntryPrice is left out as well: its value is taken by its own button.
  for (RiskRow& row : RiskRows)
    row.DailyLoss.commit_on_leave = true;
  // Matches the starting text of LabelLockCause, "Блокировки нет": with no lock there is nothing
  // to release.
  ButtonUnlock.SetEnabled(false);
  LabelLocked.SetFont(Points(8, platform::kRed200));
  PriceStrip1.SetFont(Points(7));
}

namespace {

// `control` and everything below it, each before its children and siblings in creation order.
void RegisterTree(platform::Control& control, platform::Window& window) {
  // Adding the control before descending gives the parent-first order. GroupBox1, for example, is
  // followed by RadioButton1 and RadioButton2, and only then by Button3. Since siblings come in
  // creation order, reordering members in the header also changes the order in which the window
  // receives them.
  window.AddControl(control);
  for (platform::Control* child : control.Children())
    RegisterTree(*child, window);
}

}  // namespace

// A control is reached only through its chain of parents, so a new one needs no line here as long
// as its parent is in the tree. Call this once for a window: each call passes the whole tree and
// the timer again.
void MainControls::RegisterWith(platform::Window& window) {
  RegisterTree(PageControl1, window);
  // The timer has no parent control, so the walk above can't find it.
  window.AddTimer(Timer1);
}

}  // namespace velkor
