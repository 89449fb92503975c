#pragma once
// The file version this executable carries in its version resource: the terminal build it
// stands for.

#include <optional>
#include <string>

#include "platform/system.h"

namespace velkor::practice {

std::optional<platform::FileVersion> OwnFileVersion();

// "major.minor.release.build", as the terminal keeps its version text.
std::string VersionText(const platform::FileVersion& version);

}  // namespace velkor::practice
