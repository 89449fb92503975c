#pragma once
// A hot key code as the trader reads it on the keyboard: "Ctrl+Shift+F5", "Alt+A", "Num 3".

#include <cstdint>
#include <string>

namespace velkor {

std::string HotKeyName(std::uint16_t code);

}  // namespace velkor
