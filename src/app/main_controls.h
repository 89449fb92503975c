#pragma once
// Every control of the main window, laid out on its seven tabs, with its designed text, default,
// range and step. The window's behaviour lives in TForm1; this is only what the trader sees.

#include <array>
#include <cstddef>
#include <iterator>

#include "platform/controls.h"
#include "platform/window.h"

namespace velkor {

// Wide enough for the seven tabs' captions on one row.
inline constexpr int kWindowWidth = 450;
inline constexpr int kWindowHeight = 379;
inline constexpr int kTabControlHeight = kWindowHeight - 42;
inline constexpr int kTabControlWidth = kWindowWidth - 11;
inline constexpr int kDesignedLeft = 744;
inline constexpr int kDesignedTop = 99;
inline constexpr const char* kDesignedCaption = "Velkor(";
// How many journal lines the journal tab keeps.
inline constexpr std::size_t kJournalLines = 1000;

// The commands 111 on in the trader's words, in the order of MainControls::HotKeys.
inline constexpr const char* kCommandNames[11] = {"Купить по оффер+отступ",
                                                  "Продать по бид-отступ",
                                                  "Поставить покупку бид+отступ",
                                                  "Поставить продажу оффер-отступ",
                                                  "Снять все заявки",
                                                  "Закрыть текущую позицию",
                                                  "Перевернуть позицию",
                                                  "Снять последнюю",
                                                  "Тэйк Вкл/Выкл",
                                                  "Стоп Вкл/Выкл",
                                                  "Трейлинг Вкл/Выкл"};
// How many commands have a key.
inline constexpr std::size_t kCommandCount = std::size(kCommandNames);
// How many up-downs hold a price distance.
inline constexpr std::size_t kPriceUpDownCount = 12;

// The contracts of the "Риск" tab's rows, in the instrument box's order.
inline constexpr std::size_t kRiskRows = 5;
inline constexpr const char* kRiskCodes[kRiskRows] = {"RIZ1", "LKZ1", "GZZ1", "EDZ1", "SRZ1"};

// One contract's limits on the "Риск" tab: the largest position and the day's largest loss.
struct RiskRow {
  RiskRow(std::size_t index, platform::Control& tab);
  platform::Label Code;
  platform::Edit MaxPositionBox;
  platform::UpDown MaxPosition;  // lots either way; 0: none
  platform::Edit DailyLoss;      // scaled price units times lots; 0: none
  platform::Label Day;           // the day's result beside the limit, or why it is not known
};

struct MainControls {
  MainControls();
  // Registers every control and the timer with the window: the tab control and everything
  // below it, each control before its children. Every control therefore has a parent below the
  // tab control.
  void RegisterWith(platform::Window& window);

  platform::TabControl PageControl1;
  platform::TabSheet TabWork;
  platform::TabSheet TabSettings;
  platform::TabSheet TabHotkeys;
  platform::TabSheet TabAutoStop;
  platform::TabSheet TabJournal;
  platform::TabSheet TabTrailing;
  platform::TabSheet TabRisk;

  // "Работа"
  platform::Label Label3;
  platform::ComboBox ComboBox1;
  platform::Label Label4;
  platform::Edit Edit4;
  platform::UpDown UpDown1;
  platform::Label Label13;
  platform::Label Label14;
  platform::Label Label1;
  platform::Label Label5;
  platform::Label Label7;
  platform::Label Label6;
  platform::Label Label2;
  platform::Label Label15;
  platform::Label Label16;
  platform::Button Button1;
  platform::Button Button2;
  // The limits' state beside the offer (the position limit, the order rate, the lock), the
  // day's result and how far its loss limit is beside the bid, and the kill switch.
  platform::Label LabelPositionLimit;
  platform::Label LabelRate;
  platform::Label LabelLocked;
  platform::Label LabelDay;
  platform::Label LabelLossLeft;
  platform::Button ButtonKill;
  // A position carried over from an earlier day: the price its exits count from, and the real
  // one typed and taken by the button; what the trader's own closing orders leave the exits.
  platform::Label LabelEntryPrice;
  platform::Label LabelExitRoom;
  platform::Label LabelEntryPriceBox;
  platform::Edit EditEntryPrice;
  platform::Button ButtonEntryPrice;
  // What Velkor holds in the market: the price strip right of the quotes, and one line per exit
  // under the buttons ("тейк: выставлен, продажа 2 по 150110", "стоп: ждёт уровня 149940").
  platform::PriceStrip PriceStrip1;
  platform::Label LabelTakeExit;
  platform::Label LabelStopExit;

