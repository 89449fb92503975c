#pragma once
// The finder's proposal in the trader's words: the build and its walk, what each column was
// found as, what was left out and why, how long the search took, and the line it would write.

#include <string>

#include "layouts/finder/layout_finder.h"
#include "reader/known_builds.h"

namespace velkor {

// `build` carries the proposal's layout; `seconds` is how long the search took.
std::string ProposalReport(const LayoutProposal& proposal, const AddedBuild& build, double seconds);

}  // namespace velkor
