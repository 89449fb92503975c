// The hotkeys' order rate over its rolling second and minute, and the events' times across the
// wrap of the system's millisecond clock.

#include "trading/order_rate.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

namespace velkor {
namespace {

struct RateCase {
  const char* name;
  int per_second;
  int per_minute;
  std::vector<std::uint32_t> sent;  // the times transactions went
  std::uint32_t now;
  std::string over;  // empty: one more may go
};

class Rate : public ::testing::TestWithParam<RateCase> {};

TEST_P(Rate, LetsOneMoreGoOnlyWithinBothWindows) {
  const RateCase& c = GetParam();
  OrderRate rate;
  rate.SetLimits(c.per_second, c.per_minute);
  for (const std::uint32_t at : c.sent)
    rate.Sent(at);
  EXPECT_EQ(rate.Over(c.now), c.over);
}

const std::string kSecond = "не больше 5 заявок в секунду";
const std::string kMinute = "не больше 7 заявок в минуту";

INSTANTIATE_TEST_SUITE_P(
    Table, Rate,
    ::testing::Values(
        RateCase{"None", 5, 7, {}, 0, ""}, RateCase{"FourInASecond", 5, 7, {0, 10, 20, 30}, 40, ""},
        RateCase{"FiveInASecond", 5, 7, {0, 10, 20, 30, 40}, 50, kSecond},
        // The oldest leaves the second 1000 ms after it went, not before.
        RateCase{"FiveTheOldestJustInside", 5, 7, {0, 10, 20, 30, 40}, 999, kSecond},
        RateCase{"FiveTheOldestJustOut", 5, 7, {0, 10, 20, 30, 40}, 1000, ""},
        // Spread over the minute: the second is free, the minute is not.
        RateCase{"SevenInAMinute", 5, 7, {0, 2000, 4000, 6000, 8000, 10000, 12000}, 59999, kMinute},
        RateCase{"SevenTheOldestOut", 5, 7, {0, 2000, 4000, 6000, 8000, 10000, 12000}, 60000, ""},
        // The system's clock wraps after some 49 days; the windows do not notice.
        RateCase{"AcrossTheWrap",
                 5,
                 7,
                 {4294967000u, 4294967100u, 4294967200u, 4294967290u, 5},
                 200,
                 kSecond},
        RateCase{"AcrossTheWrapLater",
                 5,
                 7,
                 {4294967000u, 4294967100u, 4294967200u, 4294967290u, 5},
                 800,
                 ""}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(RateTest, ARefusedPressIsNoTransaction) {
  // Only what went counts: a held burst that was stopped does not keep the rate shut.
  OrderRate rate;
  rate.SetLimits(2, 60);
  rate.Sent(0);
  rate.Sent(100);
  for (std::uint32_t at = 200; at < 1000; at += 100)
    EXPECT_FALSE(rate.Over(at).empty()) << at;
  EXPECT_TRUE(rate.Over(1000).empty());
}

}  // namespace
}  // namespace velkor
