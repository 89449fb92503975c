/*
 * Checks that number texts become exact integers or the fitting error. A table feeds in prices
 * with a given count of decimals, a second test covers whole numbers, and both use the same short
 * error names.
 */
#include "practice/market/number_reading.h"

#include <gtest/gtest.h>

namespace velkor::market {
namespace {

struct PriceCase {
  const char* text;
  int decimals;
  NumberError error;
  std::int64_t value;
};

class ReadScaledPriceTest : public ::testing::TestWithParam<PriceCase> {};

TEST_P(ReadScaledPriceTest, ReadsExactly) {
  const PriceCase& c = GetParam();
  const NumberReading reading = ReadScaledPrice(c.text, c.decimals);
  EXPECT_EQ(reading.error, c.error) << c.text;
  // On an error the value is not compared, so the 0 in those rows is only a filler.
  if (c.error == NumberError::kNone) {
    EXPECT_EQ(reading.value, c.value) << c.text;
  }
}

constexpr auto kOk = NumberError::kNone;
constexpr auto kBad = NumberError::kMalformed;
constexpr auto kRange = NumberError::kOutOfRange;
constexpr auto kFine = NumberError::kTooFine;

// The result is scaled by ten to the power of `decimals`, so "1.17" with 4 gives 11700. Zeros past
// that precision are accepted, but another digit there is too fine. The range applies after
// scaling: 100000000000.0001 with 4 becomes 10^15 + 1, one over the limit.
INSTANTIATE_TEST_SUITE_P(
    Table, ReadScaledPriceTest,
    ::testing::Values(
        PriceCase{"150000", 0, kOk, 150000}, PriceCase{"1.17", 4, kOk, 11700},
        PriceCase{"1,1701", 4, kOk, 11701}, PriceCase{"1.17010", 4, kOk, 11701},
        PriceCase{"150000.00", 0, kOk, 150000}, PriceCase{"-3", 0, kOk, -3},
        PriceCase{"0", 4, kOk, 0}, PriceCase{"1.17015", 4, kFine, 0},
        PriceCase{"150000.5", 0, kFine, 0}, PriceCase{"", 0, kBad, 0}, PriceCase{"-", 0, kBad, 0},
        PriceCase{"1.", 0, kBad, 0}, PriceCase{".5", 1, kBad, 0}, PriceCase{"1e5", 0, kBad, 0},
        PriceCase{"1E-5", 5, kBad, 0}, PriceCase{"1 000", 0, kBad, 0}, PriceCase{"+1", 0, kBad, 0},
        PriceCase{"1.2.3", 4, kBad, 0}, PriceCase{"1,5.0", 4, kBad, 0},
        PriceCase{"--1", 0, kBad, 0}, PriceCase{"1000000000000000", 0, kOk, kLargestNumber},
        PriceCase{"1000000000000001", 0, kRange, 0}, PriceCase{"100000000000.0001", 4, kRange, 0},
        PriceCase{"-99999999999999999999999999", 0, kRange, 0}));

// A leading zero does not mean octal, a minus is accepted, and "12.0" is malformed although its
// value is whole.
TEST(ReadWholeNumber, TakesDigitsOnly) {
  EXPECT_EQ(ReadWholeNumber("5000000001").value, 5000000001);
  EXPECT_EQ(ReadWholeNumber("0930152").value, 930152);
  EXPECT_EQ(ReadWholeNumber("-2").value, -2);
  EXPECT_EQ(ReadWholeNumber("12.0").error, kBad);
  EXPECT_EQ(ReadWholeNumber("12,5").error, kBad);
  EXPECT_EQ(ReadWholeNumber("99999999999999999999").error, kRange);
}

}  // namespace
}  // namespace velkor::market
