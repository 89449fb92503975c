#include "core/cp1251.h"

#include <gtest/gtest.h>

namespace velkor {
namespace {

TEST(Cp1251, RoundTripsRussianText) {
  const std::string text = "Квик найден, Ёё №5";
  const std::string bytes = Utf8ToCp1251(text);
  EXPECT_EQ(bytes.size(), 18u);
  EXPECT_EQ(static_cast<unsigned char>(bytes[0]), 0xCA);  // К
  EXPECT_EQ(Cp1251ToUtf8(bytes), text);
}

TEST(Cp1251, UnmappableAndMalformedBecomeMarks) {
  EXPECT_EQ(Utf8ToCp1251("a\xE2\x82\xAC"
                         "b"),
            "a\x88"
            "b");                                // the euro sign has a byte
  EXPECT_EQ(Utf8ToCp1251("\xE4\xB8\xAD"), "?");  // a Chinese character has none
  EXPECT_EQ(Utf8ToCp1251("\xFF"), "?");
  EXPECT_EQ(Cp1251ToUtf8("\x98"), "\xEF\xBF\xBD");
}

}  // namespace
}  // namespace velkor