  // "Настройки"
  platform::Edit LabeledEdit1;
  platform::Button Button4;
  platform::Edit LabeledEdit2;
  platform::GroupBox GroupBox1;
  platform::RadioButton RadioButton1;
  platform::RadioButton RadioButton2;
  platform::Button Button3;
  platform::Label LabelVersion;  // "Velkor 1.0.0"
  platform::Button Button5;      // "Найти раскладку"

  // "Настройка г.к."
  platform::Label Label17;
  platform::HotKey HotKey1;
  platform::Edit Edit5;
  platform::UpDown UpDown5;
  platform::Label Label18;
  platform::HotKey HotKey2;
  platform::Label Label19;
  platform::Label Label20;
  platform::HotKey HotKey3;
  platform::Label Label11;
  platform::Edit Edit6;
  platform::UpDown UpDown6;
  platform::Label Label21;
  platform::Label Label22;
  platform::HotKey HotKey4;
  platform::Label Label23;
  platform::HotKey HotKey5;
  platform::Label Label24;
  platform::HotKey HotKey8;
  platform::Label Label25;
  platform::HotKey HotKey6;
  platform::Edit Edit7;
  platform::UpDown UpDown7;
  platform::Label Label26;
  platform::HotKey HotKey7;
  platform::Edit Edit8;
  platform::UpDown UpDown8;

  // "Автостоп"
  platform::GroupBox GroupBox2;
  platform::CheckBox CheckBox1;
  platform::Label Label9;
  platform::Edit Edit2;
  platform::UpDown UpDown2;
  platform::RadioButton RadioButton3;
  platform::RadioButton RadioButton4;
  platform::Label Label28;
  platform::HotKey HotKey9;
  platform::GroupBox GroupBox3;
  platform::CheckBox CheckBox2;
  platform::Label Label10;
  platform::Edit Edit3;
  platform::UpDown UpDown3;
  platform::Label Label8;
  platform::Edit Edit1;
  platform::UpDown UpDown4;
  platform::Label Label29;
  platform::HotKey HotKey10;
  // How a stop whose trigger the market reached goes out.
  platform::GroupBox GroupBoxStopFill;
  platform::RadioButton RadioStopAtMarket;  // "стоп по рынку"
  platform::RadioButton RadioStopLimit;     // "лимитный по цене стопа"
  platform::Label LabelSlippage;
  platform::Edit EditSlippage;
  platform::UpDown UpDownSlippage;

  // "Трейлинг": breakeven and trailing, which move the stop's trigger.
  platform::GroupBox GroupBox4;  // "Безубыток"
  platform::Label Label30;
  platform::Edit Edit9;
  platform::UpDown UpDown9;  // after how much gain (0: no breakeven)
  platform::Label Label31;
  platform::Edit Edit10;
  platform::UpDown UpDown10;  // the offset from the average price
  platform::Label Label32;
  platform::GroupBox GroupBox5;  // "Трейлинг"
  platform::CheckBox CheckBox3;
  platform::Label Label33;
  platform::Edit Edit11;
  platform::UpDown UpDown11;  // the distance from the best price
  platform::Label Label34;
  platform::Edit Edit12;
  platform::UpDown UpDown12;  // the step it moves in
  platform::Label Label35;
  platform::HotKey HotKey11;

  // "Журнал": the latest events on top, and the whole of the selected one (or of the latest)
  // in the box below.
  platform::ListBox JournalList;
  platform::Edit JournalDetail;

