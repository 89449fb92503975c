#pragma once
// The texts of the program's message boxes (a note, or a question answered "Да" or "Нет"), each
// with when it shows and what the trader does about it. The program builds its boxes only from
// here, and the trader's guide lists them from here (a test holds the guide's table to this one).

#include <initializer_list>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "layouts/proposal_messages.h"

namespace velkor {

// One line (or paragraph) of a box. A "…" stands for what the moment gives (a folder, a list of
// commands, the lock's cause), filled in the order they stand.
struct BoxMessage {
  std::string_view text;
  std::string_view when;  // what it means, in the trader's words
  std::string_view todo;  // what to do about it
};

// A second copy of the program, turned away before its window opens; the folder follows.
inline constexpr BoxMessage kAlreadyRunning{
    "Velkor уже запущен из этой папки:",
    "Velkor запущен второй раз из той же папки (папка — в следующей строке); вторая копия "
    "закрывается",
    "работайте в уже запущенной копии"};
inline constexpr BoxMessage kAccountTaken{
    "Этим счётом через этот квик уже торгует Velkor, запущенный из папки:",
    "этот счёт через этот терминал уже ведёт другая копия Velkor (из любой папки; её папка — в "
    "следующей строке); вторая не запускается, иначе обе ставили бы выходы на одну позицию",
    "работайте в той копии или закройте её; для другого счёта копии работают рядом"};

// The settings file at start-up, and the copy kept before it is written over.
inline constexpr BoxMessage kSettingsNotAllTaken{
    "Настройки из options.ini взяты не все:",
    "файл настроек повреждён: ниже по строке «options.ini, строка N: …» на каждую ошибку, что в "
    "ней не так и что взято вместо этого",
    "проверьте настройки в окне и нажмите «Сохранить»; исходный файл останется как "
    "`options.ini.bak`"};
inline constexpr BoxMessage kCommandsWithoutKey{"Нет клавиши у команд: …",
                                                "эти команды не откликнутся ни на какую клавишу",
                                                "задайте клавиши, если они нужны"};
inline constexpr BoxMessage kSettingsBackupAhead{
    "Прежде чем Velkor запишет настройки, файл будет сохранён как options.ini.bak.",
    "последняя строка того же окна: повреждённый файл не пропадёт", "—"};
// Writing the settings file ("Сохранить", and on closing the window): the file and why.
inline constexpr BoxMessage kSettingsFileNotCreated{"Не удалось создать файл «…»: …",
                                                    "настройки не записаны",
                                                    "проверьте доступ к папке и место на диске"};
inline constexpr BoxMessage kSettingsFileNotWritten{"Не удалось записать файл «…»: …",
                                                    "настройки не записаны",
                                                    "проверьте доступ к папке и место на диске"};
inline constexpr BoxMessage kSettingsCopyNotKept{
    "Не удалось сохранить копию «…»: …",
    "копию повреждённого файла (options.ini.bak) сохранить нельзя",
    "освободите место или дайте доступ к папке и сохраните снова"};
inline constexpr BoxMessage kSettingsNotWritten{
    "…. Настройки не записаны.",
    "после строки выше: без копии повреждённого файла сам файл не перезаписан",
    "освободите место или дайте доступ к папке и сохраните снова"};

// "Найти раскладку", and the same search from the command line: its report, then the question.
inline constexpr BoxMessage kFinderHeading{
    kReportHeading,
    "первая строка отчёта поиска: сборка терминала и как читаются его таблицы; ниже — что найдено "
    "по каждому столбцу («найден», «найден по строению», «не найден») и по какому адресу",
    "проверьте, что найдены позиции, сделки и заявки"};
inline constexpr BoxMessage kFinderTook{kReportTook, "сколько длился поиск", "—"};
inline constexpr BoxMessage kFinderNotFound{
    kReportNotFound, "раскладка не найдена; после двоеточия — почему (например, какие столбцы)",
    "дождитесь котировок, откройте в терминале таблицы позиций, сделок и заявок (с хотя бы одной "
    "строкой) и нажмите «Найти раскладку» снова"};
inline constexpr BoxMessage kFinderLine{kReportLine,
                                        "под ней — строка, которую Velkor запишет после «Да»", "—"};
inline constexpr BoxMessage kFinderNoTerminal{
    "Квик из папки настроек не запущен: раскладку искать негде.",
    "терминала из папки «Путь к Квику» нет среди запущенных",
    "запустите терминал из этой папки, дождитесь котировок и нажмите «Найти раскладку» снова"};
inline constexpr BoxMessage kFinderAsksToWrite{
    "Записать раскладку в layouts.ini?",
    "под отчётом поиска («Раскладка сборки …»): раскладка найдена",
    "«Да» — записать, и Velkor сразу читает терминал по ней; «Нет» — ничего не записывать"};
inline constexpr BoxMessage kFinderFileRejected{
    "…. Исправьте или удалите его, затем ищите снова.",
    "поиск из командной строки (`Velkor.exe --find-layout`): файл layouts.ini не прочитан, в "
    "начале — что в нём не так",
    "исправьте или удалите layouts.ini и запустите поиск снова"};

// "Снять блокировку" on the risk tab.
inline constexpr BoxMessage kUnlockQuestion{
    "Снять блокировку открытия позиций (…)?", "нажата «Снять блокировку»; в скобках — причина",
    "«Да» — открывать позиции снова можно; «Нет» — блокировка остаётся до конца дня"};
inline constexpr BoxMessage kUnlockCountsAnew{
    "Лимит убытка … будет считаться заново от нынешнего результата дня.",
    "в том же окне: лимит убытка этих контрактов уже достигнут", "—"};
inline constexpr BoxMessage kUnlockEndsKill{
    "Аварийное закрытие не завершено: Velkor перестанет закрывать позицию.",
    "в том же окне: аварийное закрытие ещё идёт",
    "ответьте «Да», только если закроете позицию сами"};

// A hotkey the system gave another program: one line for each.
inline constexpr BoxMessage kKeyTaken{
    "Клавиша … занята другой программой",
    "после «Запуск» (клавиша «Закрыть всё» — с открытия окна): эту клавишу зарегистрировала "
    "другая программа, и нажатия её до Velkor не дойдут",
    "задайте другую клавишу или закройте ту программу, затем нажмите «Запуск» снова"};

// Every message above, in the order the guide lists them.
std::span<const BoxMessage* const> BoxMessages();

// The message's text with its "…" filled by `details` in order.
std::string BoxLine(const BoxMessage& message,
                    std::initializer_list<std::string_view> details = {});

// A copy turned away: the message's line, then the folder.
std::string TurnedAwayBox(const BoxMessage& message, std::string_view folder);
// What the settings file lacked at start-up: one line for each problem, the commands without a
// key (when any), and the copy to come.
std::string SettingsReportBox(const std::vector<std::string>& problems,
                              std::string_view commands_without_key);
// The finder's report, then the question whether to write it.
std::string LayoutWriteQuestion(std::string_view report);
// `cause` is why the lock holds; `counted_anew` the contracts whose loss limit counts from their
// result now (none: the line is left out); `kill_unfinished` whether the kill switch still acts.
std::string UnlockQuestion(std::string_view cause, std::string_view counted_anew,
                           bool kill_unfinished);
// One line for each key, by its name.
std::string KeysTakenBox(const std::vector<std::string>& key_names);

}  // namespace velkor
