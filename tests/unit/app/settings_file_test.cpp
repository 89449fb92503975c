#include "app/settings_file.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include "platform/headless/fake_system.h"
#include "platform/headless/headless_window.h"

namespace velkor {
namespace {

class SettingsFileTest : public ::testing::Test {
 protected:
  SettingsFileTest() {
    folder_ =
        std::filesystem::temp_directory_path() /
        ("velkor-settings-" + std::to_string(::testing::UnitTest::GetInstance()->random_seed()) +
         "-" + ::testing::UnitTest::GetInstance()->current_test_info()->name());
    std::filesystem::remove_all(folder_);
    std::filesystem::create_directories(folder_);
    path_ = (folder_ / "options.ini").string();
    window_.SetPosition(kDesignedLeft, kDesignedTop);
  }
  ~SettingsFileTest() override { std::filesystem::remove_all(folder_); }

  void WriteRaw(const std::string& bytes) {
    std::ofstream out(path_, std::ios::binary);
    out << bytes;
  }
  void Read() { ReadSettingsFile(path_, controls_, window_, system_); }

  std::filesystem::path folder_;
  std::string path_;
  platform::FakeSystem system_;
  platform::HeadlessWindow window_;
  MainControls controls_;
};

// Lines as a full file would have them, each overridable.
std::string FileWith(std::initializer_list<std::pair<int, std::string>> changes) {
  std::vector<std::string> lines = {"C:\\QUIK", "ACC1", "2",    "3",     "4",   "5",   "6",
                                    "1",        "66",   "67",   "68",    "69",  "70",  "71",
                                    "72",       "73",   "TRUE", "TRUE",  "120", "300", "TRUE",
                                    "55",       "60",   "65",   "16500", "0"};
  for (const auto& [line, text] : changes)
    lines[static_cast<std::size_t>(line - 1)] = text;
  std::string out;
  for (const auto& line : lines)
    out += line + "\r\n";
  return out;
}

TEST_F(SettingsFileTest, MissingFileKeepsEveryDefault) {
  Read();
  EXPECT_EQ(controls_.LabeledEdit1.Text(), "C:\\Program Files\\QUIK\\");
  EXPECT_EQ(controls_.LabeledEdit2.Text(), "SPBFUT");
  EXPECT_EQ(controls_.ComboBox1.ItemIndex(), -1);
  EXPECT_EQ(controls_.HotKey1.Code(), 65);
  EXPECT_TRUE(controls_.RadioButton2.Checked());
  EXPECT_EQ(window_.Top(), kDesignedTop);
}

TEST_F(SettingsFileTest, FullFileRestoresEveryControl) {
  WriteRaw(FileWith({}));
  Read();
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
  EXPECT_EQ(c.HotKey9.Code(), 16500);
  EXPECT_EQ(c.HotKey10.Code(), 0);
  // Written back, the same file comes out.
  EXPECT_EQ(FormatSettings(controls_, window_, system_), FileWith({}));
}

struct EdgeCase {
  const char* name;
  std::string file;
  std::function<void(const MainControls&, const platform::Window&)> check;
};

class SettingsEdgeCases : public SettingsFileTest,
                          public ::testing::WithParamInterface<EdgeCase> {};

TEST_P(SettingsEdgeCases, ReadStopsWhereTheFileSays) {
  WriteRaw(GetParam().file);
  Read();
  GetParam().check(controls_, window_);
}

INSTANTIATE_TEST_SUITE_P(
    Table, SettingsEdgeCases,
    ::testing::Values(
        EdgeCase{"TwoLinesOnly", "D:\\Q\r\nACC\r\n",
                 [](const MainControls& c, const platform::Window&) {
                   EXPECT_EQ(c.LabeledEdit1.Text(), "D:\\Q");
                   EXPECT_EQ(c.LabeledEdit2.Text(), "ACC");
                   EXPECT_EQ(c.UpDown1.Position(), 1);
                   EXPECT_EQ(c.HotKey1.Code(), 65);
                 }},
        EdgeCase{"EmptyFile", "",
                 [](const MainControls& c, const platform::Window&) {
                   EXPECT_EQ(c.LabeledEdit1.Text(), "");
                   EXPECT_EQ(c.LabeledEdit2.Text(), "");
                   EXPECT_EQ(c.UpDown1.Position(), 1);
                 }},
        EdgeCase{"TwelveBetweenBlanks", FileWith({{3, "  12 \t"}}),
                 [](const MainControls& c, const platform::Window&) {
                   EXPECT_EQ(c.UpDown1.Position(), 12);
                   EXPECT_EQ(c.HotKey10.Code(), 0);
                   EXPECT_EQ(c.UpDown4.Position(), 65);
                 }},
        EdgeCase{"TwelveAbcStops", FileWith({{3, "12abc"}}),
                 [](const MainControls& c, const platform::Window& w) {
                   EXPECT_EQ(c.LabeledEdit2.Text(), "ACC1");
                   EXPECT_EQ(c.UpDown1.Position(), 1);
                   EXPECT_EQ(c.UpDown6.Position(), 1);
                   EXPECT_EQ(w.Top(), kDesignedTop);
                 }},
        EdgeCase{"LowerCaseTrue", FileWith({{17, "true"}}),
                 [](const MainControls& c, const platform::Window&) {
                   EXPECT_TRUE(c.RadioButton2.Checked());
                 }},
        EdgeCase{"BlankBeforeTrue", FileWith({{17, " TRUE"}, {18, " TRUE"}}),
                 [](const MainControls& c, const platform::Window&) {
                   EXPECT_TRUE(c.RadioButton2.Checked());
                   EXPECT_FALSE(c.CheckBox1.Checked());
                 }},
        EdgeCase{"NoInstrument", FileWith({{8, "-1"}}),
                 [](const MainControls& c, const platform::Window&) {
                   EXPECT_EQ(c.ComboBox1.ItemIndex(), -1);
                   EXPECT_EQ(c.HotKey1.Code(), 66);
                 }},
        EdgeCase{"NegativeOffset", FileWith({{4, "-3"}}),
                 [](const MainControls& c, const platform::Window&) {
                   EXPECT_EQ(c.UpDown6.Position(), -3);
                 }},
        EdgeCase{"CtrlF5", FileWith({{9, "16500"}}),
                 [](const MainControls& c, const platform::Window&) {
                   EXPECT_EQ(c.HotKey1.Code(), 16500);
                 }},
        EdgeCase{"LineEndsWithLfOnly", "E:\\T\nX\n3\n",
                 [](const MainControls& c, const platform::Window&) {
                   EXPECT_EQ(c.LabeledEdit1.Text(), "E:\\T");
                   EXPECT_EQ(c.UpDown1.Position(), 3);
                   EXPECT_EQ(c.UpDown6.Position(), 1);  // the next integer line is past the end
                 }},
        EdgeCase{"BinaryBytes", std::string("\x01\xff\x00zz\r\n\x80\x81", 9) + "\r\n\xfe\xfe",
                 [](const MainControls& c, const platform::Window&) {
                   EXPECT_EQ(c.UpDown1.Position(), 1);
                   EXPECT_EQ(c.HotKey1.Code(), 65);
                 }},
        EdgeCase{"TenMegabyteLine", std::string(10 * 1024 * 1024, 'x'),
                 [](const MainControls& c, const platform::Window&) {
                   EXPECT_EQ(c.LabeledEdit1.Text(), "C:\\Program Files\\QUIK\\");
                   EXPECT_EQ(c.LabeledEdit2.Text(), "SPBFUT");
                 }},
        EdgeCase{"CyrillicFolder", "C:\\\xCA\xE2\xE8\xEA\r\n",  // "Квик" in Windows-1251
                 [](const MainControls& c, const platform::Window&) {
                   EXPECT_EQ(c.LabeledEdit1.Text(), "C:\\Квик");
                 }}),
    [](const auto& info) { return info.param.name; });

TEST_F(SettingsFileTest, DirectoryOfThatNameIsNoFileAndCannotBeWritten) {
  std::filesystem::create_directories(path_);
  Read();
  EXPECT_EQ(controls_.LabeledEdit2.Text(), "SPBFUT");
  const auto error = WriteSettingsFile(path_, controls_, window_, system_);
  ASSERT_TRUE(error.has_value());
  EXPECT_NE(error->find(path_), std::string::npos);
}

TEST_F(SettingsFileTest, WritesTwentySixLinesInTheAnsiCodePage) {
  controls_.LabeledEdit1.SetText("C:\\Квик");
  controls_.UpDown6.SetPosition(-3);
  controls_.ComboBox1.SetItemIndex(-1);
  ASSERT_FALSE(WriteSettingsFile(path_, controls_, window_, system_).has_value());
  std::ifstream in(path_, std::ios::binary);
  std::stringstream bytes;
  bytes << in.rdbuf();
  const std::string text = bytes.str();
  EXPECT_EQ(std::count(text.begin(), text.end(), '\n'), kSettingsLines);
  EXPECT_EQ(text.substr(0, 9), "C:\\\xCA\xE2\xE8\xEA\r\n");
  EXPECT_NE(text.find("\r\n-3\r\n"), std::string::npos);
  EXPECT_NE(text.find("\r\n-1\r\n"), std::string::npos);
}

}  // namespace
}  // namespace velkor
