// The trader's guide lists the first tab's messages from the window's own table: a message
// changed, added or dropped in one and not in the other fails here.
#include <gtest/gtest.h>

#include <fstream>
#include <span>
#include <sstream>
#include <string>

#include "app/box_messages.h"
#include "app/exit_line_messages.h"
#include "app/journal_messages.h"
#include "app/settings_file.h"
#include "app/unit1.h"
#include "app/window_messages.h"
#include "journal/journal_entry.h"
#include "layouts/layout_file.h"

namespace velkor {
namespace {

// The message as the guide's first column writes it; a red line message of one line shows only
// it.
std::string Quoted(const WindowMessage& message) {
  std::string text = "«" + std::string(message.first) + "»";
  if (!message.second.empty()) text += " / «" + std::string(message.second) + "»";
  return text;
}
std::string Quoted(const BoxMessage& message) {
  return "«" + std::string(message.text) + "»";
}

// A journal line as the guide lists it: the words, the kind as the journal names it, what it
// means.
std::string GuideRow(const JournalMessage& message) {
  return "| «" + std::string(message.words) + "» | " + KindWord(message.kind) + " | " +
         std::string(message.when) + " |\n";
}
std::string GuideRows(std::span<const JournalMessage* const> messages) {
  std::string rows = "| Запись | Вид | Что значит |\n|---|---|---|\n";
  for (const JournalMessage* message : messages)
    rows += GuideRow(*message);
  return rows;
}

// The first tab's exit lines as the guide lists them: the line, what it means.
std::string GuideRows(std::span<const ExitLineMessage* const> messages) {
  std::string rows = "| Строка | Что значит |\n|---|---|\n";
  for (const ExitLineMessage* message : messages)
    rows += "| «" + std::string(message->words) + "» | " + std::string(message->when) + " |\n";
  return rows;
}

// The guide's rows, as the guide writes them.
template <typename Message>
std::string GuideRows(std::span<const Message* const> messages) {
  std::string rows = "| Сообщение | Что значит | Что делать |\n|---|---|---|\n";
  for (const Message* message : messages) {
    rows += "| " + Quoted(*message) + " | " + std::string(message->when) + " | " +
            std::string(message->todo) + " |\n";
  }
  return rows;
}

std::string Read(const char* path) {
  std::ifstream file(path);
  std::stringstream text;
  text << file.rdbuf();
  return text.str();
}

// Each marked table of the guide and the rows the code's list gives it.
struct GuideTable {
  std::string_view begin;
  std::string_view end;
  std::string rows;
};

TEST(GuideMessages, TheGuidesTablesAreTheWindowsOwn) {
  const std::string guide = Read(VELKOR_GUIDE);
  for (const GuideTable& table :
       {GuideTable{"<!-- сообщения окна: из src/app/window_messages.h -->\n",
                   "<!-- конец сообщений окна -->\n", GuideRows(WindowMessages())},
        GuideTable{"<!-- строки выходов: из src/app/exit_line_messages.h -->\n",
                   "<!-- конец строк выходов -->\n", GuideRows(kExitLineMessages)},
        GuideTable{"<!-- сообщения после нажатия: из src/trading/press_messages.h и "
                   "src/app/window_messages.h -->\n",
                   "<!-- конец сообщений после нажатия -->\n", GuideRows(PressMessages())},
        GuideTable{"<!-- сообщения о связи и риске: из src/app/window_messages.h и "
                   "src/trading/risk_messages.h -->\n",
                   "<!-- конец сообщений о связи и риске -->\n", GuideRows(LinkAndRiskMessages())},
        GuideTable{"<!-- окна сообщений: из src/app/box_messages.h -->\n",
                   "<!-- конец окон сообщений -->\n", GuideRows(BoxMessages())},
        GuideTable{"<!-- записи журнала: из src/app/journal_messages.h -->\n",
                   "<!-- конец записей журнала -->\n", GuideRows(JournalMessages())}}) {
    const auto begin = guide.find(table.begin);
    const auto end = guide.find(table.end);
    ASSERT_NE(begin, std::string::npos) << "the guide lacks the line " << table.begin;
    ASSERT_NE(end, std::string::npos) << "the guide lacks the line " << table.end;
    const auto from = begin + table.begin.size();
    EXPECT_EQ(guide.substr(from, end - from), table.rows)
        << "put these rows between the lines " << table.begin << "and " << table.end << table.rows;
  }
}

// What the trader must find in the guide and in both readmes: the files Velkor writes, and in
// the guide the journal's kinds as the journal names them.
TEST(GuideMessages, TheGuideAndTheReadmesNameEveryFileAndEveryJournalKind) {
  const std::string files[] = {kSettingsFileName,
                               std::string(kSettingsFileName) + kSettingsBackupSuffix,
                               kLockFileName, kLayoutFileName, kLogFolder};
  for (const char* path : {VELKOR_GUIDE, VELKOR_README, VELKOR_PRACTICE_README}) {
    const std::string text = Read(path);
    ASSERT_FALSE(text.empty()) << path;
    for (const std::string& file : files)
      EXPECT_NE(text.find(file), std::string::npos) << path << ": " << file;
  }
  const std::string guide = Read(VELKOR_GUIDE);
  for (const JournalKind kind : {JournalKind::kSent, JournalKind::kReply, JournalKind::kRefused,
                                 JournalKind::kEngine, JournalKind::kRisk, JournalKind::kNotice}) {
    const std::string word = std::string("**") + KindWord(kind) + "**";
    EXPECT_NE(guide.find(word), std::string::npos) << word;
  }
}

TEST(GuideMessages, EverySecondLineSaysWhatToDoOrWhatItNames) {
  for (const WindowMessage* message : WindowMessages()) {
    EXPECT_FALSE(message->first.empty());
    EXPECT_FALSE(message->second.empty()) << message->first;
    EXPECT_FALSE(message->todo.empty()) << message->first;
  }
  EXPECT_EQ(SecondLine(kDllMissing, "C:\\Velkor\\"), "C:\\Velkor\\");
  EXPECT_EQ(SecondLine(kSettingsSaved, "C:\\Velkor\\options.ini"), "в C:\\Velkor\\options.ini");
  EXPECT_EQ(SecondLine(kQuikElsewhere, "ignored"), kQuikElsewhere.second);
}

// A line break or a bar in a row would break the guide's table where it stands.
TEST(GuideMessages, EveryBoxSaysWhatToDoAndEveryJournalAndExitLineWhatItMeans) {
  const auto fits_a_cell = [](std::string_view text) {
    return !text.empty() && text.find_first_of("|\n") == std::string_view::npos;
  };
  for (const BoxMessage* message : BoxMessages()) {
    EXPECT_TRUE(fits_a_cell(message->text)) << message->text;
    EXPECT_TRUE(fits_a_cell(message->when)) << message->text;
    EXPECT_TRUE(fits_a_cell(message->todo)) << message->text;
  }
  for (const JournalMessage* message : JournalMessages()) {
    EXPECT_TRUE(fits_a_cell(message->words)) << message->words;
    EXPECT_TRUE(fits_a_cell(message->when)) << message->words;
  }
  for (const ExitLineMessage* message : kExitLineMessages) {
    EXPECT_TRUE(fits_a_cell(message->words)) << message->words;
    EXPECT_TRUE(fits_a_cell(message->when)) << message->words;
  }
}

}  // namespace
}  // namespace velkor
