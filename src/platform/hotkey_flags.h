#pragma once
// Hot key codes and the two other forms the system uses for the same key:
//  - our code: the virtual-key code plus 0x2000 Shift, 0x4000 Ctrl, 0x8000 Alt (0 = no key);
//  - the hot-key editor's word: (flags << 8) | virtual key, flags 0x01 Shift, 0x02 Ctrl,
//    0x04 Alt, 0x08 extended key;
//  - a global hotkey registration: modifier flags 1 Alt, 2 Ctrl, 4 Shift and the bare key.
// Shift and Alt sit in opposite places in the editor's flags and the registration's flags, so
// every conversion between them lives here and nowhere else.

#include <cstdint>

#include "platform/system.h"

namespace platform {

inline constexpr std::uint16_t kHotKeyShift = 0x2000;
inline constexpr std::uint16_t kHotKeyCtrl = 0x4000;
inline constexpr std::uint16_t kHotKeyAlt = 0x8000;

inline constexpr std::uint8_t kEditorShift = 0x01;
inline constexpr std::uint8_t kEditorCtrl = 0x02;
inline constexpr std::uint8_t kEditorAlt = 0x04;
inline constexpr std::uint8_t kEditorExtended = 0x08;

constexpr std::uint8_t HotKeyVirtualKey(std::uint16_t code) {
  return static_cast<std::uint8_t>(code & 0xFF);
}

// Keys that sit in the extended block of the keyboard (arrows, Insert/Delete/Home/End/Page
// keys, the Windows and menu keys, numeric-pad divide, Num Lock). The editor names them by
// their own key only when its extended flag is set; without it they read as numeric-pad keys.
constexpr bool IsExtendedVirtualKey(std::uint8_t vk) {
  return (vk >= 0x21 && vk <= 0x28) || vk == 0x2D || vk == 0x2E || (vk >= 0x5B && vk <= 0x5D) ||
         vk == 0x6F || vk == 0x90;
}

// Our code as the hot-key editor's word.
constexpr std::uint16_t HotKeyToEditorWord(std::uint16_t code) {
  const std::uint8_t vk = HotKeyVirtualKey(code);
  unsigned flags = 0;
  if (code & kHotKeyShift) flags |= kEditorShift;
  if (code & kHotKeyCtrl) flags |= kEditorCtrl;
  if (code & kHotKeyAlt) flags |= kEditorAlt;
  if (IsExtendedVirtualKey(vk)) flags |= kEditorExtended;
  return static_cast<std::uint16_t>(flags << 8 | vk);
}

// The hot-key editor's word as our code; the extended flag says nothing about which key it is.
constexpr std::uint16_t EditorWordToHotKey(std::uint16_t word) {
  const unsigned flags = word >> 8;
  unsigned code = word & 0xFF;
  if (flags & kEditorShift) code |= kHotKeyShift;
  if (flags & kEditorCtrl) code |= kHotKeyCtrl;
  if (flags & kEditorAlt) code |= kHotKeyAlt;
  return static_cast<std::uint16_t>(code);
}

struct HotKeyRegistration {
  unsigned modifiers = 0;  // kModAlt, kModControl, kModShift
  unsigned key = 0;        // the virtual-key code alone

  friend constexpr bool operator==(const HotKeyRegistration&, const HotKeyRegistration&) = default;
};

// What a global hotkey registration needs for our code: its modifiers and its bare key.
constexpr HotKeyRegistration HotKeyToRegistration(std::uint16_t code) {
  HotKeyRegistration registration;
  registration.key = HotKeyVirtualKey(code);
  if (code & kHotKeyShift) registration.modifiers |= kModShift;
  if (code & kHotKeyCtrl) registration.modifiers |= kModControl;
  if (code & kHotKeyAlt) registration.modifiers |= kModAlt;
  return registration;
}

}  // namespace platform
