// The window with layouts beyond the built-in ones: layouts.ini at start-up (taken, rejected,
// refused by its check) and the finder's button.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <thread>

#include "finder_scene.h"
#include "layouts/layout_line.h"
#include "practice/image/layout_placement.h"
#include "reader/terminal.h"
#include "trading/day_watch.h"
#include "unit/app/form_fixture.h"
#include "unit/app/settings_lines.h"

namespace velkor::testing {
namespace {

constexpr platform::FileVersion kUnlisted{5, 19, 0, 77};

// The unlisted build's line in layouts.ini.
std::string Row30Line(const MemoryLayout& layout) {
  return FormatLayoutLine({5, 19, 77, layout}) + "\r\n";
}

class LayoutsFormTest : public ::testing::Test, public FormFixture {
 protected:
  std::string LayoutsPath() const { return (Folder() / "layouts.ini").string(); }
  void WriteLayouts(const std::string& text) const {
    std::ofstream out(LayoutsPath(), std::ios::binary);
    out << text;
  }
  std::string ReadLayouts() const {
    std::ifstream in(LayoutsPath(), std::ios::binary);
    std::stringstream bytes;
    bytes << in.rdbuf();
    return bytes.str();
  }
  // The unlisted build runs with its tables at row 30, and RIZ1 quoted 150000 / 150010.
  void RunUnlistedAtRow30() {
    WriteSettings(SettingsText({{8, "0"}}));
    Terminal& t = RunTerminal(30, kUnlisted, "5.19.0.77");
    t.image.SetIntegerCell(0, 0, 150000);
    t.image.SetDoubleCell(0, 1, 150010);
  }
};

struct FileCase {
  const char* name;
  // The file's lines, from row 30's layout; empty: no file.
  std::string (*file)(const MemoryLayout& row30);
  bool ready;
  std::string label15;
  std::string label16;
  std::string journal;  // a line the journal shows
};

class StartupLayoutFile : public LayoutsFormTest, public ::testing::WithParamInterface<FileCase> {};

TEST_P(StartupLayoutFile, DecidesWhetherTheBuildIsReadAndSaysWhy) {
  const FileCase& f = GetParam();
  RunUnlistedAtRow30();
  const std::string file = f.file(*BuiltInLayout(30));
  if (!file.empty()) WriteLayouts(file);
  Start();
  EXPECT_EQ(window().Caption(), f.ready ? "Velkor(51977)" : "<>");
  EXPECT_EQ(c().Button1.Enabled(), f.ready);
  EXPECT_EQ(form->State().QuikTerminal.Snapshot() != nullptr, f.ready);
  EXPECT_EQ(c().Label15.Caption(), f.label15);
  EXPECT_EQ(c().Label16.Caption(), f.label16);
  EXPECT_TRUE(JournalShows(f.journal)) << f.journal;
  // Which layouts are in use is named at every start.
  EXPECT_TRUE(JournalShows("Раскладки: 5.12.160, 5.17.167, 5.18.141, 5.24.58 (встроенные)"));
}

INSTANTIATE_TEST_SUITE_P(
    Cases, StartupLayoutFile,
    ::testing::Values(
        FileCase{"NoFile", [](const MemoryLayout&) { return std::string(); }, false,
                 "Не совпали версии квика", "Проверте какая копия квиа запущена", "(встроенные)"},
        FileCase{"TheBuildsLine",
                 [](const MemoryLayout& row) { return "# found\r\n" + Row30Line(row); }, true, "",
                 "", "Квик найден: 5.19.0.77, раскладка из layouts.ini"},
        FileCase{"ABadLineRejectsTheFile",
                 [](const MemoryLayout& row) { return Row30Line(row) + "5.20.1 block 0x10\r\n"; },
                 false, "Файл layouts.ini не принят:",
                 "строка 2: нужно 27 полей через пробел, а их 3", "Файл layouts.ini не принят"},
        // The version text is where the line says, but the class list is not.
        FileCase{"OnlyTheVersionTextMatches",
                 [](const MemoryLayout& row) {
                   MemoryLayout wrong = row;
                   wrong.row[kClassPointersAt] = row.row[kColumnCountAt];
                   return Row30Line(wrong);
                 },
                 false, "Раскладка из layouts.ini не подходит:", "5.19.77: нет класса SPBFUT",
                 "Раскладка из layouts.ini не подходит: 5.19.77: нет класса SPBFUT"},
        // The file's row does not find the version text: the row is named, not a mismatch of
        // versions.
        FileCase{"TheRowMissesTheVersionText",
                 [](const MemoryLayout& row) {
                   MemoryLayout wrong = row;
                   wrong.row[kVersionTextAt] += 4;
                   return Row30Line(wrong);
                 },
                 false, "Раскладка из layouts.ini не подходит:",
                 "5.19.77: по столбцу 17 нет текста версии 5.19.0.77",
                 "Раскладка из layouts.ini не подходит: 5.19.77: по столбцу 17 нет текста версии "
                 "5.19.0.77"}),
    [](const ::testing::TestParamInfo<FileCase>& info) { return std::string(info.param.name); });

TEST_F(LayoutsFormTest, TheFilesBuildsAreNamedAtStartUp) {
  WriteLayouts(Row30Line(*BuiltInLayout(30)));
  Start();
  EXPECT_TRUE(JournalShows("5.24.58 (встроенные); 5.19.77 (layouts.ini)"));
}

// The finder's button over a terminal with a layout drawn at random: the proposal is asked about
// first; "no" writes nothing and leaves the build unread, "yes" writes the line and the terminal
// is read by it.
TEST_F(LayoutsFormTest, TheFindersProposalIsWrittenOnlyOnYesAndThenRead) {
  SceneOptions options;
  options.seed = 5;
  options.layout = image::DrawLayout(5, TableWalk::kTableObject, image::Relations::kKept,
                                     {kSceneDataBegin, kSceneDataEnd});
  const auto scene = std::make_shared<Scene>(options);
  std::shared_ptr<const platform::ProcessMemory> memory(scene, &scene->Memory());
  system().AddProcess("InfoClass", kTerminalWindow, kTerminalProcess, memory, kTerminalExe);
  system().file_versions[kTerminalExe] = kUnlisted;
  WriteSettings(SettingsText({{2, "A0123456"}, {8, "0"}}));
  Start();
  ASSERT_EQ(window().Caption(), "<>");

  system().confirm_answer = false;
  c().Button5.UserClick();
  backend.RunUntilIdle();
  ASSERT_EQ(system().confirmations.size(), 1u);
  const std::string line = FormatLayoutLine({5, 19, 77, scene->Expected()});
  EXPECT_NE(system().confirmations[0].find(line), std::string::npos) << system().confirmations[0];
  EXPECT_NE(system().confirmations[0].find("Записать раскладку в layouts.ini?"), std::string::npos);
  EXPECT_FALSE(std::filesystem::exists(LayoutsPath()));
  EXPECT_EQ(window().Caption(), "<>");
  EXPECT_TRUE(JournalShows("Найденная раскладка не записана"));

  system().confirm_answer = true;
  c().Button5.UserClick();
  backend.RunUntilIdle();
  EXPECT_EQ(system().confirmations.size(), 2u);
  EXPECT_NE(ReadLayouts().find(line + "\r\n"), std::string::npos);
  EXPECT_EQ(window().Caption(), "Velkor(51977)");
  EXPECT_TRUE(c().Button1.Enabled());
  const auto terminal = form->State().QuikTerminal.Snapshot();
  ASSERT_NE(terminal, nullptr);
  EXPECT_TRUE(terminal->OwnLayout());
  EXPECT_TRUE(JournalShows("Раскладка 5.19.77 записана в layouts.ini"));
}

// A layout found while the terminal had no trades yet reads none: the day's result is unknown
// rather than a flat 0 that a loss limit would never reach.
TEST_F(LayoutsFormTest, ADayWithoutTheTradeTableIsUnknownNotFlat) {
  RunUnlistedAtRow30();
  MemoryLayout without_trades = *BuiltInLayout(30);
  without_trades.row[kTradesAt] = 0;
  WriteLayouts(Row30Line(without_trades));
  Start();
  ASSERT_EQ(window().Caption(), "Velkor(51977)");
  ASSERT_NE(form->Watch(), nullptr);
  // Each look names the contract; the result stays unknown through them.
  for (int i = 0; i < 500 && form->Watch()->View().sec_code.empty(); ++i)
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  EXPECT_EQ(form->Watch()->View().sec_code, "RIZ1");
  EXPECT_EQ(form->Watch()->View().result, std::nullopt);
}

TEST_F(LayoutsFormTest, TheButtonWithoutATerminalSaysSoAndAsksNothing) {
  Start();
  c().Button5.UserClick();
  backend.RunUntilIdle();
  EXPECT_TRUE(system().confirmations.empty());
  ASSERT_EQ(system().messages.size(), 1u);
  EXPECT_EQ(system().messages[0], "Квик из папки настроек не запущен: раскладку искать негде.");
  EXPECT_FALSE(std::filesystem::exists(LayoutsPath()));
}

}  // namespace
}  // namespace velkor::testing
