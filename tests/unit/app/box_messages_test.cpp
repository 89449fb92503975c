// The message boxes as the trader reads them, line for line, built from the table of box texts.
#include "app/box_messages.h"

#include <gtest/gtest.h>

#include <string>

#include "app/settings_file.h"
#include "layouts/layout_file.h"

namespace velkor {
namespace {

// Compares whole texts, so a lost blank line, a changed separator or a missing full stop fails as
// surely as a wrong word. Several builders appear both with and without their optional parts,
// which shows that an absent part takes its blank line with it: UnlockQuestion with "" and false
// is a single line, while "RIZ1, SiZ1" and true add two paragraphs. KeysTakenBox gives one line
// for each key, with no line break after the last.
TEST(BoxMessages, EachBoxIsLaidOutLineByLineAndPartByPart) {
  struct Case {
    const char* what;
    std::string shown;
    std::string expected;
  };
  const Case cases[] = {
      {"the settings, two problems and commands without a key",
       SettingsReportBox(
           {"options.ini, строка 5: «20п» — не число", "options.ini, строка 9: «1» — вне пределов"},
           "«Купить», «Продать»"),
       "Настройки из options.ini взяты не все:\n\noptions.ini, строка 5: «20п» — не число\n"
       "options.ini, строка 9: «1» — вне пределов\n\nНет клавиши у команд: «Купить», "
       "«Продать».\n\nПрежде чем Velkor запишет настройки, файл будет сохранён как "
       "options.ini.bak."},
      {"the settings, every command with its key", SettingsReportBox({"x"}, ""),
       "Настройки из options.ini взяты не все:\n\nx\n\nПрежде чем Velkor запишет настройки, файл "
       "будет сохранён как options.ini.bak."},
      {"the lock alone", UnlockQuestion("аварийное закрытие", "", false),
       "Снять блокировку открытия позиций (аварийное закрытие)?"},
      {"the lock with limits counted anew and the kill switch still acting",
       UnlockQuestion("лимит убытка RIZ1", "RIZ1, SiZ1", true),
       "Снять блокировку открытия позиций (лимит убытка RIZ1)?\n\nЛимит убытка RIZ1, SiZ1 будет "
       "считаться заново от нынешнего результата дня.\n\nАварийное закрытие не завершено: Velkor "
       "перестанет закрывать позицию."},
      {"two keys taken", KeysTakenBox({"F3", "Ctrl+F10"}),
       "Клавиша F3 занята другой программой\nКлавиша Ctrl+F10 занята другой программой"},
      {"the finder's question under its report", LayoutWriteQuestion("Раскладка сборки 1.2.3"),
       "Раскладка сборки 1.2.3\n\nЗаписать раскладку в layouts.ini?"},
      {"a copy turned away", TurnedAwayBox(kAlreadyRunning, "C:\\Velkor\\"),
       "Velkor уже запущен из этой папки:\nC:\\Velkor\\"},
      {"the copy not kept", BoxLine(kSettingsNotWritten, {"Не удалось сохранить копию «a»: b"}),
       "Не удалось сохранить копию «a»: b. Настройки не записаны."},
  };
  // EXPECT_EQ lets the loop go on after a mismatch, so one run reports every box that differs,
  // each by its description.
  for (const Case& c : cases)
    EXPECT_EQ(c.shown, c.expected) << c.what;
}

// The files the boxes name are the ones the program writes.
TEST(BoxMessages, TheFilesNamedAreTheProgramsOwn) {
  // Made a std::string so that the suffix can be appended to it below; the expected name then
  // follows the constants if they change.
  const std::string settings = kSettingsFileName;
  EXPECT_NE(kSettingsNotAllTaken.text.find(settings), std::string_view::npos);
  // The full stop belongs to the search: it pins the end of the file name, so a text naming a
  // longer suffix would not match.
  EXPECT_NE(kSettingsBackupAhead.text.find(settings + kSettingsBackupSuffix + "."),
            std::string_view::npos);
  // The question mark pins the end of the name in the same way.
  EXPECT_NE(kFinderAsksToWrite.text.find(std::string(kLayoutFileName) + "?"),
            std::string_view::npos);
}

}  // namespace
}  // namespace velkor
