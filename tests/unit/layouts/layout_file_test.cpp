// layouts.ini: a line read strictly and written back the same way, a table of bad lines each
// rejecting the whole file with the line named, and saving a build into a file in its place.

#include "layouts/layout_file.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include "layouts/layout_line.h"

namespace velkor {
namespace {

AddedBuild Build30() {
  return {5, 19, 77, *BuiltInLayout(30)};
}

// Built during static initialisation, so BuiltInLayout has to work before main. It stands above
// its users in this file because such objects are initialised in order of definition.
const std::string kLine30 = FormatLayoutLine(Build30());

TEST(LayoutLine, IsWrittenAsItIsRead) {
  EXPECT_EQ(kLine30,
            "5.19.77 block 0x8D9B84 0x89E9D0 0x8E4AA8 0x89EE94 0x8D9898 0x898060 0x898070 "
            "0x898074 0x80F254 0x88B2A0 0x88A9DC 0x8E4AB4 0 0x89A6E4 0x8E4AB0 0 144 0x7A1A30 75 "
            "152 88 92 96 0x824810 0x8241DC");
  for (const AddedBuild& build : {Build30(), AddedBuild{5, 12, 160, *BuiltInLayout(1)}}) {
    const LayoutLineReading read = ReadLayoutLine(FormatLayoutLine(build));
    ASSERT_TRUE(read.build) << read.error;
    EXPECT_EQ(*read.build, build);
  }
  // Blanks and tabs between the fields, decimal numbers, upper-case digits.
  std::string loose = "\t5.19.77   block " + kLine30.substr(14);
  // The 14 characters cut off above are \"5.19.77 block \". 9280388 is 0x8D9B84 in decimal, so the
  // same build must come back. Each find runs on the text as already changed, so the shorter
  // number does no harm to the next replacement.
  loose.replace(loose.find("0x8D9B84"), 8, "9280388");
  loose.replace(loose.find("0x89E9D0"), 8, "0X89e9d0");
  const LayoutLineReading read = ReadLayoutLine(loose);
  ASSERT_TRUE(read.build) << read.error;
  EXPECT_EQ(*read.build, Build30());
  // Nothing on an empty or comment line.
  for (const char* nothing : {"", "   ", "# 5.19.77 block", "  # comment"}) {
    const LayoutLineReading empty = ReadLayoutLine(nothing);
    // No build together with an empty error means a line to skip; a bad line has no build either,
    // but says why.
    EXPECT_FALSE(empty.build);
    EXPECT_EQ(empty.error, "") << nothing;
  }
}

struct BadLine {
  std::string line;
  std::string error;
};

// Changes the first occurrence only. The text has to be there: with find() at npos, replace()
// throws std::out_of_range.
std::string Replaced(std::string line, const std::string& what, const std::string& with) {
  line.replace(line.find(what), what.size(), with);
  return line;
}

class LayoutFileRejects : public testing::TestWithParam<BadLine> {};

TEST_P(LayoutFileRejects, TheWholeFileNamingTheLine) {
  const LayoutFileReading reading =
      ReadLayoutText("# builds\r\n" + FormatLayoutLine({5, 12, 160, *BuiltInLayout(1)}) + "\r\n" +
                     GetParam().line + "\r\n" + kLine30 + "\r\n");
  EXPECT_TRUE(reading.Rejected());
  EXPECT_TRUE(reading.builds.empty());
  EXPECT_EQ(reading.error_line, 3);
  EXPECT_EQ(reading.ErrorText(), "layouts.ini, строка 3: " + GetParam().error);
}

// The 27 fields are the build, the walk and 25 columns. Two number cases lie past 32 bits:
// 4294967296 is 2^32, the first value that does not fit, and 0x1008D9B84 has nine hex digits. The
// 5000 blanks would pass as an empty line but for the limit on length.
INSTANTIATE_TEST_SUITE_P(
    Lines, LayoutFileRejects,
    testing::Values(
        BadLine{kLine30 + " 0", "нужно 27 полей через пробел, а их 28"},
        BadLine{"5.19.77 block", "нужно 27 полей через пробел, а их 2"},
        BadLine{Replaced(kLine30, "5.19.77", "5.19"), "«5.19» — не сборка вида 5.19.77"},
        BadLine{Replaced(kLine30, "5.19.77", "5.19.077"), "«5.19.077» — не сборка вида 5.19.77"},
        BadLine{Replaced(kLine30, "5.19.77", "5.19.70000"),
                "«5.19.70000» — не сборка вида 5.19.77"},
        BadLine{Replaced(kLine30, "block", "blocks"), "«blocks» — не обход: pointers или block"},
        BadLine{Replaced(kLine30, "0x8D9B84", "0x8D9B8G"), "столбец 0: «0x8D9B8G» — не число"},
        BadLine{Replaced(kLine30, "0x8D9B84", "0x1008D9B84"),
                "столбец 0: «0x1008D9B84» — не число"},
        BadLine{Replaced(kLine30, "0x8D9B84", "-1"), "столбец 0: «-1» — не число"},
        BadLine{Replaced(kLine30, "0x8D9B84", "4294967296"), "столбец 0: «4294967296» — не число"},
        BadLine{Replaced(kLine30, "0x89E9D0", "0"), "столбец 1 не может быть 0"},
        BadLine{Replaced(kLine30, "0x7A1A30", "0"), "столбец 17 не может быть 0"},
        BadLine{Replaced(kLine30, " 144 ", " 70000 "), "столбец 16: смещение больше 65535"},
        BadLine{Replaced(kLine30, "0x8E4AB4 0", "0x8E4AB4 4"),
                "при обходе block столбцы 12 и 15 равны 0"},
        BadLine{Replaced(kLine30, "5.19.77", "5.12.160"), "сборка 5.12.160 уже есть в строке 2"},
        BadLine{std::string(5000, ' '), "длиннее 4096 знаков"}));

TEST(LayoutFile, TakesEveryBuildOfAGoodFile) {
  const std::string pointers = FormatLayoutLine({5, 12, 160, *BuiltInLayout(1)});
  // A byte order mark, comments, blank lines, LF or CR LF, no end after the last line.
  const LayoutFileReading reading =
      ReadLayoutText("\xEF\xBB\xBF# header\n\n" + pointers + "\r\n   \r\n" + kLine30);
  ASSERT_FALSE(reading.Rejected()) << reading.ErrorText();
  // An ASSERT, because the lines below index both builds and would read past the end of a shorter
  // list.
  ASSERT_EQ(reading.builds.size(), 2u);
  EXPECT_EQ(reading.builds[0].layout, *BuiltInLayout(1));
  EXPECT_EQ(reading.builds[1], Build30());
}

class LayoutFileOnDisk : public testing::Test {
 protected:
  // The process id and the test's name keep tests that run side by side out of each other's
  // folder. path_ is made from folder_, so folder_ has to be declared first: members are
  // initialised in order of declaration, not in the order written here.
  LayoutFileOnDisk()
      : folder_(std::filesystem::temp_directory_path() /
                ("velkor-layouts-" + std::to_string(::getpid()) + "-" +
                 testing::UnitTest::GetInstance()->current_test_info()->name())),
        path_((folder_ / kLayoutFileName).string()) {
    std::filesystem::remove_all(folder_);
    std::filesystem::create_directories(folder_);
  }
  ~LayoutFileOnDisk() override {
    // With an error_code remove_all reports a failure instead of throwing, and an exception
    // leaving a destructor would end the whole run.
    std::error_code ignored;
    std::filesystem::remove_all(folder_, ignored);
  }
  // The argument is complete before the stream opens and truncates the file, so Write(Bytes() +
  // ...) can extend it. The temporary stream closes at the end of the statement, so the next read
  // sees the bytes; binary mode keeps CR LF as given.
  void Write(const std::string& bytes) { std::ofstream(path_, std::ios::binary) << bytes; }
  std::string Bytes() const {
    std::ifstream in(path_, std::ios::binary);
    std::stringstream bytes;
    bytes << in.rdbuf();
    return bytes.str();
  }