  // "Риск"
  platform::Label LabelRiskContract;
  platform::Label LabelRiskPosition;
  platform::Label LabelRiskLoss;
  platform::Label LabelRiskDay;
  std::array<RiskRow, kRiskRows> RiskRows;
  platform::Label LabelPerSecond;
  platform::Edit EditPerSecond;
  platform::UpDown UpDownPerSecond;
  platform::Label LabelPerMinute;
  platform::Edit EditPerMinute;
  platform::UpDown UpDownPerMinute;
  platform::Label LabelStorm;
  platform::Edit EditStorm;
  platform::UpDown UpDownStorm;
  platform::Label LabelKillKey;
  platform::HotKey HotKeyKill;  // the kill switch, identifier 122
  platform::Button ButtonUnlock;
  platform::Label LabelLockCause;
  platform::Label LabelCarried;  // what a position carried over from an earlier day counts from

  platform::Timer Timer1;

  // The hot-key editors of the commands from 111 on, in that order.
  platform::HotKey* HotKeys[kCommandCount];
  // The captions beside each of those editors (one or two labels).
  platform::Label* HotKeyCaptions[kCommandCount][2];
  // The price up-downs in the order an instrument is applied to them.
  platform::UpDown* PriceUpDowns[kPriceUpDownCount];
  // The up-downs of whole numbers on the "Риск" tab: the rows' positions, the rates, the storm.
  platform::UpDown* RiskUpDowns[kRiskRows + 3];

  // The controls by what they are for, as the window's handlers name them; the members above
  // keep the designed names, which the settings and the tests use.
  platform::Label& OfferQuote = Label1;  // the best offer, large
  platform::Label& BidQuote = Label2;    // the best bid, large
  platform::Label& PositionText = Label5;
  platform::Label& AveragePriceText = Label6;
  platform::Label& QuikFoundStatus = Label13;  // "Квик найден" / "Квик не найден"
  platform::Label& QuikConnectedStatus = Label14;  // "Квик подключен" / "Квик не подключен"
  platform::Label& MessageLine1 = Label15;  // the two red message lines: what
  platform::Label& MessageLine2 = Label16;  // and why
  platform::ComboBox& ContractChoice = ComboBox1;
  platform::Edit& LotsBox = Edit4;
  platform::UpDown& Lots = UpDown1;
  platform::Button& StartStopButton = Button1;  // "Запуск" / "Остановка"
  platform::Button& QuitButton = Button2;
  platform::Button& SaveButton = Button3;
  platform::Button& BrowseButton = Button4;
  platform::Button& FindLayoutButton = Button5;  // "Найти раскладку"
  platform::Edit& QuikFolder = LabeledEdit1;
  platform::Edit& Account = LabeledEdit2;
  platform::RadioButton& QuotesFromBook = RadioButton1;
  platform::RadioButton& QuotesFromTable = RadioButton2;
  platform::UpDown& MarketOffset = UpDown5;  // "Купить/Продать по оффер/бид+отступ"
  platform::UpDown& PlaceOffset = UpDown6;  // "Поставить покупку/продажу"
  platform::UpDown& CloseOffset = UpDown7;
  platform::UpDown& ReverseOffset = UpDown8;
  platform::CheckBox& TakeEnabled = CheckBox1;
  platform::UpDown& TakeDistance = UpDown2;
  platform::CheckBox& StopEnabled = CheckBox2;
  platform::UpDown& StopActivation = UpDown3;
  platform::UpDown& StopDistance = UpDown4;
  platform::UpDown& StopSlippage = UpDownSlippage;
  platform::UpDown& BreakevenAfter = UpDown9;
  platform::UpDown& BreakevenOffset = UpDown10;
  platform::CheckBox& TrailingEnabled = CheckBox3;
  platform::UpDown& TrailingDistance = UpDown11;
  platform::UpDown& TrailingStep = UpDown12;
};

}  // namespace velkor
