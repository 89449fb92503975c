// options.ini read and written through its one table of fields: a whole file round trip, and a
// table of damaged files (an unreadable line at each place, numbers out of range or past 16 bits,
// CR, LF and NUL inside a line, lines lost or added, an empty and a missing file), each ending
// with every value within its control's range, no key the file did not name for that command,
// and the message naming the line.

#include "app/settings_file.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <set>
#include <sstream>

#include "app/instrument_table.h"
#include "app/settings_fields.h"
#include "platform/headless/fake_system.h"
#include "platform/headless/headless_window.h"

namespace velkor {
namespace {

// Googletest makes a new fixture for each test, so the controls and window start as constructed.
// Within one test they carry over from one Read() to the next.
class SettingsFileTest : public ::testing::Test {
 protected:
  SettingsFileTest() {
    // The name is readable here because the current test is set before its fixture is constructed.
    // A parameterised test's name holds a slash, as in
    // "KeepsItsDefaultAndTheOtherLinesAreTaken/3", so the folder can be two levels deep and needs
    // create_directories.
    folder_ =
        std::filesystem::temp_directory_path() /
        ("velkor-settings-" + std::to_string(::testing::UnitTest::GetInstance()->random_seed()) +
         "-" + ::testing::UnitTest::GetInstance()->current_test_info()->name());
    // Clears what an interrupted run may have left: a leftover options.ini would make the
    // missing-file test find one.
    std::filesystem::remove_all(folder_);
    std::filesystem::create_directories(folder_);
    path_ = (folder_ / "options.ini").string();
    // DefaultLines() places its own window the same way. Without this the window's two lines would
    // differ from the defaults in every whole-text comparison.
    window_.SetPosition(kDesignedLeft, kDesignedTop);
  }
  ~SettingsFileTest() override { std::filesystem::remove_all(folder_); }

  // Binary mode keeps CR, LF and NUL as given on every platform. The stream closes on return, so a
  // Read() that follows sees all the bytes.
  void WriteRaw(const std::string& bytes) {
    std::ofstream out(path_, std::ios::binary);
    out << bytes;
  }
  SettingsReport Read() { return ReadSettingsFile(path_, controls_, window_, system_); }
  // The text the controls would be saved as. Comparing it checks every setting at once, where the
  // named checks look at one control each.
  std::string Written() { return FormatSettings(controls_, window_, system_); }
  std::string FileBytes(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream bytes;
    bytes << in.rdbuf();
    return bytes.str();
  }