  std::filesystem::path folder_;
  std::string path_;
};

TEST_F(LayoutFileOnDisk, SavesABuildInPlaceOfItsLineOrAtTheEnd) {
  EXPECT_FALSE(ReadLayoutFile(path_).found);
  // A new file: comments, then the line.
  ASSERT_EQ(SaveLayoutLine(path_, Build30()), std::nullopt);
  EXPECT_TRUE(Bytes().starts_with("# "));
  EXPECT_TRUE(Bytes().ends_with("\r\n" + kLine30 + "\r\n"));
  // Another build goes at the end; the same build again replaces its line, and the trader's own
  // lines stay as they were.
  Write(Bytes() + "# my note\r\n");
  AddedBuild other{5, 20, 1, *BuiltInLayout(23)};
  ASSERT_EQ(SaveLayoutLine(path_, other), std::nullopt);
  AddedBuild changed = Build30();
  // Moving one address by 4 makes this build differ from the saved one, so the comparison below
  // tells a replaced line from one left alone.
  changed.layout.row[kClassCountAt] += 4;
  ASSERT_EQ(SaveLayoutLine(path_, changed), std::nullopt);
  const LayoutFileReading reading = ReadLayoutFile(path_);
  ASSERT_FALSE(reading.Rejected()) << reading.ErrorText();
  ASSERT_EQ(reading.builds.size(), 2u);
  // The changed build is still first, ahead of the one added later: its line was replaced where it
  // stood, not removed and appended.
  EXPECT_EQ(reading.builds[0], changed);
  EXPECT_EQ(reading.builds[1], other);
  EXPECT_NE(Bytes().find("# my note\r\n"), std::string::npos);
  EXPECT_FALSE(std::filesystem::exists(path_ + ".new"));
}

TEST_F(LayoutFileOnDisk, LeavesAFileItCannotTakeAsItIs) {
  const std::string broken = kLine30 + "\r\nnonsense\r\n";
  Write(broken);
  EXPECT_EQ(ReadLayoutFile(path_).ErrorText(),
            "layouts.ini, строка 2: нужно 27 полей через пробел, а их 1");
  // The save repeats the reader's error and adds that the file is unchanged, which the comparison
  // of bytes then confirms.
  EXPECT_EQ(SaveLayoutLine(path_, Build30()),
            "layouts.ini, строка 2: нужно 27 полей через пробел, а их 1; файл не изменён");
  EXPECT_EQ(Bytes(), broken);

  std::filesystem::remove(path_);
  std::filesystem::create_directory(path_);
  EXPECT_EQ(ReadLayoutFile(path_).ErrorText(), "layouts.ini: на его месте папка");
  EXPECT_EQ(SaveLayoutLine(path_, Build30()), "layouts.ini на его месте папка");
}

TEST(BuildLayouts, TestTheFilesBuildsBeforeTheBuiltInOnes) {
  // This build carries the values of row 23, so comparing values might not show where a layout
  // came from. The checks below therefore compare pointers, into Added() or into the built-in
  // table.
  AddedBuild replacement{5, 24, 58, *BuiltInLayout(23)};
  const BuildLayouts layouts({Build30(), replacement});
  // An added build, one that stands in for a built-in one, a built-in one, and one nobody knows.
  EXPECT_EQ(layouts.For({5, 19, 3, 77}).layout, &layouts.Added()[0].layout);
  EXPECT_TRUE(layouts.For({5, 19, 3, 77}).added);
  EXPECT_EQ(layouts.For({5, 24, 0, 58}).layout, &layouts.Added()[1].layout);
  const BuildLayouts::Choice built_in = layouts.For({5, 18, 0, 141});
  EXPECT_EQ(built_in.layout, BuiltInLayout(23));
  EXPECT_EQ(built_in.built_in_row, 23);
  EXPECT_FALSE(built_in.added);
  // 5.11.259 has a row of the table, but no addresses in it.
  EXPECT_EQ(layouts.For({5, 11, 0, 259}).layout, nullptr);
  // One off from the added 5.19.77, this build gets no layout: a near build is not used in its
  // place.
  EXPECT_EQ(layouts.For({5, 19, 0, 78}).layout, nullptr);
}

}  // namespace
}  // namespace velkor
