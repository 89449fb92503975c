// The trader's guide lists the first tab's messages from the window's own table: a message
// changed, added or dropped in one and not in the other fails here.
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>
#include <string>

#include "app/window_messages.h"

namespace velkor {
namespace {

constexpr std::string_view kBegin = "<!-- сообщения окна: из src/app/window_messages.h -->\n";
constexpr std::string_view kEnd = "<!-- конец сообщений окна -->\n";

// The guide's rows, as the guide writes them.
std::string GuideRows() {
  std::string rows = "| Сообщение | Что значит | Что делать |\n|---|---|---|\n";
  for (const WindowMessage* message : WindowMessages()) {
    rows += "| «" + std::string(message->first) + "» / «" + std::string(message->second) + "» | " +
            std::string(message->when) + " | " + std::string(message->todo) + " |\n";
  }
  return rows;
}

TEST(GuideMessages, TheGuidesTableIsTheWindowsOwn) {
  std::ifstream file(VELKOR_GUIDE);
  ASSERT_TRUE(file) << VELKOR_GUIDE;
  std::stringstream text;
  text << file.rdbuf();
  const std::string guide = text.str();
  const auto begin = guide.find(kBegin);
  const auto end = guide.find(kEnd);
  ASSERT_NE(begin, std::string::npos) << "the guide lacks the line " << kBegin;
  ASSERT_NE(end, std::string::npos) << "the guide lacks the line " << kEnd;
  const auto from = begin + kBegin.size();
  EXPECT_EQ(guide.substr(from, end - from), GuideRows())
      << "put these rows between the two lines in the guide:\n"
      << GuideRows();
}

TEST(GuideMessages, EverySecondLineSaysWhatToDoOrWhatItNames) {
  for (const WindowMessage* message : WindowMessages()) {
    EXPECT_FALSE(message->first.empty());
    EXPECT_FALSE(message->second.empty()) << message->first;
    EXPECT_FALSE(message->todo.empty()) << message->first;
  }
  EXPECT_EQ(SecondLine(kDllMissing, "C:\\Velkor\\"), "C:\\Velkor\\");
  EXPECT_EQ(SecondLine(kSettingsSaved, "C:\\Velkor\\options.ini"), "в C:\\Velkor\\options.ini");
  EXPECT_EQ(SecondLine(kQuikElsewhere, "ignored"), kQuikElsewhere.second);
}

}  // namespace
}  // namespace velkor
