#pragma once
// The messages of the first tab's two red lines that say why Velkor does not read a terminal or
// cannot trade through it, each with when it shows and what the trader does about it. The
// window shows them only from here, and the trader's guide lists them from here (a test holds
// the guide's table to this one).

#include <span>
#include <string>
#include <string_view>

#include "core/filled_text.h"
#include "gateway/gateway_messages.h"
#include "trading/press_messages.h"
#include "trading/risk_messages.h"

namespace velkor {

// The two red lines, what they mean and what to do. A "…" in the second stands for what the
// moment gives (a folder, a row of layouts.ini and why it was refused).
using WindowMessage = RedLineMessage;

// The terminal and its library at start-up and while Velkor runs.
inline constexpr WindowMessage kQuikNotRunning{
    "Не запущен квик.", "Запустите квик: Velkor ждёт его и подключится сам", "окна терминала нет",
    "запустите терминал; перезапускать Velkor не нужно"};
inline constexpr WindowMessage kQuikLost{"Квик потерян, ищу снова…",
                                         "Запустите квик снова: Velkor подключится сам",
                                         "терминал, который Velkor читал, закрылся или упал",
                                         "запустите терминал снова; Velkor найдёт его и продолжит"};
inline constexpr WindowMessage kQuikElsewhere{
    "Запущен квик не из папки настроек.",
    "Укажите папку квика в «Настройках», сохраните и перезапустите Velkor",
    "терминал запущен, но не из папки «Путь к Квику»",
    "укажите папку запущенного терминала на вкладке «Настройки», нажмите «Сохранить» и "
    "перезапустите Velkor (или запустите терминал из той папки)"};
inline constexpr WindowMessage kVersionMismatch{
    "Не совпали версии квика", "Проверте какая копия квиа запущена",
    "версия в памяти терминала не та, что у файла info.exe в «Путь к Квику»",
    "проверьте, какая копия терминала запущена, и путь к её папке"};
inline constexpr WindowMessage kNoLayout{
    "Нет раскладки для этой сборки квика:", "Нажмите «Найти раскладку» на вкладке «Настройки»",
    "Velkor не знает, где в памяти этой сборки терминала лежат таблицы",
    "дождитесь котировок и нажмите «Найти раскладку»; после «Да» Velkor читает терминал сразу"};
inline constexpr WindowMessage kLayoutRefused{
    "Раскладка из layouts.ini не подходит:", "…",
    "строка этой сборки из layouts.ini (во второй строке — она и причина) не сходится с памятью "
    "терминала; по ней Velkor не читает терминал и не торгует",
    "дождитесь котировок и нажмите «Найти раскладку» заново"};
inline constexpr WindowMessage kLayoutFileRejected{
    "Файл layouts.ini не принят:", "…",
    "файл раскладок не прочитан: во второй строке — номер строки и что в ней не так",
    "исправьте или удалите layouts.ini и перезапустите Velkor, либо нажмите «Найти раскладку» "
    "заново"};
inline constexpr WindowMessage kDllMissing{
    "Нет библиотеки TRANS2QUIK.DLL в папке:", "…",
    "рядом с Velkor.exe (папка во второй строке) нет библиотеки терминала",
    "положите TRANS2QUIK.DLL из папки терминала рядом с Velkor.exe и перезапустите Velkor"};
inline constexpr WindowMessage kDllNotLoadable{
    "Не загружается TRANS2QUIK.DLL из папки:", "…",
    "библиотека рядом с Velkor.exe не загружается (повреждена или не для этой Windows)",
    "замените её копией из папки терминала и перезапустите Velkor"};
inline constexpr WindowMessage kDllIncomplete{
    "В TRANS2QUIK.DLL не все функции, папка:", "…",
    "в библиотеке рядом с Velkor.exe нет функций, нужных для торговли",
    "возьмите TRANS2QUIK.DLL из папки терминала и перезапустите Velkor"};

// Why a press sends nothing while the terminal or its library cannot take it.
inline constexpr WindowMessage kPressLacksTable{
    "В раскладке нет таблицы …:", "заявка не отправлена; нажмите «Найти раскладку» ещё раз",
    "раскладка найдена, когда этих таблиц в терминале ещё не было",
    "когда в терминале появятся позиции и заявки, нажмите «Найти раскладку» ещё раз"};
inline constexpr WindowMessage kPressQuikUnread{
    "Квик не читается:", "заявка не отправлена; Velkor ищет квик снова",
    "терминал закрылся или перестал читаться", "запустите терминал; клавиши заработают сами"};
inline constexpr WindowMessage kPressDllMissing{
    "Нет TRANS2QUIK.DLL:", "заявка не отправлена; положите её рядом с Velkor.exe",
    "рядом с Velkor.exe нет библиотеки терминала",
    "скопируйте TRANS2QUIK.DLL из папки терминала и перезапустите Velkor"};
inline constexpr WindowMessage kPressDllBroken{
    "Сбой TRANS2QUIK.DLL:", "заявка не отправлена; замените её копией из папки квика",
    "библиотека рядом с Velkor.exe не загружается или в ней не все функции",
    "скопируйте TRANS2QUIK.DLL из папки терминала и перезапустите Velkor"};
inline constexpr WindowMessage kPressNoLink{
    "Нет связи с квиком:", "заявка не отправлена; Velkor подключается снова",
    "библиотека не связана с терминалом («Квик не найден»)",
    "проверьте, что терминал запущен; Velkor подключится сам, каждую секунду"};

// "Сохранить" on the settings tab.
inline constexpr WindowMessage kSettingsSaved{
    "Настройки сохранены", "в …", "файл настроек записан (во второй строке — куда)", "ничего"};
inline constexpr WindowMessage kSettingsNotSaved{
    "Настройки не сохранены:", "…", "файл настроек не записан; во второй строке — почему",
    "устраните причину (место на диске, права на папку) и нажмите «Сохранить» снова"};

// Every message above, in the order the guide lists them.
std::span<const WindowMessage* const> WindowMessages();

// What a press or a button of the window sends nothing for, beside the commands' own refusals
// (trading/press_messages.h).
inline constexpr WindowMessage kPressUnsafeValue{
    "Транзакция не отправлена:", "недопустимое значение в её полях",
    "в счёте или коде есть «;», «=» или управляющий символ",
    "исправьте торговый счёт на вкладке «Настройки», сохраните, перезапустите"};
inline constexpr WindowMessage kExitNotSwitchedOn{
    "… не включён:", "в раскладке нет таблицы …",
    "тэйк или стоп не включается: раскладка найдена, когда этих таблиц в терминале ещё не было",
    "когда в терминале появятся позиции и сделки, нажмите «Найти раскладку» ещё раз"};
inline constexpr WindowMessage kEntryPriceNotPrice{
    "Цена входа «…» не цена", "", "в поле цены входа не цена: не число или не больше нуля",
    "введите цену входа числом, как в котировках"};
inline constexpr WindowMessage kEntryPriceNotNeeded{
    "Цена входа не нужна:", "перенесённой позиции нет",
    "цену входа вводят только для позиции, перенесённой со вчера", "—"};
inline constexpr WindowMessage kKillKeyBusy{
    "Клавиша «Закрыть всё» не действует:", "… занята другой программой",
    "клавишу аварийного закрытия зарегистрировала другая программа",
    "задайте другую клавишу на вкладке «Риск» или закройте ту программу"};

// The commands' refusals and the ones above, in the order the guide lists them.
std::span<const WindowMessage* const> PressMessages();

// The first red line of a transaction refused, before the journal's words for it.
inline constexpr std::string_view kRefusedLine = "Отказ: ";

// The link's words on the first tab, and the terminal's refusals as the red lines show them.
inline constexpr WindowMessage kQuikNotFound{
    "Квик не найден", "", "библиотека не связана с терминалом",
    "проверьте, что терминал запущен и путь верен; клавиши при этом не торгуют"};
inline constexpr WindowMessage kQuikNotConnected{"Квик не подключен", "",
                                                 "терминал не связан со своим сервером",
                                                 "дождитесь связи терминала с сервером"};
inline constexpr WindowMessage kTerminalRefused{
    Joined<kRefusedLine, kReplyWords>::kText, "…",
    "терминал отверг транзакцию; во второй строке — почему (например, «Нет связи с сервером: "
    "транзакция не исполнена»)",
    "устраните причину и нажмите клавишу ещё раз"};
inline constexpr WindowMessage kLibraryNotPassed{
    Joined<kRefusedLine, kNotPassedWords>::kText, "…",
    "библиотека не передала транзакцию (нет связи с терминалом)",
    "проверьте терминал и «Квик найден»"};

// The link's and the refusals' lines above, then the loss limit's, the kill switch's and the
// storm guard's, in the order the guide lists them.
std::span<const WindowMessage* const> LinkAndRiskMessages();

// The second line with its "…" replaced by `detail`.
std::string SecondLine(const WindowMessage& message, std::string_view detail = {});
// The first line with its "…" replaced by `detail`.
std::string FirstLine(const WindowMessage& message, std::string_view detail = {});
// Both lines as one press refusal, "first second", which the red lines split again at the colon.
std::string RefusalText(const WindowMessage& message, std::string_view detail = {});

}  // namespace velkor
