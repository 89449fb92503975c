/*
 * Checks the way from a running terminal to a confirmed layout: find the window, take its process
 * id, open the process, read the file version and turn it into a layout. The version text in the
 * terminal's memory is then read at that layout, trimmed and compared with the text expected from
 * the file. A miss at any step gives an empty value: handle 0, a null process, false or an empty
 * string.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "platform/headless/fake_system.h"
#include "reader/known_builds.h"
#include "reader/terminal_discovery.h"
#include "terminal_fixture.h"

namespace velkor {
namespace {

using namespace std::string_literals;

TEST(TerminalDiscovery, FindsTheWindowItsProcessAndTheFileVersion) {
  platform::FakeSystem system;
  auto memory = std::make_shared<platform::SparseMemory>();
  system.AddProcess("InfoClass", 77, 4242, memory);
  // A second window of another class, so that the search must go by class name.
  system.AddProcess("OtherClass", 78, 4343, nullptr);
  system.file_versions["C:\\QUIK\\\\info.exe"] = {5, 18, 7, 248};

  const platform::WindowHandle window = FindQuikWindow(system);
  EXPECT_EQ(window, 77u);
  EXPECT_EQ(GetWindowProcessId(system, window), 4242u);
  EXPECT_EQ(OpenQuikProcess(system, 4242).get(), memory.get());
  EXPECT_EQ(OpenQuikProcess(system, 1), nullptr);

  platform::FileVersion version;
  ASSERT_TRUE(GetFileVersion(system, "C:\\QUIK\\\\info.exe", version));
  EXPECT_EQ(ExpectedVersionText(version), "5.18.7.248");
  EXPECT_EQ(LayoutIndexForBuild(version), 27);

  // Preset numbers show that a failed lookup leaves the caller's version as it was.
  platform::FileVersion untouched{1, 2, 3, 4};
  EXPECT_FALSE(GetFileVersion(system, "C:\\nowhere\\info.exe", untouched));
  EXPECT_EQ(ExpectedVersionText(untouched), "1.2.3.4");
  EXPECT_EQ(ExpectedVersionText({}), "0.0.0.0");

  system.windows.clear();
  EXPECT_EQ(FindQuikWindow(system), 0u);
}

struct VersionCase {
  std::string stored;  // the 12 bytes in the terminal
  bool matches;        // against 5.24.0.58
};

class VersionText : public testing::TestWithParam<VersionCase> {};

TEST_P(VersionText, IsTakenWholeAndTrimmedBeforeTheComparison) {
  TerminalFixture terminal(30);
  terminal.image.SetVersionText(GetParam().stored);
  const std::string text = ReadTerminalVersion(terminal.process(), 30);
  EXPECT_EQ(text.size(), 12u);
  EXPECT_EQ(TrimControls(text) == ExpectedVersionText({5, 24, 0, 58}), GetParam().matches);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, VersionText,
    testing::Values(VersionCase{"5.24.0.58", true}, VersionCase{"\t5.24.0.58\r\n", true},
                    VersionCase{"5.24.0.58\0X"s, false}, VersionCase{"5.24.0.580", false},
                    VersionCase{"5.24.0.5", false}, VersionCase{"5.24.7.58", false}));

TEST(TerminalDiscovery, UnknownBuildOrMissingProcessReadsNoVersion) {
  TerminalFixture terminal(30);
  terminal.image.SetVersionText("5.24.0.58");
  // The text has 9 characters, so three NULs fill the field.
  EXPECT_EQ(ReadTerminalVersion(terminal.process(), 30), "5.24.0.58\0\0\0"s);
  // A build outside the table, or one whose row holds no addresses, reads nothing at all.
  for (const int layout : {0, 27, 31, -1}) {
    EXPECT_EQ(
        terminal.ReadsOf([&] { EXPECT_EQ(ReadTerminalVersion(terminal.process(), layout), ""); }),
        0u);
  }
  EXPECT_EQ(ReadTerminalVersion(nullptr, 30), "");
  // A version pointer into nowhere.
  terminal.memory.WriteU32((*KnownLayoutRow(30))[kVersionTextAt], 0xDEAD0000);
  EXPECT_EQ(ReadTerminalVersion(terminal.process(), 30), "");
}

TEST(TrimControls, RemovesBytesUpTo32AndDelAtBothEndsOnly) {
  EXPECT_EQ(TrimControls("\0\x1F 5.18 0.1\x20\0"s), "5.18 0.1");
  // The literals are split because a hex escape takes in following hex digits: written together,
  // the 1 would join the 7F.
  EXPECT_EQ(TrimControls("\x7F\tACC\x7F"
                         "1\r\x7F"),
            "ACC\x7F"
            "1");
  EXPECT_EQ(TrimControls("\0\0\0"s), "");
  // Bytes are compared unsigned; as a signed char, FF would be -1 and be trimmed as a control.
  EXPECT_EQ(TrimControls("\x21x\xFF"), "\x21x\xFF");
}

}  // namespace
}  // namespace velkor