  std::filesystem::path folder_;
  std::string path_;
  platform::FakeSystem system_;
  platform::HeadlessWindow window_;
  MainControls controls_;
};

using Lines = std::vector<std::string>;

// A whole file of the trader's, every line differing from its default: LKZ1 (up to 5 lots),
// keys on every command, Ctrl+F5 among them, breakeven and trailing set, the limits, and a limit
// stop with its slippage allowance.
Lines GoodLines() {
  return {"C:\\QUIK", "ACC1",  "2",    "3",    "4",     "5",    "6",    "1",    "66",   "67",
          "68",       "69",    "70",   "71",   "72",    "73",   "TRUE", "TRUE", "120",  "300",
          "TRUE",     "55",    "60",   "65",   "16500", "123",  "100",  "-20",  "TRUE", "150",
          "50",       "16506", "121",  "7",    "70",    "25",   "3",    "4",    "5",    "6",
          "7",        "5000",  "6000", "7000", "8000",  "9000", "120",  "FALSE"};
}

// The file as it was before the later settings were added: its first `count` lines.
Lines EarlierLines(int count) {
  Lines lines = GoodLines();
  // Meant only to shorten: a count above the whole file's would pad it with empty lines.
  lines.resize(static_cast<std::size_t>(count));
  return lines;
}

// The lines some setting has.
std::vector<int> FieldLines() {
  // Runs while the parameterised tests are being registered, before any fixture exists, so it may
  // rely only on the table of fields.
  std::vector<int> lines;
  for (const SettingField& f : SettingFields())
    lines.push_back(f.line);
  std::sort(lines.begin(), lines.end());
  return lines;
}

Lines With(Lines lines, std::initializer_list<std::pair<int, std::string>> changes) {
  for (const auto& [line, text] : changes)
    lines[static_cast<std::size_t>(line - 1)] = text;
  return lines;
}

// The last line gets its CR LF too, as in the text FormatSettings makes, so the two can be
// compared whole.
std::string Join(const Lines& lines) {
  std::string out;
  for (const auto& line : lines)
    out += line + "\r\n";
  return out;
}

std::string FileWith(std::initializer_list<std::pair<int, std::string>> changes) {
  return Join(With(GoodLines(), changes));
}

// What the controls hold at their designed defaults, line by line.
Lines DefaultLines() {
  // Taken from freshly made controls and not from a list written out here, so a changed default
  // needs no change in these tests.
  platform::FakeSystem system;
  platform::HeadlessWindow window;
  window.SetPosition(kDesignedLeft, kDesignedTop);
  const MainControls controls;
  std::istringstream text(FormatSettings(controls, window, system));
  Lines lines;
  // getline splits at the LF and leaves the CR as the last character, which the next line cuts
  // off. The text ends with a line end, so no empty entry follows.
  for (std::string line; std::getline(text, line);)
    lines.push_back(line.substr(0, line.size() - 1));  // without the CR
  return lines;
}

// A set drops the order and merges several problems of one line. The order is checked in
// TheMessageSaysWhatIsWrongAndWhatIsTaken.
std::set<int> LinesNamed(const SettingsReport& report) {
  std::set<int> lines;
  for (const SettingsProblem& problem : report.problems)
    lines.insert(problem.line);
  return lines;
}

// What must hold after any file: every number within its control's range, and every key one
// that the file names on that command's own line of a whole file, or none.
void ExpectNothingOutOfBounds(const MainControls& c, const platform::Window& window,
                              const std::string& file) {
  // Splits the raw bytes again here, apart from the reader under test, so a reader that mixed up
  // its lines could not also mislead this check.
  Lines lines;
  std::istringstream in(file);
  for (std::string line; std::getline(in, line);)
    lines.push_back(line.empty() || line.back() != '\r' ? line : line.substr(0, line.size() - 1));
  // Blank lines at the end do not count. With "\r\n \r\n" after 48 lines there are 50 entries, and
  // dropping two gives 48 again; otherwise the keys of that accepted file would be reported as
  // wrongly armed.
  while (!lines.empty() && lines.back().find_first_not_of(" \t") == std::string::npos)
    lines.pop_back();
  // With any other number of lines a key may stand on another command's line, so then every code
  // must be 0.
  const bool whole = lines.size() == static_cast<std::size_t>(kSettingsLines) ||
                     std::find(std::begin(kEarlierSettingsLines), std::end(kEarlierSettingsLines),
                               static_cast<int>(lines.size())) != std::end(kEarlierSettingsLines);
  for (const platform::UpDown* updown : c.PriceUpDowns) {
    EXPECT_GE(updown->Position(), updown->Min()) << updown->Name();
    EXPECT_LE(updown->Position(), updown->Max()) << updown->Name();
  }
  // The upper limit of the lots follows the instrument chosen: 3 for RIZ1, 5 for LKZ1, and the
  // box's own maximum when none is chosen.
  const auto choice = InstrumentForItem(c.ComboBox1.ItemIndex());
  EXPECT_GE(c.UpDown1.Position(), 1);
  EXPECT_LE(c.UpDown1.Position(), choice ? choice->MaxLots : c.UpDown1.Max());
  EXPECT_GE(c.ComboBox1.ItemIndex(), -1);
  EXPECT_LE(c.ComboBox1.ItemIndex(), 4);
  EXPECT_GE(window.Top(), -32768);
  EXPECT_LE(window.Top(), 32767);
  for (const SettingField& f : SettingFields()) {
    if (f.kind != SettingKind::kHotKey) continue;
    const std::int32_t code = f.get(c, window);
    if (code == 0) continue;
    // Compares text, not numbers, so a code cut to 16 bits is caught: 65601 would arm 65, which is
    // not "65601". It also means that a table case must write an accepted key in plain digits,
    // without blanks or a plus. The size test comes first because an earlier file ends before the
    // later keys' lines.
    EXPECT_TRUE(whole && f.line <= static_cast<int>(lines.size()) &&
                lines[static_cast<std::size_t>(f.line - 1)] == std::to_string(code))
        << "line " << f.line << " armed " << code;
  }
  for (const platform::UpDown* updown : c.RiskUpDowns) {
    EXPECT_GE(updown->Position(), updown->Min()) << updown->Name();
    EXPECT_LE(updown->Position(), updown->Max()) << updown->Name();
  }
  for (const RiskRow& row : c.RiskRows) {
    // The daily loss is a text box without an up-down to hold its range, so its text itself must
    // read as an allowed amount.
    const auto loss = DailyLossOf(row.DailyLoss);
    EXPECT_TRUE(loss.has_value()) << row.DailyLoss.Name() << " " << row.DailyLoss.Text();
  }
}

// A file that is not there is no damage: nothing is named and there is nothing to back up, unlike
// an empty file, which is named as a whole.
TEST_F(SettingsFileTest, MissingFileKeepsEveryDefaultAndArmsNoKey) {
  const SettingsReport report = Read();
  EXPECT_FALSE(report.found);
  EXPECT_TRUE(report.problems.empty());
  EXPECT_FALSE(report.NeedsBackup());
  EXPECT_EQ(Written(), Join(DefaultLines()));
  for (const platform::HotKey* hotkey : controls_.HotKeys)
    EXPECT_EQ(hotkey->Code(), 0) << hotkey->Name();
}

TEST_F(SettingsFileTest, FullFileRestoresEveryControlAndWritesBackTheSame) {
  WriteRaw(FileWith({}));
  const SettingsReport report = Read();
  EXPECT_TRUE(report.found);
  EXPECT_TRUE(report.problems.empty());
  const auto& c = controls_;
  EXPECT_EQ(c.LabeledEdit1.Text(), "C:\\QUIK");
  EXPECT_EQ(c.LabeledEdit2.Text(), "ACC1");
  EXPECT_EQ(c.UpDown1.Position(), 2);
  EXPECT_EQ(c.UpDown6.Position(), 3);  // line 4 is UpDown6, line 5 UpDown5
  EXPECT_EQ(c.UpDown5.Position(), 4);
  EXPECT_EQ(c.UpDown7.Position(), 5);
  EXPECT_EQ(c.UpDown8.Position(), 6);
  EXPECT_EQ(c.ComboBox1.ItemIndex(), 1);
  for (int i = 0; i < 8; ++i)
    EXPECT_EQ(c.HotKeys[i]->Code(), 66 + i);
  EXPECT_TRUE(c.RadioButton1.Checked());
  EXPECT_FALSE(c.RadioButton2.Checked());
  EXPECT_TRUE(c.CheckBox1.Checked());
  EXPECT_EQ(window_.Top(), 120);
  EXPECT_EQ(window_.Left(), 300);
  EXPECT_TRUE(c.CheckBox2.Checked());
  EXPECT_EQ(c.UpDown2.Position(), 55);
  EXPECT_EQ(c.UpDown3.Position(), 60);
  EXPECT_EQ(c.UpDown4.Position(), 65);
  EXPECT_EQ(c.HotKey9.Code(), 16500);  // Ctrl+F5, kept as stored
  EXPECT_EQ(c.HotKey10.Code(), 123);
  EXPECT_EQ(c.UpDown9.Position(), 100);
  EXPECT_EQ(c.UpDown10.Position(), -20);
  EXPECT_TRUE(c.CheckBox3.Checked());
  EXPECT_EQ(c.UpDown11.Position(), 150);
  EXPECT_EQ(c.UpDown12.Position(), 50);
  EXPECT_EQ(c.HotKey11.Code(), 16506);
  EXPECT_EQ(c.HotKeyKill.Code(), 121);
  EXPECT_EQ(c.UpDownPerSecond.Position(), 7);
  EXPECT_EQ(c.UpDownPerMinute.Position(), 70);
  EXPECT_EQ(c.UpDownStorm.Position(), 25);
  for (std::size_t i = 0; i < kRiskRows; ++i) {
    EXPECT_EQ(c.RiskRows[i].MaxPosition.Position(), 3 + static_cast<int>(i));
    EXPECT_EQ(c.RiskRows[i].DailyLoss.Text(), std::to_string(5000 + 1000 * i));
  }
  EXPECT_EQ(c.UpDownSlippage.Position(), 120);
  EXPECT_TRUE(c.RadioStopLimit.Checked());
  EXPECT_FALSE(c.RadioStopAtMarket.Checked());
  // This alone would miss two settings swapped both in reading and in writing, which is why the
  // controls are also checked by name above.
  EXPECT_EQ(Written(), FileWith({}));
}

TEST_F(SettingsFileTest, AFileOfEarlierLinesReadsAsBeforeAndTheLaterOnesKeepTheirDefaults) {
  // The controls are not made anew between counts, so a value left from the pass before would show
  // here as a line that is not at its default.
  for (const int count : kEarlierSettingsLines) {
    SCOPED_TRACE(count);
    const Lines earlier = EarlierLines(count);
    WriteRaw(Join(earlier));
    const SettingsReport report = Read();
    EXPECT_TRUE(report.problems.empty());
    EXPECT_FALSE(report.NeedsBackup());
    // The written text always has the full number of lines: the earlier file's own lines first,
    // then defaults for the rest.
    Lines expected = DefaultLines();
    std::copy(earlier.begin(), earlier.end(), expected.begin());
    EXPECT_EQ(Written(), Join(expected));
  }
}

// Each line of a whole file made unreadable in the way its kind can be: that one setting keeps
// its default and is named; every other line is still taken.
class UnreadableLine : public SettingsFileTest, public ::testing::WithParamInterface<int> {};

TEST_P(UnreadableLine, KeepsItsDefaultAndTheOtherLinesAreTaken) {
  const int line = GetParam();
  const auto field = std::find_if(SettingFields().begin(), SettingFields().end(),
                                  [line](const SettingField& f) { return f.line == line; });
  ASSERT_NE(field, SettingFields().end());
  std::string bad;
  // Each kind needs its own damage. Nearly any text is a valid text setting, so only a NUL spoils
  // it, and the explicit length 5 keeps the literal from ending there. Numbers and keys get digits
  // followed by a letter, which must not be read as 20.
  switch (field->kind) {
    case SettingKind::kText:
      bad = std::string("AC\0C1", 5);
      break;
    case SettingKind::kFlag:
      bad = "\xC4\xC0";  // "ДА"
      break;
    default:
      bad = "20\xEF";  // "20п"
  }
  const std::string file = FileWith({{line, bad}});
  WriteRaw(file);
  const SettingsReport report = Read();
  EXPECT_EQ(LinesNamed(report), std::set<int>{line});
  EXPECT_TRUE(report.NeedsBackup());
  EXPECT_EQ(Written(), Join(With(GoodLines(), {{line, DefaultLines()[line - 1]}})));
  ExpectNothingOutOfBounds(controls_, window_, file);
  ASSERT_FALSE(report.problems.empty());
  // rfind with position 0 can match only at the start, so this tests the beginning of the message
  // and leaves its ending free.
  EXPECT_EQ(ProblemText(report.problems[0])
                .rfind("options.ini, строка " + std::to_string(line) + ": ", 0),
            0u)
      << ProblemText(report.problems[0]);
}

// The values come from the table of fields, so a new setting gets its test without an edit here.
INSTANTIATE_TEST_SUITE_P(EveryLine, UnreadableLine, ::testing::ValuesIn(FieldLines()));

TEST_F(SettingsFileTest, TheMessageSaysWhatIsWrongAndWhatIsTaken) {
  WriteRaw(FileWith({{5, "20\xEF"}, {3, "99999999"}, {9, "65601"}}));
  const SettingsReport report = Read();
  ASSERT_EQ(report.problems.size(), 3u);
  EXPECT_EQ(ProblemText(report.problems[0]),
            "options.ini, строка 3: 99999999 — вне пределов 1…5; лот = 5");
  EXPECT_EQ(ProblemText(report.problems[1]),
            "options.ini, строка 5: «20п» — не число; отступ «Купить/Продать» = 1");
  EXPECT_EQ(ProblemText(report.problems[2]),
            "options.ini, строка 9: «65601» — не код клавиши; у команды «Купить по "
            "оффер+отступ» нет клавиши");
}

struct DamagedFile {
  // Also becomes the test's name through the lambda at the end of the table, so it must be unique
  // and made of letters, digits and underscores.
  const char* name;
  std::string file;
  // When the number of lines is wrong, the sets hold 0 and at most one further line, the first
  // that cannot be read, though lines moved after it would not fit their settings either.
  std::set<int> named;  // the lines the report names (0: the file as a whole)
  // What the case expects beyond the general bounds. It may be left empty, and the test then skips
  // it.
  std::function<void(const MainControls&, const platform::Window&)> check;
};

class DamagedFiles : public SettingsFileTest, public ::testing::WithParamInterface<DamagedFile> {};

TEST_P(DamagedFiles, HoldEveryValueArmNoUnnamedKeyAndNameTheLine) {
  const DamagedFile& d = GetParam();
  WriteRaw(d.file);
  const SettingsReport report = Read();
  EXPECT_EQ(LinesNamed(report), d.named);
  // A backup is wanted exactly when something is named, since saving later would replace what
  // could not be read.
  EXPECT_EQ(report.NeedsBackup(), !d.named.empty());
  ExpectNothingOutOfBounds(controls_, window_, d.file);
  if (d.check) d.check(controls_, window_);
}

// Nothing of the file was taken: every control as designed.
void AllDefaults(const MainControls& c, const platform::Window& w) {
  platform::FakeSystem system;
  EXPECT_EQ(FormatSettings(c, w, system), Join(DefaultLines()));
}

INSTANTIATE_TEST_SUITE_P(
    Table, DamagedFiles,
    ::testing::Values(
        // Numbers outside their control's range are held to it, never wrapped at 16 bits.
        DamagedFile{"LotsAboveTheContractsLargestOrder",
                    FileWith({{3, "99999999"}}),
                    {3},
                    [](const MainControls& c, const platform::Window&) {
                      EXPECT_EQ(c.UpDown1.Position(), 5);  // LKZ1
                    }},
        DamagedFile{"LotsHeldToRiz1",
                    FileWith({{3, "5"}, {8, "0"}}),
                    {3},
                    [](const MainControls& c, const platform::Window&) {
                      EXPECT_EQ(c.UpDown1.Position(), 3);
                    }},
        DamagedFile{"LotsZero",
                    FileWith({{3, "0"}}),
                    {3},
                    [](const MainControls& c, const platform::Window&) {
                      EXPECT_EQ(c.UpDown1.Position(), 1);
                    }},
        DamagedFile{"NegativeTakeProfit",
                    FileWith({{22, "-100"}}),
                    {22},
                    [](const MainControls& c, const platform::Window&) {
                      EXPECT_EQ(c.UpDown2.Position(), 1);
                    }},
        DamagedFile{"OffsetPast16Bits",
                    FileWith({{5, "40000"}, {4, "65537"}, {6, "-501"}}),
                    {4, 5, 6},
                    [](const MainControls& c, const platform::Window&) {
                      // Wrapped at 16 bits, 65537 would become 1, a valid offset that nobody would
                      // notice; held to the range it is 500. UpDown7 starts at 1, while UpDown6
                      // goes down to -500, as the next case shows.
                      EXPECT_EQ(c.UpDown5.Position(), 500);
                      EXPECT_EQ(c.UpDown6.Position(), 500);
                      EXPECT_EQ(c.UpDown7.Position(), 1);
                    }},
        DamagedFile{"PlacingOffsetBelowItsRange",
                    FileWith({{4, "-501"}}),
                    {4},
                    [](const MainControls& c, const platform::Window&) {
                      EXPECT_EQ(c.UpDown6.Position(), -500);
                    }},
        DamagedFile{"StopDistanceAboveItsRange",
                    FileWith({{24, "201"}, {23, "2147483648"}}),
                    {23, 24},
                    [](const MainControls& c, const platform::Window&) {
                      // 2147483648 is one more than a signed 32-bit number holds, so the reader
                      // must not lose the value before it is compared with the range.
                      EXPECT_EQ(c.UpDown4.Position(), 200);
                      EXPECT_EQ(c.UpDown3.Position(), 100);  // past 32 bits, held all the same
                    }},
        DamagedFile{"LimitsOutsideTheirRanges",
                    FileWith({{34, "0"}, {35, "601"}, {37, "-1"}, {42, "1000000000"}}),
                    {34, 35, 37, 42},
                    [](const MainControls& c, const platform::Window&) {
                      EXPECT_EQ(c.UpDownPerSecond.Position(), 1);
                      EXPECT_EQ(c.UpDownPerMinute.Position(), 600);
                      EXPECT_EQ(c.RiskRows[0].MaxPosition.Position(), 0);
                      EXPECT_EQ(c.RiskRows[0].DailyLoss.Text(), "999999999");
                    }},
        DamagedFile{"WindowFarOffTheScreen",
                    FileWith({{19, "99999999"}, {20, "-99999999"}}),
                    {19, 20},
                    [](const MainControls&, const platform::Window& w) {
                      EXPECT_EQ(w.Top(), 32767);
                      EXPECT_EQ(w.Left(), -32768);
                    }},
        DamagedFile{"NoSuchInstrument",
                    FileWith({{8, "5"}, {3, "4"}}),
                    {8, 3},
                    [](const MainControls& c, const platform::Window&) {
                      EXPECT_EQ(c.ComboBox1.ItemIndex(), -1);
                      EXPECT_EQ(c.UpDown1.Position(), 3);  // the box's own maximum
                    }},
        // Codes no key editor holds: past 16 bits ("A" once wrapped), negative, a modifier
        // without a key, bits that are no modifier.
        DamagedFile{"KeysThatAreNoKeys",
                    FileWith({{9, "65601"}, {10, "-1"}, {11, "8192"}, {12, "321"}}),
                    {9, 10, 11, 12},
                    [](const MainControls& c, const platform::Window&) {
                      // 65601 is 65536 + 65, 8192 is a modifier bit alone, and 321 is 256 + 65. A
                      // code that is refused leaves its command without a key and is not moved to
                      // the nearest valid one, as a number would be.
                      for (int i = 0; i < 4; ++i)
                        EXPECT_EQ(c.HotKeys[i]->Code(), 0);
                      EXPECT_EQ(c.HotKeys[4]->Code(), 70);
                    }},
        // Line ends and NUL inside a line.
        DamagedFile{
            "LineBreakInsideTheAccount", FileWith({{2, "SPB\r\nFUT"}}), {0, 3}, AllDefaults},
        DamagedFile{"LfInsideTheFolder", FileWith({{1, "C:\\QU\nIK"}}), {0, 3}, AllDefaults},
        DamagedFile{"LoneCrInsideTheAccount",
                    FileWith({{2, "SPB\rFUT"}}),
                    {2},
                    [](const MainControls& c, const platform::Window&) {
                      // This is the account box's designed default, which the test with a
                      // directory in the file's place expects too.
                      EXPECT_EQ(c.LabeledEdit2.Text(), "SPBFUT");
                      EXPECT_EQ(c.HotKey1.Code(), 66);
                    }},
        DamagedFile{"LoneCrInsideTheLots",
                    FileWith({{3, "2\r5"}}),
                    {3},
                    [](const MainControls& c, const platform::Window&) {
                      // The lots go back to their default of 1: neither the 2 before the CR nor 25
                      // is taken.
                      EXPECT_EQ(c.UpDown1.Position(), 1);
                    }},
        DamagedFile{"NulInsideTheAccount",
                    FileWith({{2, std::string("SPB\0FUT", 7)}}),
                    {2},
                    [](const MainControls& c, const platform::Window&) {
                      EXPECT_EQ(c.LabeledEdit2.Text(), "SPBFUT");
                    }},
        DamagedFile{
            "NulInsideAKey",
            FileWith({{10, std::string("11\0"
                                       "3",
                                       4)}}),
            {10},
            [](const MainControls& c, const platform::Window&) { EXPECT_EQ(c.HotKey2.Code(), 0); }},
        // Lines lost or added: every later line would be another setting's.
        DamagedFile{"TwoLinesMerged",
                    [] {
                      Lines lines = GoodLines();
                      lines[8] += lines[9];
                      lines.erase(lines.begin() + 9);
                      return Join(lines);
                    }(),
                    {0, 9},
                    AllDefaults},
        DamagedFile{"OnlyTwoLines", "D:\\Q\r\nACC\r\n", {0}, AllDefaults},
        // Only a whole file or one of the earlier lines is taken: any count between them, or
        // past the whole, may have lines moved.
        DamagedFile{"LineBreakInsideTheAccountOfAnEarlierFile",
                    Join(With(EarlierLines(kEarlierSettingsLines[0]), {{2, "SPB\r\nFUT"}})),
                    {0, 3},
                    AllDefaults},
        DamagedFile{"ALineAddedToAnEarlierFile",
                    [] {
                      Lines lines = EarlierLines(kEarlierSettingsLines[0]);
                      // Only the count is wrong here, and that is enough to refuse the whole file.
                      lines.push_back("100");
                      return Join(lines);
                    }(),
                    {0},
                    AllDefaults},
        DamagedFile{"LastLineLost",
                    [] {
                      Lines lines = GoodLines();
                      // Every line left can still be read, but the count cannot tell which one was
                      // lost, so none is trusted to be in its place.
                      lines.pop_back();
                      return Join(lines);
                    }(),
                    {0},
                    AllDefaults},
        DamagedFile{"ALineTooMany", FileWith({}) + "0\r\n", {0}, AllDefaults},
        DamagedFile{"EmptyFile", "", {0}, AllDefaults},
        DamagedFile{"BinaryBytes",
                    std::string("\x01\xff\x00zz\r\n\x80\x81", 9) + "\r\n\xfe\xfe",
                    {0, 1},
                    AllDefaults},
        DamagedFile{"TenMegabyteLine", std::string(10 * 1024 * 1024, 'x'), {0}, AllDefaults},
        // What an editor may leave that moves no line.
        DamagedFile{"BlankLinesAfterTheLast",
                    FileWith({}) + "\r\n \r\n",
                    {},
                    [](const MainControls& c, const platform::Window&) {
                      // A key from the file shows that it was really taken: with the defaults no
                      // command has a key.
                      EXPECT_EQ(c.HotKey10.Code(), 123);
                    }},
        DamagedFile{"NoLineEndAfterTheLast",
                    FileWith({}).substr(0, FileWith({}).size() - 2),
                    {},
                    [](const MainControls& c, const platform::Window&) {
                      // Cutting the last two bytes removes only the final CR LF, so the file still
                      // has 48 lines.
                      EXPECT_EQ(c.HotKey10.Code(), 123);
                    }},
        DamagedFile{"LfLineEnds",
                    [] {
                      std::string text;
                      for (const auto& line : GoodLines())
                        text += line + "\n";
                      return text;
                    }(),
                    {},
                    [](const MainControls& c, const platform::Window&) {
                      EXPECT_EQ(c.LabeledEdit1.Text(), "C:\\QUIK");
                      EXPECT_EQ(c.HotKey1.Code(), 66);
                    }},
        DamagedFile{"TwelveBetweenBlanksAndAPlus",
                    FileWith({{3, "  +4 \t"}}),
                    {},
                    [](const MainControls& c, const platform::Window&) {
                      // Blanks and a tab around a number and a plus before it are accepted, and 4
                      // is within LKZ1's limit.
                      EXPECT_EQ(c.UpDown1.Position(), 4);
                    }},
        DamagedFile{"FlagsCompareWhole",
                    FileWith({{17, "true"}, {18, " TRUE"}}),
                    {17, 18},
                    [](const MainControls& c, const platform::Window&) {
                      // Neither small letters nor a leading blank make a flag, so both settings
                      // keep their defaults, the second radio button and an empty check box.
                      EXPECT_TRUE(c.RadioButton2.Checked());
                      EXPECT_FALSE(c.CheckBox1.Checked());
                    }},
        DamagedFile{"NegativeOffsetAndNoInstrument",
                    FileWith({{4, "-3"}, {8, "-1"}}),
                    {},
                    [](const MainControls& c, const platform::Window&) {
                      EXPECT_EQ(c.UpDown6.Position(), -3);
                      // -1 is a valid value meaning that no instrument is chosen, so unlike the 5
                      // in NoSuchInstrument it is not named.
                      EXPECT_EQ(c.ComboBox1.ItemIndex(), -1);
                    }},
        DamagedFile{"CyrillicFolder",
                    FileWith({{1, "C:\\\xCA\xE2\xE8\xEA"}}),
                    {},  // "Квик"
                    [](const MainControls& c, const platform::Window&) {
                      // The file holds one byte for each Cyrillic letter, in the ANSI code page;
                      // the control holds the text converted.
                      EXPECT_EQ(c.LabeledEdit1.Text(), "C:\\Квик");
                    }}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(SettingsFileTest, DirectoryOfThatNameIsNamedAndCannotBeWritten) {
  std::filesystem::create_directories(path_);
  const SettingsReport report = Read();
  EXPECT_EQ(LinesNamed(report), std::set<int>{0});
  EXPECT_EQ(controls_.LabeledEdit2.Text(), "SPBFUT");
  const auto error = WriteSettingsFile(path_, controls_, window_, system_);
  ASSERT_TRUE(error.has_value());
  // Only the start is compared; what follows the colon is the reason.
  EXPECT_EQ(error->rfind("Не удалось создать файл «" + path_ + "»: ", 0), 0u) << *error;
}

TEST_F(SettingsFileTest, WritesEveryLineInTheAnsiCodePage) {
  controls_.LabeledEdit1.SetText("C:\\Квик");
  controls_.UpDown6.SetPosition(-3);
  controls_.ComboBox1.SetItemIndex(-1);
  ASSERT_FALSE(WriteSettingsFile(path_, controls_, window_, system_).has_value());
  const std::string text = FileBytes(path_);
  EXPECT_EQ(std::count(text.begin(), text.end(), '\n'), kSettingsLines);
  // Nine bytes are "C:\\", four letters of one byte each, and CR LF. In UTF-8 the letters alone
  // would take eight.
  EXPECT_EQ(text.substr(0, 9), "C:\\\xCA\xE2\xE8\xEA\r\n");
  // The line ends on both sides make this match a whole line and not part of a longer number.
  EXPECT_NE(text.find("\r\n-3\r\n"), std::string::npos);
  EXPECT_NE(text.find("\r\n-1\r\n"), std::string::npos);
}

TEST_F(SettingsFileTest, TheBackupIsTheFileByteForByteAndReplacesAnOlderOne) {
  // An added line, a NUL and no line end at the end: a copy made through the settings reader or as
  // lines of text would not keep these bytes.
  const std::string damaged = FileWith({{2, "SPB\r\nFUT"}}) + std::string("\0\xff", 2);
  WriteRaw(damaged);
  // The older copy is longer than the new one, so overwriting it without first emptying it would
  // leave its tail behind. The temporary stream is closed at the end of the statement, before the
  // backup is made.
  std::ofstream(path_ + ".bak") << "an older copy, longer than the file itself ......... "
                                << std::string(4096, '.');
  ASSERT_FALSE(KeepSettingsBackup(path_).has_value());
  EXPECT_EQ(FileBytes(path_ + ".bak"), damaged);
  // With the source gone no copy can be made, and the error names the backup's path, not the
  // settings file's.
  std::filesystem::remove(path_);
  const auto error = KeepSettingsBackup(path_);
  ASSERT_TRUE(error.has_value());
  EXPECT_EQ(error->rfind("Не удалось сохранить копию «" + path_ + ".bak»: ", 0), 0u) << *error;
}

}  // namespace
}  // namespace velkor
