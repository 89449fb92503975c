/*
 * Checks numbers turned into text and read back. FormatNumber runs once per table row, while
 * scaled prices and parsing are checked directly. The caller names the decimal separator on each
 * call, and parsing answers nullopt for text that is not wholly a number in that form.
 */
#include "core/number_text.h"

#include <gtest/gtest.h>

namespace velkor {
namespace {

struct FormatCase {
  double value;
  char separator;
  const char* text;
};

class FormatNumberTest : public ::testing::TestWithParam<FormatCase> {};

TEST_P(FormatNumberTest, PrintsByTheRule) {
  const FormatCase& c = GetParam();
  EXPECT_EQ(FormatNumber(c.value, c.separator), c.text);
}

// Plain digits hold from 0.0001 up to 999999999999999; 0.00001 and 1e15 already take an exponent.
// Minus zero loses its sign, and the binary excess of 0.1 + 0.2 must not show.
INSTANTIATE_TEST_SUITE_P(
    Table, FormatNumberTest,
    ::testing::Values(FormatCase{150, ',', "150"}, FormatCase{1.5, ',', "1,5"},
                      FormatCase{1.5, '.', "1.5"}, FormatCase{1.3456 + 0.0001, ',', "1,3457"},
                      FormatCase{1234567890, ',', "1234567890"}, FormatCase{0.0001, ',', "0,0001"},
                      FormatCase{0.00001, ',', "1E-5"}, FormatCase{0.000012, ',', "1,2E-5"},
                      FormatCase{1e15, ',', "1E15"}, FormatCase{1e16, ',', "1E16"},
                      FormatCase{999999999999999, ',', "999999999999999"},
                      FormatCase{-3, ',', "-3"}, FormatCase{-0.05, ',', "-0,05"},
                      FormatCase{0, ',', "0"}, FormatCase{-0.0, ',', "0"},
                      FormatCase{0.1 + 0.2, '.', "0.3"}));

TEST(FormatScaledPrice, DividesByTheScaleAndSurvivesZero) {
  EXPECT_EQ(FormatScaledPrice(150, 100, ','), "1,5");
  EXPECT_EQ(FormatScaledPrice(150, 1, ','), "150");
  EXPECT_EQ(FormatScaledPrice(5, 100, ','), "0,05");
  EXPECT_EQ(FormatScaledPrice(-2, 1, ','), "-2");
  // A scale of 0 leaves the price undivided.
  EXPECT_EQ(FormatScaledPrice(50, 0, ','), "50");
}

TEST(ParseNumber, ReadsWhatFormatWrites) {
  EXPECT_EQ(ParseNumber("1,5", ','), 1.5);
  EXPECT_EQ(ParseNumber(" -3 ", ','), -3);
  EXPECT_EQ(ParseNumber("1E-5", ','), 1e-5);
  EXPECT_EQ(ParseNumber("1.5", ','), std::nullopt);  // the other separator
  EXPECT_EQ(ParseNumber("------", ','), std::nullopt);
  EXPECT_EQ(ParseNumber("", ','), std::nullopt);
  // Standard conversions such as strtod would accept this word as infinity.
  EXPECT_EQ(ParseNumber("inf", '.'), std::nullopt);
  // Trailing letters reject the whole text instead of yielding 12.
  EXPECT_EQ(ParseNumber("12abc", '.'), std::nullopt);
}

}  // namespace
}  // namespace velkor
