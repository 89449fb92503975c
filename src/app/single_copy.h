#pragma once
// One copy of the program trades an account through a terminal at a time: two copies would
// each place exit orders for the same position, and every fill of both would take it past flat.
// So a copy claims the pair of the terminal's folder and the account, from whatever folder it
// runs, and names its own folder for a copy turned away. Copies for other accounts, or other
// terminals, run side by side. One copy also runs from a folder at a time: two there would share
// their settings, their journal and the day's lock.

#include <memory>
#include <string>

#include "platform/system.h"

namespace velkor {

// The claim on the folder of the running executable.
platform::ClaimOutcome ClaimProgramFolder(platform::System& system);

// The claim on trading `account` through the terminal of `terminal_folder` (both as the
// settings give them: the folder is compared as the file system names it, the account without
// blanks at its ends and in any letter case). It leaves the executable's folder for a copy
// turned away.
platform::ClaimOutcome ClaimTerminalAccount(platform::System& system,
                                            const std::string& terminal_folder,
                                            const std::string& account);

// What a copy turned away by ClaimTerminalAccount says, with the holder's folder.
std::string AccountTakenMessage(const std::string& holder_folder);

}  // namespace velkor
