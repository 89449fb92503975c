/*
 * Puts the executable's folder into the claim's name, so different folders claim separately.
 */
#include "app/single_copy.h"

namespace velkor {

std::unique_ptr<platform::InstanceClaim> ClaimProgramFolder(platform::System& system) {
  return system.ClaimInstance("Velkor " + system.ExecutableFolder());
}

}  // namespace velkor
