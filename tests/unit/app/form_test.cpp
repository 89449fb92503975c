/*
 * Drives the main window through its controls and checks the captions, the form's state and the
 * journal. A test first writes the settings and sets up the terminal and the fake library, then
 * calls Start, which takes them in. After that it clicks, types, moves the window's clock or calls
 * the library's callbacks. Destroying the form writes the settings, so closing is tested with
 * form.reset().
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include "app/window_messages.h"
#include "reader/terminal.h"
#include "support/form_fixture.h"
#include "trading/take_tread.h"
#include "unit/app/settings_lines.h"

namespace velkor::testing {
namespace {

// The caption joins the first, second and fourth numbers: 5, 24 and 58 give 52458.
constexpr platform::FileVersion kBuild52458{5, 24, 0, 58};

class FormTest : public ::testing::Test, public FormFixture {};

TEST_F(FormTest, WithoutTerminalTheWindowOpensAndSaysSo) {
  Start();
  EXPECT_EQ(window().Caption(), "Velkor(");
  EXPECT_FALSE(c().Button1.Enabled());
  EXPECT_EQ(c().Label15.Caption(), kQuikNotRunning.first);
  EXPECT_EQ(c().Label16.Caption(), kQuikNotRunning.second);
  EXPECT_EQ(c().Label13.Caption(), "Квик не найден");
  EXPECT_EQ(c().Label13.GetFont().color, platform::kRed200);
  EXPECT_EQ(c().Label14.Caption(), "Квик не подключен");
  EXPECT_EQ(form->State().QuikTerminal.Snapshot(), nullptr);
  // A scale of 0 marks a contract not yet read from a terminal; the price boxes have to cope with
  // it.
  EXPECT_EQ(form->State().Instrument.Snapshot()->PriceScale, 0);
  EXPECT_EQ(window().Left(), kDesignedLeft);
  EXPECT_EQ(window().Top(), kDesignedTop);
  // Without info.exe in the folder the library is not asked to connect.
  EXPECT_EQ(Fake().connect_calls, 0);
}

TEST_F(FormTest, ReadyTerminalGivesCaptionIndexesStepScaleAndPositionBase) {
  // Entry 2 is the account, which must match the position added below; entry 8 is the contract's
  // place in the list, where 3 is EDZ1.
  WriteSettings(SettingsText({{2, "ACC1"}, {8, "3"}}));
  Terminal& t = RunTerminal(30, kBuild52458, "5.24.0.58");
  t.image.AddPosition("ACC1", "EDZ1", 4);
  t.image.AddTrade({1, 0, 11700, 3});  // a buy of 3 explains 3 of the 4 lots
  Start();
  EXPECT_EQ(window().Caption(), "Velkor(52458)");
  EXPECT_EQ(form->State().BaseCaption, "Velkor(52458)");
  EXPECT_TRUE(c().Button1.Enabled());
  EXPECT_EQ(c().Label15.Caption(), "");
  const auto instrument = form->State().Instrument.Snapshot();
  EXPECT_EQ(instrument->SecCode, "EDZ1");
  EXPECT_EQ(instrument->BaseContract, "ED");
  EXPECT_EQ(instrument->ClassIndex, 0);
  EXPECT_EQ(instrument->SecIndex, 1);
  const auto read = form->State().QuikTerminal.Snapshot();
  ASSERT_NE(read, nullptr);
  EXPECT_EQ(read->Window(), kTerminalWindow);
  EXPECT_EQ(read->BidColumn(), 0);
  EXPECT_EQ(read->OfferColumn(), 1);
  EXPECT_EQ(instrument->TerminalGeneration, read->Generation());
  EXPECT_EQ(instrument->PriceStep, 1);
  // EDZ1 has 4 decimals, so the scale is 10 to the 4th.
  EXPECT_EQ(instrument->PriceScale, 10000);
  // The base is the part of the position that the session's trades do not explain: 4 - 3 = 1.
  EXPECT_EQ(instrument->PositionBase, 1);
  EXPECT_EQ(c().UpDown1.Max(), 5);
  for (const platform::UpDown* updown : c().PriceUpDowns)
    EXPECT_EQ(updown->Increment(), 1);
}

struct Mismatch {
  const char* name;
  platform::FileVersion file;
  // A std::string, not a const char*, because one case carries a NUL inside the text.
  std::string stored;
  int layout;
  const WindowMessage* shows;
};

class StartupMismatch : public FormTest, public ::testing::WithParamInterface<Mismatch> {};

// A known build whose memory says another version is another copy of the terminal; a build with
// no layout is the layout finder's.
TEST_P(StartupMismatch, EndsWithTheMismatchTexts) {
  const Mismatch& m = GetParam();
  RunTerminal(m.layout, m.file, m.stored);
  Start();
  EXPECT_EQ(window().Caption(), "<>");
  EXPECT_FALSE(c().Button1.Enabled());
  EXPECT_EQ(c().Label15.Caption(), m.shows->first);
  EXPECT_EQ(c().Label16.Caption(), m.shows->second);
  // A terminal whose memory does not read as its build's is never read.
  EXPECT_EQ(form->State().QuikTerminal.Snapshot(), nullptr);
}

// The first case agrees in the three numbers that name the build and differs in the third, 3
// against 0, which is enough to refuse it. In the second the text matches up to the NUL, and the
// length 11 (9 characters, the NUL and the x) keeps the rest. A version of all zeros counts as a
// mismatch even though file and memory agree.
INSTANTIATE_TEST_SUITE_P(
    Table, StartupMismatch,
    ::testing::Values(
        Mismatch{"ReleaseDiffers", {5, 24, 3, 58}, "5.24.0.58", 30, &kVersionMismatch},
        Mismatch{"NulThenPrintable",
                 {5, 24, 0, 58},
                 std::string("5.24.0.58\0x", 11),
                 30,
                 &kVersionMismatch},
        Mismatch{"BuildNotKnown", {5, 99, 0, 1}, "5.99.0.1", 30, &kNoLayout},
        Mismatch{"NoVersionResource", {0, 0, 0, 0}, "0.0.0.0", 30, &kVersionMismatch}),
    [](const auto& info) { return info.param.name; });

TEST_F(FormTest, PriceScaleFollowsTheDecimalsAndKeepsUnknownOnes) {
  // Two decimals give 100; 7 has no scale of its own and comes through as 7.
  for (const auto& [decimals, scale] : {std::pair{2, 100}, std::pair{7, 7}}) {
    // The old window must go first: closing it writes the settings file and would overwrite the
    // one written next.
    form.reset();
    WriteSettings(SettingsText({{8, "0"}}));
    Terminal& t = RunTerminal(30, kBuild52458, "5.24.0.58");
    (void)t;
    terminal->image.AddSecurity(0, "RIZ1", 5, static_cast<std::uint16_t>(decimals));  // later wins
    Start();
    EXPECT_EQ(form->State().Instrument.Snapshot()->PriceScale, scale) << decimals;
  }
}

TEST_F(FormTest, StatusLabelsFollowTheLibraryAndItsEvents) {
  RunTerminal(30, kBuild52458, "5.24.0.58");
  // The program file has to be there before Start, or the library is not asked to connect.
  system().files.insert(kTerminalExe);
  Fake().dll_connected_result = kTrans2QuikDllConnected;
  Fake().quik_connected_result = kTrans2QuikQuikConnected;
  Start();
  EXPECT_EQ(Fake().connect_calls, 1);
  EXPECT_EQ(c().Label13.Caption(), "Квик найден");
  EXPECT_EQ(c().Label14.Caption(), "Квик подключен");

  const auto status = [&](std::int32_t event) {
    // The callback's effect is awaited here, so the labels can be checked right after each call.
    Fake().status_callback(event, 0, nullptr);
    backend.RunUntilIdle();
  };
  c().Button1.UserClick();
  status(9);
  EXPECT_EQ(c().Label14.Caption(), "Квик не подключен");
  EXPECT_EQ(c().Label14.GetFont().color, platform::kRed200);
  status(11);
  EXPECT_EQ(c().Label13.Caption(), "Квик не найден");
  // Still started: the keys stay registered, so the button and the caption timer say so.
  EXPECT_EQ(c().Button1.Caption(), "Остановка");
  EXPECT_TRUE(c().Timer1.Enabled());
  // Values on both sides of the handled 8 to 11 must leave the labels as they are.
  for (std::int32_t ignored : {0, 7, 12, 99})
    status(ignored);
  EXPECT_EQ(c().Label13.Caption(), "Квик не найден");
  EXPECT_EQ(c().Label14.Caption(), "Квик не подключен");
  status(8);
  status(10);
  EXPECT_EQ(c().Label14.Caption(), "Квик подключен");
  EXPECT_EQ(c().Label13.Caption(), "Квик найден");
  // A link that is back is no longer red.
  EXPECT_EQ(c().Label13.GetFont().color, platform::kBlack);
  EXPECT_EQ(c().Label14.GetFont().color, platform::kBlack);
  // Each change once in the journal, in words.
  for (const char* line : {"Квик потерял связь с сервером", "Связь с квиком потеряна",
                           "Квик подключен к серверу", "Связь с квиком есть"})
    EXPECT_TRUE(JournalShows(line)) << line;
}

TEST_F(FormTest, BothExitsStartSwitchedOffWhateverTheFileSays) {
  // Entries 18 and 21 ask for the two exits to be on; the window must come up with both off all
  // the same.
  WriteSettings(SettingsText({{8, "0"}, {18, "TRUE"}, {21, "TRUE"}}));
  Start();
  EXPECT_FALSE(c().CheckBox1.Checked());
  EXPECT_FALSE(c().CheckBox2.Checked());
}

TEST_F(FormTest, PriceBoxesShowScaledDistancesAndTakeTypedPrices) {
  WriteSettings(SettingsText({{5, "5"}, {8, "0"}}));
  RunTerminal(30, kBuild52458, "5.24.0.58");
  // Step 5 and 2 decimals, set before Start reads them: the scale is 100, so a stored distance of
  // 5 shows as 0,05.
  terminal->image.AddSecurity(0, "RIZ1", 5, 2);
  Start();
  EXPECT_EQ(c().Edit5.Text(), "0,05");
  // One click adds the price step: 5 + 5 = 10, shown as 0,1 without a trailing zero.
  c().UpDown5.ClickUp();
  EXPECT_EQ(c().UpDown5.Position(), 10);
  EXPECT_EQ(c().Edit5.Text(), "0,1");
  // A typed price counts as it is typed, in scaled units; the box keeps what is typed until
  // Enter, then shows the distance it became.
  c().Edit5.UserType("1,2");
  EXPECT_EQ(c().UpDown5.Position(), 120);
  c().Edit5.UserType("1,23");
  // 1,23 times 100 is 123; a typed distance is not rounded to the step of 5.
  EXPECT_EQ(c().UpDown5.Position(), 123);
  EXPECT_EQ(c().Edit5.Text(), "1,23");
  c().Edit5.UserCommit();
  EXPECT_EQ(c().Edit5.Text(), "1,23");
  // Text that is no price (yet) changes nothing, and Enter puts the distance back.
  c().Edit5.UserType("");
  c().Edit5.UserType("abc");
  EXPECT_EQ(c().UpDown5.Position(), 123);
  c().Edit5.UserCommit();
  EXPECT_EQ(c().Edit5.Text(), "1,23");
  c().Edit5.UserType("99");
  // 99 would be 9900, far above the upper end of 500, which shows as 5 after Enter.
  EXPECT_EQ(c().UpDown5.Position(), 500);  // held to the range
  c().Edit5.UserCommit();
  EXPECT_EQ(c().Edit5.Text(), "5");
}

TEST_F(FormTest, ATypedExitDistanceReachesTheEngineWithoutEnter) {
  RunTerminal(30, kBuild52458, "5.24.0.58");
  Start();
  ASSERT_NE(form->Engine(), nullptr);
  // No UserCommit follows: the change of text alone must carry the distance to the engine.
  c().Edit3.UserType("70");
  EXPECT_EQ(c().UpDown3.Position(), 70);
  EXPECT_EQ(form->Engine()->View().Distances.Activation, 70);
}

TEST_F(FormTest, TheLotsBoxFollowsTheContractsLargestOrder) {
  WriteSettings(SettingsText({{3, "5"}, {8, "1"}}));  // LKZ1 takes 5 lots
  RunTerminal(30, kBuild52458, "5.24.0.58");
  Start();
  EXPECT_EQ(c().UpDown1.Position(), 5);
  // The limit falls from 5 to 3, so the position and the text of the box must come down with it.
  c().ComboBox1.UserSelect(0);  // RIZ1: at most 3
  EXPECT_EQ(c().UpDown1.Max(), 3);
  EXPECT_EQ(c().UpDown1.Position(), 3);
  EXPECT_EQ(c().Edit4.Text(), "3");
}

TEST_F(FormTest, PriceBoxesSurviveAScaleOfZero) {
  // No terminal runs, so the scale stays 0 and cannot be used to divide. The distance is shown as
  // it is, and a click moves it by 1, from -2 to -1.
  WriteSettings(SettingsText({{4, "-2"}}));
  Start();
  EXPECT_EQ(c().Edit6.Text(), "-2");
  c().UpDown6.ClickUp();
  EXPECT_EQ(c().Edit6.Text(), "-1");
}

TEST_F(FormTest, CaptionTimerAddsTheExitsSuffixOnceStarted) {
  RunTerminal(30, kBuild52458, "5.24.0.58");
  Start();
  // Twice the wait used below, to show that time alone adds no suffix before the start button is
  // pressed.
  window().AdvanceTime(std::chrono::milliseconds(300));
  EXPECT_EQ(window().Caption(), "Velkor(52458)");
  c().Button1.UserClick();
  EXPECT_EQ(c().Button1.Caption(), "Остановка");
  window().AdvanceTime(std::chrono::milliseconds(150));
  // The suffix keeps its comma with both exits off; T stands before it for CheckBox1 and S after
  // it for CheckBox2.
  EXPECT_EQ(window().Caption(), "Velkor(52458)(,)");
  c().CheckBox2.UserClick();
  window().AdvanceTime(std::chrono::milliseconds(150));
  EXPECT_EQ(window().Caption(), "Velkor(52458)(,S)");
  c().CheckBox1.UserClick();
  window().AdvanceTime(std::chrono::milliseconds(150));
  EXPECT_EQ(window().Caption(), "Velkor(52458)(T,S)");
  // Stop, then start again: the timer keeps running all along.
  c().Button1.UserClick();
  EXPECT_EQ(c().Button1.Caption(), "Запуск");
  EXPECT_TRUE(c().Timer1.Enabled());
  c().Button1.UserClick();
  EXPECT_EQ(c().Button1.Caption(), "Остановка");
}

TEST_F(FormTest, FolderButtonTakesTheChosenFilesFolder) {
  Start();
  system().chosen_file = "C:\\QUIK2\\info.exe";
  c().Button4.UserClick();
  EXPECT_EQ(c().LabeledEdit1.Text(), "C:\\QUIK2");
  // With no file chosen, as when the dialog is cancelled, the folder already in the box must stay.
  system().chosen_file.reset();
  c().Button4.UserClick();
  EXPECT_EQ(c().LabeledEdit1.Text(), "C:\\QUIK2");
}

TEST_F(FormTest, ClosingWritesTheSettingsAndAFailureIsShownButDestructionGoesOn) {
  Start();
  c().LabeledEdit2.SetText("ACC9");
  form.reset();
  // Opened as binary so that the line ends are compared as written, CR and LF.
  std::ifstream in(SettingsPath(), std::ios::binary);
  std::stringstream text;
  text << in.rdbuf();
  // The first two lines, folder and account, take exactly 30 characters: 22 + 2 + 4 + 2.
  EXPECT_EQ(text.str().substr(0, 30), "C:\\Program Files\\QUIK\\\r\nACC9\r\n");
  EXPECT_TRUE(system().errors.empty());

  std::filesystem::remove(SettingsPath());
  // A folder of that name cannot be opened for writing, so the save on closing fails. The failure
  // must end up as one shown error that names the file, not as an exception out of the destructor.
  std::filesystem::create_directories(SettingsPath());  // a folder where the file should go
  Start();
  form.reset();
  ASSERT_EQ(system().errors.size(), 1u);
  EXPECT_NE(system().errors[0].find("options.ini"), std::string::npos);
}

}  // namespace
}  // namespace velkor::testing
