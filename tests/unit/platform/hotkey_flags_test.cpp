#include "platform/hotkey_flags.h"

#include <gtest/gtest.h>

#include <cctype>
#include <string>

namespace platform {
namespace {

struct HotKeyForms {
  const char* name;
  std::uint16_t code;
  std::uint16_t editor_word;
  HotKeyRegistration registration;
};

// Shift and Alt trade places between the editor's flags and the registration's flags.
constexpr HotKeyForms kForms[] = {
    {"none", 0, 0x0000, {0, 0}},
    {"A", 65, 0x0041, {0, 65}},
    {"Shift+A", 0x2000 + 65, 0x0141, {kModShift, 65}},
    {"Ctrl+F5", 16500, 0x0274, {kModControl, 0x74}},
    {"Alt+F9", 0x8000 + 0x78, 0x0478, {kModAlt, 0x78}},
    {"Ctrl+Alt+Shift+Z", 0xE000 + 0x5A, 0x075A, {kModAlt | kModControl | kModShift, 0x5A}},
    {"Ctrl+Delete (extended)", 0x4000 + 0x2E, 0x0A2E, {kModControl, 0x2E}},
    {"Up (extended)", 0x26, 0x0826, {0, 0x26}},
    {"numeric 5", 0x65, 0x0065, {0, 0x65}},
};

class HotKeyFormsTest : public testing::TestWithParam<HotKeyForms> {};

TEST_P(HotKeyFormsTest, ConvertsEveryWay) {
  const HotKeyForms& forms = GetParam();
  EXPECT_EQ(HotKeyToEditorWord(forms.code), forms.editor_word);
  EXPECT_EQ(EditorWordToHotKey(forms.editor_word), forms.code);
  EXPECT_EQ(HotKeyToRegistration(forms.code), forms.registration);
}

INSTANTIATE_TEST_SUITE_P(Keys, HotKeyFormsTest, testing::ValuesIn(kForms), [](const auto& info) {
  std::string name;
  for (const char* c = info.param.name; *c; ++c) {
    if (std::isalnum(static_cast<unsigned char>(*c))) name += *c;
  }
  return name;
});

TEST(HotKeyForms, ExtendedFlagFromTheEditorDoesNotChangeTheCode) {
  // The editor sets the extended flag for the cursor block's Delete; the numeric pad's has none.
  EXPECT_EQ(EditorWordToHotKey(0x082E), 0x2E);
  EXPECT_EQ(EditorWordToHotKey(0x002E), 0x2E);
}

}  // namespace
}  // namespace platform
