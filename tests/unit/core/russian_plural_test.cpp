/*
 * Checks that the noun form follows the count's last digits: 21 goes like 1, yet 11 and 111 take
 * the third form, and -3 goes like 3.
 */
#include "core/russian_plural.h"

#include <gtest/gtest.h>

namespace velkor {
namespace {

TEST(Counted, TakesTheFormTheNumberAsks) {
  const struct {
    long long count;
    const char* text;
  } cases[] = {{0, "0 лотов"}, {1, "1 лот"},     {2, "2 лота"},      {4, "4 лота"},
               {5, "5 лотов"}, {11, "11 лотов"}, {12, "12 лотов"},   {14, "14 лотов"},
               {21, "21 лот"}, {22, "22 лота"},  {111, "111 лотов"}, {101, "101 лот"},
               {-3, "-3 лота"}};
  for (const auto& c : cases)
    EXPECT_EQ(Counted(c.count, "лот", "лота", "лотов"), c.text);
}

}  // namespace
}  // namespace velkor
