/*
 * Checks how names become indexes in the terminal's memory and how a security's index then leads
 * to its price step and decimals. A class code gives a class index, which together with a security
 * code gives the security index; column names are looked up on their own. A failed lookup gives
 * -1, and the later calls take that -1 and answer with their own not-found value without reading
 * memory. Where a name occurs twice, the last match wins.
 */
#include "reader/lookups.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "terminal_fixture.h"

namespace velkor {
namespace {

using image::ColumnType;

class LookupsAtLayout : public testing::TestWithParam<int> {};

// Security indexes run through all classes in the order of adding, so RIZ1 is 2 and EDZ1 is 3
// although their class is 1.
TEST_P(LookupsAtLayout, FindTheInstrumentAndItsParameters) {
  TerminalFixture terminal(GetParam());
  auto& image = terminal.image;
  image.AddClass("EQBR");
  const int spbfut = image.AddClass("SPBFUT");
  image.AddSecurity(0, "SBER", 1, 2);
  image.AddSecurity(spbfut, "LKZ1", 1, 0);
  const int riz1 = image.AddSecurity(spbfut, "RIZ1", 10, 0);
  const int edz1 = image.AddSecurity(spbfut, "EDZ1", 1, 4);
  image.AddColumn("last", ColumnType::kInteger, 0);
  image.AddColumn("bid", ColumnType::kInteger, 1);
  image.AddColumn("offer", ColumnType::kDouble, 2);
  const auto* p = terminal.process();
  const int layout = GetParam();

  EXPECT_EQ(FindClassIndex(p, "SPBFUT", layout), 1);
  EXPECT_EQ(FindClassIndex(p, "EQBR", layout), 0);
  // A mere prefix of a stored code must not match.
  EXPECT_EQ(FindClassIndex(p, "SPBFU", layout), -1);
  EXPECT_EQ(FindSecurityIndex(p, 1, "RIZ1", layout), riz1);
  EXPECT_EQ(FindSecurityIndex(p, 1, "EDZ1", layout), edz1);
  // RIZ1 exists, but in class 1, so asking for it in class 0 finds nothing.
  EXPECT_EQ(FindSecurityIndex(p, 0, "RIZ1", layout), -1);
  EXPECT_EQ(FindSecurityIndex(p, -1, "RIZ1", layout), -1);
  EXPECT_EQ(FindColumnIndex(p, "bid", layout), 1);
  EXPECT_EQ(FindColumnIndex(p, "offer", layout), 2);
  EXPECT_EQ(FindColumnIndex(p, "Bid", layout), -1);
  EXPECT_EQ(ReadPriceStep(p, riz1, layout), 10);
  EXPECT_EQ(ReadPriceDecimals(p, riz1, layout), 0);
  EXPECT_EQ(ReadPriceStep(p, edz1, layout), 1);
  EXPECT_EQ(ReadPriceDecimals(p, edz1, layout), 4);
}

INSTANTIATE_TEST_SUITE_P(KnownRows, LookupsAtLayout, testing::Values(1, 22, 23, 30));

struct TextCase {
  std::string stored;
  std::string wanted;
  bool found;
};

class ClassCode : public testing::TestWithParam<TextCase> {};

// OTHER takes index 0, so a hit is 1 and cannot be mistaken for a reader that returns the first
// class. The stored text is cut to ten bytes but the wanted one is not, which is why a wanted code
// of 11 bytes fails even against an equal stored code.
TEST_P(ClassCode, ComparesAtMostTheFirstTenBytes) {
  TerminalFixture terminal(30);
  terminal.image.AddClass("OTHER");
  terminal.image.AddClass(GetParam().stored);
  EXPECT_EQ(FindClassIndex(terminal.process(), GetParam().wanted, 30), GetParam().found ? 1 : -1);
}

// The Russian name has 8 letters, one byte each in 1251 but two in UTF-8, where its 16 bytes would
// exceed the ten compared.
INSTANTIATE_TEST_SUITE_P(
    Cases, ClassCode,
    testing::Values(TextCase{"SPBFUT", "SPBFUT", true}, TextCase{"SPBFUT", "spbfut", false},
                    TextCase{"SPBFUTABCD", "SPBFUTABCD", true},       // 10 bytes
                    TextCase{"SPBFUTABCDEF", "SPBFUTABCD", true},     // no NUL: 10 compared
                    TextCase{"SPBFUTABCDE", "SPBFUTABCDE", false},    // 11 never match
                    TextCase{"SPBFUTABCDEF", "SPBFUTABCDEF", false},  // 12 never match
                    TextCase{"Фьючерсы", "Фьючерсы", true}));         // 8 bytes in 1251

class SecurityCode : public testing::TestWithParam<TextCase> {};

// A code of 12 characters fills its field and leaves no room for a NUL, so the reader must stop at
// the field's end by itself. Class codes differ: there only ten bytes count.
TEST_P(SecurityCode, ComparesAllTwelveBytes) {
  TerminalFixture terminal(23);
  terminal.image.AddSecurity(0, "OTHER", 1, 0);
  terminal.image.AddSecurity(0, GetParam().stored, 1, 0);
  EXPECT_EQ(FindSecurityIndex(terminal.process(), 0, GetParam().wanted, 23),
            GetParam().found ? 1 : -1);
}

INSTANTIATE_TEST_SUITE_P(Cases, SecurityCode,
                         testing::Values(TextCase{"RIZ1", "RIZ1", true},
                                         TextCase{"ABCDEFGHIJKL", "ABCDEFGHIJKL", true},
                                         TextCase{"Сбер", "Сбер", true}));

// The hash takes the code without the class, so RIZ1 of both classes shares one bucket and each
// entry's class must be compared too. The walk goes on after a match: for class 0 it passes entry
// 1, takes 2, then replaces it with 4.
TEST(FindSecurityIndex, WalksOneBucketAndTheLastMatchOfTheClassWins) {
  TerminalFixture terminal(30);
  auto& image = terminal.image;
  image.AddSecurity(0, "LKZ1", 1, 0);  // 0
  image.AddSecurity(1, "RIZ1", 1, 0);  // 1: bucket entry 0, another class
  image.AddSecurity(0, "RIZ1", 1, 0);  // 2: bucket entry 1
  image.AddSecurity(0, "GZZ1", 1, 0);  // 3
  const auto* p = terminal.process();
  // The security index itself is returned, not the position inside the bucket.
  EXPECT_EQ(FindSecurityIndex(p, 1, "RIZ1", 30), 1);
  EXPECT_EQ(FindSecurityIndex(p, 0, "RIZ1", 30), 2);
  image.AddSecurity(0, "RIZ1", 1, 0);  // 4: the same class and code again
  EXPECT_EQ(FindSecurityIndex(p, 0, "RIZ1", 30), 4);

  // The bucket of RIZ1 lies where the hash says; its count reads 3 entries.
  const std::uint32_t count_at = 0x89EE94 + 12 * 11980;
  // Securities 1, 2 and 4 are the three entries. Buckets are 12 bytes apart, hence the factor in
  // the address.
  EXPECT_EQ(terminal.Dword(count_at), 3u);

  // An empty bucket: its count is the only read; its entry pointer is not followed.
  EXPECT_EQ(terminal.ReadsOf([&] { EXPECT_EQ(FindSecurityIndex(p, 0, "SRZ1", 30), -1); }), 1u);
  // A negative class is refused before the bucket's count is read, so even that one read is
  // missing.
  EXPECT_EQ(terminal.ReadsOf([&] { EXPECT_EQ(FindSecurityIndex(p, -1, "RIZ1", 30), -1); }), 0u);
}

TEST(FindClassIndex, AndFindColumnIndexWalkToTheEndAndTheLastMatchWins) {
  TerminalFixture terminal(1);
  auto& image = terminal.image;
  for (const char* code : {"SPBFUT", "EQBR", "SPBFUT", "TQBR"})
    image.AddClass(code);
  const std::string long_name(25, 'n');  // no NUL: all 25 bytes are the name
  // The c_str() call keeps the list elements of one type, const char*, as the loop's deduced
  // initializer list requires.
  for (const std::string name : {"bid", "offer", "bid", long_name.c_str(), "last"}) {
    image.AddColumn(name, ColumnType::kInteger, 0);
  }
  const auto* p = terminal.process();
  EXPECT_EQ(FindClassIndex(p, "SPBFUT", 1), 2);
  EXPECT_EQ(FindColumnIndex(p, "bid", 1), 2);
  EXPECT_EQ(FindColumnIndex(p, long_name, 1), 3);
  // One byte less or one more than the stored 25 must both fail, so neither a suffix nor a longer
  // name passes for the column.
  EXPECT_EQ(FindColumnIndex(p, long_name.substr(1), 1), -1);
  EXPECT_EQ(FindColumnIndex(p, long_name + "n", 1), -1);
}

TEST(InstrumentParameters, ReadTheSecurityRecordAsStored) {
  TerminalFixture terminal(22);
  // The step is signed and may be negative. The decimals are 16 bits with all of them set, which a
  // signed read would turn into -1.
  terminal.image.AddSecurity(0, "RIZ1", -5, 65535);
  const auto* p = terminal.process();
  EXPECT_EQ(ReadPriceStep(p, 0, 22), -5);
  EXPECT_EQ(ReadPriceDecimals(p, 0, 22), 65535);  // unsigned, not -1
  EXPECT_EQ(terminal.ReadsOf([&] {
    EXPECT_EQ(ReadPriceStep(p, -1, 22), 0);
    EXPECT_EQ(ReadPriceDecimals(p, -1, 22), 0);
  }),
            0u);
}

}  // namespace
}  // namespace velkor
