#pragma once
// options.ini: 26 lines in a fixed order, one setting a line, in the ANSI code page. The order of
// the lines is the format, so older files keep working as long as it never changes.

#include <optional>
#include <string>

#include "app/main_controls.h"
#include "platform/system.h"
#include "platform/window.h"

namespace velkor {

inline constexpr const char* kSettingsFileName = "options.ini";
inline constexpr int kSettingsLines = 26;

// Reads the file straight into the controls. The first problem of any kind (no file, a failed
// read, a line too long to be a setting, a number that does not convert) ends the reading
// quietly: what was read so far stays, everything after keeps its designed default.
void ReadSettingsFile(const std::string& path, MainControls& controls, platform::Window& window,
                      platform::System& system);

// Writes all 26 lines from the controls as they are now. On failure gives the text for the
// error box; the file may then be incomplete.
std::optional<std::string> WriteSettingsFile(const std::string& path, const MainControls& controls,
                                             const platform::Window& window,
                                             platform::System& system);

// The settings file's contents, line by line, without touching a disk (for tests and writing).
std::string FormatSettings(const MainControls& controls, const platform::Window& window,
                           platform::System& system);

}  // namespace velkor
