/*
 * Turns a packed hot key code into readable text: the modifier bits become prefixes in the fixed
 * order Ctrl, Shift, Alt, and the virtual key is named by KeyName after them.
 */
#include "app/hotkey_names.h"

#include "platform/hotkey_flags.h"

namespace velkor {
namespace {

// Ranges are tested before the single keys. Function keys count from 0x70, so 0x74 gives 0x74 -
// 0x70 + 1 = 5, "F5", and 0x87 gives "F24".
std::string KeyName(std::uint8_t vk) {
  if (vk >= 0x70 && vk <= 0x87) return "F" + std::to_string(vk - 0x70 + 1);
  // The virtual keys of digits and Latin letters equal their ASCII codes, so the code itself is
  // the character.
  if ((vk >= '0' && vk <= '9') || (vk >= 'A' && vk <= 'Z')) return std::string(1, char(vk));
  if (vk >= 0x60 && vk <= 0x69) return "Num " + std::to_string(vk - 0x60);
  switch (vk) {
    case 0x08:
      return "Backspace";
    case 0x09:
      return "Tab";
    case 0x0D:
      return "Enter";
    case 0x13:
      return "Pause";
    case 0x1B:
      return "Esc";
    case 0x20:
      return "Space";
    case 0x21:
      return "Page Up";
    case 0x22:
      return "Page Down";
    case 0x23:
      return "End";
    case 0x24:
      return "Home";
    case 0x25:
      return "Left";
    case 0x26:
      return "Up";
    case 0x27:
      return "Right";
    case 0x28:
      return "Down";
    case 0x2D:
      return "Insert";
    case 0x2E:
      return "Delete";
    case 0x6A:
      return "Num *";
    case 0x6B:
      return "Num +";
    case 0x6D:
      return "Num -";
    case 0x6E:
      return "Num .";
    case 0x6F:
      return "Num /";
    default:
      // A key without a name here still gets a distinct text with its decimal code: 0xBA reads "с
      // кодом 186".
      return "с кодом " + std::to_string(vk);
  }
}

}  // namespace

// Bits are tested independently, so a code with no modifier yields the bare key name.
std::string HotKeyName(std::uint16_t code) {
  std::string name;
  if (code & platform::kHotKeyCtrl) name += "Ctrl+";
  if (code & platform::kHotKeyShift) name += "Shift+";
  if (code & platform::kHotKeyAlt) name += "Alt+";
  return name + KeyName(platform::HotKeyVirtualKey(code));
}

}  // namespace velkor
