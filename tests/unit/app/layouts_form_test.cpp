// The window with layouts beyond the built-in ones: layouts.ini at start-up (taken, rejected,
// refused by its check) and the finder's button.
#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <functional>
#include <sstream>
#include <thread>

#include "app/window_messages.h"
#include "finder_scene.h"
#include "layouts/layout_line.h"
#include "practice/image/layout_placement.h"
#include "reader/terminal.h"
#include "reader/terminal_records.h"
#include "support/form_fixture.h"
#include "trading/day_watch.h"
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
                 std::string(kNoLayout.first), std::string(kNoLayout.second), "(встроенные)"},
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

// The unlisted build's terminal at row 30 with a day of the trader's: two trades of RIZ1, its
// position, an order, and the line of layouts.ini for row 30 as `damage` leaves it.
class TradedLayoutTest : public LayoutsFormTest {
 protected:
  void Run(const std::function<void(MemoryLayout&)>& damage) {
    WriteSettings(SettingsText({{2, "A0123456"}, {8, "0"}}));
    Terminal& t = RunTerminal(30, kUnlisted, "5.19.0.77");
    t.image.SetIntegerCell(0, 0, 150000);
    t.image.SetDoubleCell(0, 1, 150010);
    t.image.AddTrade({0, records::kBuy, 150010, 3});
    t.image.AddTrade({0, 1, 150000, 1});
    t.image.AddPosition("A0123456", "RIZ1", 2);
    t.image.AddOrder({5'000'000'001.0, 0});
    MemoryLayout layout = *BuiltInLayout(30);
    damage(layout);
    WriteLayouts(Row30Line(layout));
    Start();
  }
  // A second of the window's watch.
  void Watch() { window().AdvanceTime(std::chrono::milliseconds(TForm1::kWatchIntervalMs)); }
  std::shared_ptr<const velkor::Terminal> Read() { return form->State().QuikTerminal.Snapshot(); }
};

TEST_F(TradedLayoutTest, ARowWithATradeColumnMovedIsRefusedAndNothingIsTraded) {
  Run([](MemoryLayout& layout) { layout.row[kTradeQuantityOffset] += 4; });
  EXPECT_EQ(window().Caption(), "<>");
  EXPECT_EQ(Read(), nullptr);
  EXPECT_FALSE(c().Button1.Enabled());
  EXPECT_EQ(c().Label15.Caption(), "Раскладка из layouts.ini не подходит:");
  EXPECT_EQ(c().Label16.Caption().rfind("5.19.77: сделка 0: количество ", 0), 0u)
      << c().Label16.Caption();
  EXPECT_TRUE(JournalShows("Раскладка из layouts.ini не подходит: 5.19.77: сделка 0: количество"));
  Watch();
  EXPECT_EQ(Read(), nullptr);
  EXPECT_TRUE(Fake().sent.empty());
}

// The positions, trades and orders are read from a check again a whole second after the
// terminal was found (the second look: the first may come at once); until then nothing is read
// from them.
TEST_F(TradedLayoutTest, TheTablesAreTakenAtTheCheckASecondOn) {
  Run([](MemoryLayout&) {});
  ASSERT_EQ(window().Caption(), "Velkor(51977)");
  ASSERT_NE(Read(), nullptr);
  EXPECT_FALSE(Read()->Has(TerminalTable::kPositions));
  EXPECT_FALSE(Read()->Has(TerminalTable::kTrades));
  EXPECT_FALSE(Read()->Has(TerminalTable::kOrders));
  Watch();
  EXPECT_FALSE(Read()->Has(TerminalTable::kTrades));
  Watch();
  ASSERT_NE(Read(), nullptr);
  EXPECT_TRUE(Read()->Has(TerminalTable::kPositions));
  EXPECT_TRUE(Read()->Has(TerminalTable::kTrades));
  EXPECT_TRUE(Read()->Has(TerminalTable::kOrders));
  EXPECT_TRUE(JournalShows(
      "Раскладка 5.19.77 из layouts.ini: проверены и читаются таблицы позиций, сделок, заявок"));
  // The position base is taken with them: the trades give the position the table shows.
  EXPECT_EQ(form->State().Instrument.Snapshot()->PositionBase, 0);
  EXPECT_EQ(form->State().Instrument.Snapshot()->TerminalGeneration, Read()->Generation());
}

// A column of lots moved onto the price reads like lots at first; the trader's next trade shows
// it, and the layout is refused while it is read, for as long as that terminal runs.
TEST_F(TradedLayoutTest, ALayoutThatStopsFollowingThePositionIsRefusedWhileRead) {
  Run([](MemoryLayout& layout) {
    layout.row[kTradeQuantityOffset] = layout.row[kTradePriceOffset];
  });
  Watch();
  Watch();
  ASSERT_NE(Read(), nullptr);
  ASSERT_TRUE(Read()->Has(TerminalTable::kTrades));
  terminal->image.AddTrade({0, records::kBuy, 150010, 1});
  terminal->image.SetPosition(0, 3);
  // One look may fall between the terminal's writes: two in a row tell.
  Watch();
  EXPECT_NE(Read(), nullptr);
  Watch();
  EXPECT_EQ(Read(), nullptr);
  EXPECT_EQ(window().Caption(), "<>");
  EXPECT_EQ(c().Label15.Caption(), "Раскладка из layouts.ini не подходит:");
  EXPECT_EQ(c().Label16.Caption().rfind("5.19.77: позиция RIZ1 по сделкам ", 0), 0u)
      << c().Label16.Caption();
  EXPECT_TRUE(JournalShows("Раскладка из layouts.ini не подходит: 5.19.77: позиция RIZ1"));
  Watch();
  EXPECT_EQ(Read(), nullptr);
  EXPECT_EQ(c().Label15.Caption(), "Раскладка из layouts.ini не подходит:");
}

// An order the trading interface reports must be in the order table the layout reads.
TEST_F(TradedLayoutTest, AnOrderTheInterfaceReportsThatTheTableLacksRefusesTheLayout) {
  Run([](MemoryLayout&) {});
  Watch();
  Watch();
  ASSERT_NE(Read(), nullptr);
  Fake().order_callback(0, 7, 5'000'000'777.0, "SPBFUT", "RIZ1", 150000, 1, 0, 0, 1, 0);
  backend.RunUntilIdle();
  Watch();
  Watch();
  EXPECT_EQ(Read(), nullptr);
  EXPECT_EQ(c().Label16.Caption(), "5.19.77: в таблице заявок нет заявки 5000000777");
}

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
