#pragma once
// Velkor.exe --find-layout: with the terminal of the settings' folder running, proposes its
// build's layout, prints the proposal for whoever started the program, and writes it to
// layouts.ini when the trader says yes in the box that shows it. The main window does not open.

#include <functional>
#include <string>

#include "platform/backend.h"

namespace velkor {

inline constexpr const char* kFindLayoutSwitch = "--find-layout";

// The exit code: 0 written, 1 not written (no layout found, the trader said no, the file could
// not be written or taken), 2 no terminal running. `print` takes the texts for the caller.
int RunFindLayoutCommand(platform::Backend& backend,
                         const std::function<void(const std::string&)>& print);

}  // namespace velkor
