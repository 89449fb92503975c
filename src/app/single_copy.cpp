/*
 * Makes the names under which a running copy claims its own folder or a pair of terminal and
 * account, asks the system for the claim, and words the message for a copy that finds the pair
 * taken.
 */
#include "app/single_copy.h"

#include "app/box_messages.h"
#include "core/trim.h"

namespace velkor {

platform::ClaimOutcome ClaimProgramFolder(platform::System& system) {
  const std::string folder = system.ExecutableFolder();
  return system.ClaimInstance("Velkor " + folder, folder);
}

platform::ClaimOutcome ClaimTerminalAccount(platform::System& system,
                                            const std::string& terminal_folder,
                                            const std::string& account) {
  // No path holds a line break, so the account cannot make two pairs' names alike.
  const std::string name = "Velkor account\n" + system.CanonicalPath(terminal_folder) + "\n" +
                           std::string(TrimControls(account));
  return system.ClaimInstance(name, system.ExecutableFolder());
}

// An empty folder is replaced by a phrase, so the message has no gap.
std::string AccountTakenMessage(const std::string& holder_folder) {
  return TurnedAwayBox(kAccountTaken,
                       holder_folder.empty() ? "(папку узнать не удалось)" : holder_folder);
}

}  // namespace velkor
