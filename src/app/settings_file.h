#pragma once
// options.ini: one setting a line in a fixed order, in the ANSI code page. The order of the lines
// is the format: a line keeps its place for good, and new settings only ever add lines at the
// end. A file of the earlier counts of lines (26 before breakeven and trailing, 32 before the
// trader's limits, 46 before the stop's fill at the market) is read too, the later settings
// keeping their defaults.
//
// One table of fields (settings_fields.h) says for every line what kind of value it holds, which
// control holds it and within what range; reading and writing both follow it.
//
// Reading never lets a damaged file arm a key or set a number the window could not hold: every
// line is read on its own, a line that cannot be read leaves its control at its designed default
// and is named, a number outside its control's range is held to the range and named, and a file
// whose lines may have moved (any count but the whole one or an earlier one) is not taken at all.

#include <optional>
#include <string>
#include <vector>

#include "app/main_controls.h"
#include "platform/system.h"
#include "platform/window.h"

namespace velkor {

inline constexpr const char* kSettingsFileName = "options.ini";
inline constexpr const char* kSettingsBackupSuffix = ".bak";
inline constexpr int kSettingsLines = 48;
// The counts of lines of the files written before the later settings were added.
inline constexpr int kEarlierSettingsLines[] = {26, 32, 46};

// Something the reading found, in the trader's words.
struct SettingsProblem {
  int line = 0;  // 1 to kSettingsLines; 0 for the file as a whole
  std::string what;
};

struct SettingsReport {
  bool found = false;  // a file was there
  std::vector<SettingsProblem> problems;

  // A file that was there but could not be read whole is kept as options.ini.bak before it is
  // first overwritten.
  bool NeedsBackup() const { return found && !problems.empty(); }
};

// Reads the file straight into the controls and says what it could not take.
SettingsReport ReadSettingsFile(const std::string& path, MainControls& controls,
                                platform::Window& window, platform::System& system);

// One problem as the trader reads it: "options.ini, строка 5: «20п» — не число; ...".
std::string ProblemText(const SettingsProblem& problem);

// Writes all the lines from the controls as they are now. On failure gives the text for the
// error box (in Russian); the file may then be incomplete.
std::optional<std::string> WriteSettingsFile(const std::string& path, const MainControls& controls,
                                             const platform::Window& window,
                                             platform::System& system);

// Copies the file at `path` to `path` + ".bak", replacing an older copy; on failure, why.
std::optional<std::string> KeepSettingsBackup(const std::string& path);

// The settings file's contents, line by line, without touching a disk (for tests and writing).
std::string FormatSettings(const MainControls& controls, const platform::Window& window,
                           platform::System& system);

}  // namespace velkor
