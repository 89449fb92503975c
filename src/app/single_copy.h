#pragma once
// One copy of the program runs from a folder at a time: two copies in one folder would share
// their settings, fight over the same global keys, and place exit orders with the same
// identifiers for one position. Copies in other folders (other accounts) run side by side.

#include <memory>
#include <string>

#include "platform/system.h"

namespace velkor {

inline constexpr const char* kAlreadyRunning = "Velkor уже запущен из этой папки:";

// The claim on the folder of the running executable; null while another copy holds it.
std::unique_ptr<platform::InstanceClaim> ClaimProgramFolder(platform::System& system);

}  // namespace velkor
