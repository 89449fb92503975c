#pragma once
// The window's words in the trader's journal (start and close, the settings, the terminal and its
// link, the orders and trades it reports, the layouts, the exits switched), each with when it is
// written. The window builds these lines only from here, and the trader's guide lists them from
// here; the red lines' texts that the journal repeats ("Квик потерян, ищу снова…", "Настройки
// сохранены") come from the red lines' table.

#include <span>
#include <string_view>

#include "core/filled_text.h"
#include "state/journal.h"

namespace velkor {

// The first "…" is the program's name and version; the detail is its folder.
inline constexpr JournalMessage kProgramStarted{JournalKind::kNotice, "… запущен",
                                                "Velkor запущен; в подробностях — его папка"};
inline constexpr JournalMessage kProgramClosed{JournalKind::kNotice, "Velkor закрыт",
                                               "окно Velkor закрыто"};

inline constexpr JournalMessage kNoSettingsFile{
    JournalKind::kNotice, "Файла настроек options.ini нет: всё по умолчанию, у команд нет клавиш",
    "первый запуск из этой папки"};
inline constexpr JournalMessage kSettingsBackupKept{
    JournalKind::kNotice, "Прежний файл настроек сохранён как options.ini.bak",
    "повреждённый файл настроек сохранён рядом перед тем, как Velkor записал свой"};

// The terminal: the detail is its info.exe.
inline constexpr std::string_view kQuikFoundWords = "Квик найден: …";
inline constexpr std::string_view kOwnLayoutWords = ", раскладка из layouts.ini";
inline constexpr JournalMessage kQuikFound{JournalKind::kNotice, kQuikFoundWords,
                                           "Velkor нашёл терминал этой версии и читает его"};
inline constexpr JournalMessage kQuikFoundOwnLayout{
    JournalKind::kNotice, Joined<kQuikFoundWords, kOwnLayoutWords>::kText,
    "то же, по раскладке, найденной «Найти раскладку»"};
inline constexpr JournalMessage kLinkRestored{JournalKind::kNotice, "Связь с квиком восстановлена",
                                              "Velkor снова подключил библиотеку к терминалу"};
inline constexpr JournalMessage kLinkUp{JournalKind::kNotice, "Связь с квиком есть",
                                        "библиотека снова связана с терминалом"};
inline constexpr JournalMessage kLinkDown{
    JournalKind::kNotice, "Связь с квиком потеряна, подключаюсь снова…",
    "библиотека потеряла связь с терминалом; Velkor подключается каждую секунду"};
inline constexpr JournalMessage kServerUp{JournalKind::kNotice, "Квик подключен к серверу",
                                          "терминал снова связан со своим сервером"};
inline constexpr JournalMessage kServerDown{JournalKind::kNotice, "Квик потерял связь с сервером",
                                            "терминал не связан со своим сервером: заявки не "
                                            "исполняются"};

// What the library reports of the orders and trades, one line each.
inline constexpr JournalMessage kOrderLiveReported{
    JournalKind::kNotice, "Заявка …: активна, остаток …", "терминал сообщил о заявке: она стоит"};
inline constexpr JournalMessage kOrderCancelledReported{
    JournalKind::kNotice, "Заявка …: снята, остаток …", "терминал сообщил о заявке: её сняли"};
inline constexpr JournalMessage kOrderFilledReported{JournalKind::kNotice, "Заявка …: исполнена",
                                                     "терминал сообщил о заявке: она исполнена"};
// The second "…" is "покупка" or "продажа".
inline constexpr JournalMessage kTradeReported{JournalKind::kNotice, "Сделка по заявке …: … … по …",
                                               "терминал сообщил о сделке"};
inline constexpr JournalMessage kDayOrdersReported{
    JournalKind::kNotice, "Квик сообщил заявки дня: …",
    "после запуска или переподключения терминал сообщил заявки дня; уже известные Velkor не "
    "учитывает второй раз"};
inline constexpr JournalMessage kDayTradesReported{
    JournalKind::kNotice, "Квик сообщил сделки дня: …", "то же для сделок дня"};

// The trader's hand on the exits: the first "…" is "Тэйк" or "Стоп".
inline constexpr std::string_view kTakeWord = "Тэйк";
inline constexpr JournalMessage kExitSwitchedOn{
    JournalKind::kEngine, "… включён",
    "трейдер включил тэйк («Тэйк») или стоп («Стоп») галочкой или клавишей"};
inline constexpr JournalMessage kExitSwitchedOff{JournalKind::kEngine, "… выключен",
                                                 "трейдер выключил тэйк или стоп"};
inline constexpr JournalMessage kEntryPriceTyped{
    JournalKind::kNotice, "Цена входа … введена: …",
    "трейдер ввёл цену входа перенесённой позиции; выходы считаются от неё"};

// The layouts: the file, the ones known, one checked against the terminal, the finder's outcome.
inline constexpr JournalMessage kLayoutFileNotTaken{
    JournalKind::kNotice, "Файл layouts.ini не принят",
    "файл раскладок не прочитан; в подробностях — строка и что в ней не так"};
// The "…" is the builds built in; the added ones follow as "; … (layouts.ini)".
inline constexpr JournalMessage kLayoutsKnown{JournalKind::kNotice, "Раскладки: … (встроенные)",
                                              "сборки терминала, которые Velkor умеет читать"};
inline constexpr std::string_view kLayoutsAdded = "; … (layouts.ini)";
inline constexpr JournalMessage kLayoutChecked{
    JournalKind::kNotice, "Раскладка … из layouts.ini: проверены и читаются таблицы …",
    "раскладка из файла сошлась с памятью терминала"};
inline constexpr JournalMessage kLayoutNotFound{
    JournalKind::kNotice, "Раскладка не найдена",
    "поиск раскладки не удался; в подробностях — отчёт"};
inline constexpr JournalMessage kLayoutDeclined{JournalKind::kNotice,
                                                "Найденная раскладка не записана",
                                                "трейдер ответил «Нет» на вопрос о записи"};
inline constexpr JournalMessage kLayoutNotSaved{
    JournalKind::kNotice, "Раскладка не записана",
    "файл layouts.ini записать нельзя; в подробностях — отчёт и почему"};
inline constexpr JournalMessage kLayoutSaved{JournalKind::kNotice,
                                             "Раскладка … записана в layouts.ini",
                                             "найденная раскладка записана; Velkor читает по ней"};

// Each line above, in the order the guide lists them.
inline constexpr const JournalMessage* kWindowJournalMessages[] = {&kProgramStarted,
                                                                   &kProgramClosed,
                                                                   &kNoSettingsFile,
                                                                   &kSettingsBackupKept,
                                                                   &kQuikFound,
                                                                   &kQuikFoundOwnLayout,
                                                                   &kLinkRestored,
                                                                   &kLinkUp,
                                                                   &kLinkDown,
                                                                   &kServerUp,
                                                                   &kServerDown,
                                                                   &kOrderLiveReported,
                                                                   &kOrderCancelledReported,
                                                                   &kOrderFilledReported,
                                                                   &kTradeReported,
                                                                   &kDayOrdersReported,
                                                                   &kDayTradesReported,
                                                                   &kExitSwitchedOn,
                                                                   &kExitSwitchedOff,
                                                                   &kEntryPriceTyped,
                                                                   &kLayoutFileNotTaken,
                                                                   &kLayoutsKnown,
                                                                   &kLayoutChecked,
                                                                   &kLayoutNotFound,
                                                                   &kLayoutDeclined,
                                                                   &kLayoutNotSaved,
                                                                   &kLayoutSaved};

// The lines above, then the transactions' replies, the exits', the day lock's and the journal
// file's own, in the order the guide lists them. The red lines' texts the journal also records
// (a press refused or cut, the loss limit, the kill switch) are in the red lines' tables.
std::span<const JournalMessage* const> JournalMessages();

}  // namespace velkor
