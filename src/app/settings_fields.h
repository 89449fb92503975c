#pragma once
// The lines of options.ini as one table: for each line the kind of value it holds, the control
// that holds it and the range the control can hold. Reading and writing the file both follow
// it, so a line's place, its control and its range are said once.

#include <array>
#include <cstdint>
#include <optional>

#include "app/main_controls.h"
#include "platform/window.h"

namespace velkor {

enum class SettingKind {
  kText,     // an edit box's text
  kInteger,  // a number, held to its control's range
  kChoice,   // the instrument box's item: a number outside the range chooses nothing
  kHotKey,   // a hot key code: one that the editor cannot hold gives no key
  kFlag,     // TRUE or FALSE
};

struct SettingRange {
  std::int32_t min = 0;
  std::int32_t max = 0;
};

struct SettingField {
  int line = 0;  // 1 to kSettingFieldCount
  SettingKind kind = SettingKind::kInteger;
  const char* name = "";  // the setting in the trader's words
  // Text lines: the box.
  platform::Edit MainControls::*box = nullptr;
  // Every other line: its value now and setting it (a flag is 1 or 0).
  std::int32_t (*get)(const MainControls&, const platform::Window&) = nullptr;
  void (*set)(MainControls&, platform::Window&, std::int32_t) = nullptr;
  // Integers and choices: the range now.
  SettingRange (*range)(const MainControls&) = nullptr;
};

// The 26 lines of the first files, breakeven and trailing's 6, and the trader's limits' 14.
inline constexpr int kSettingFieldCount = 26 + 6 + 14 + 2;

// Every line once, in the order the lines are applied when read: the instrument comes before
// the lots, whose largest value is the chosen contract's largest order.
const std::array<SettingField, kSettingFieldCount>& SettingFields();

// The day's loss limit a box holds: a whole number of up to nine digits; nothing for any other
// text.
std::optional<std::int64_t> DailyLossOf(const platform::Edit& box);

// Whether `code` is one the hot-key editors hold: a key (0 to 255) with any of Shift, Ctrl and
// Alt, or 0 for no key; no other bit, and no modifier without a key.
bool IsHotKeyCode(std::int64_t code);

}  // namespace velkor
