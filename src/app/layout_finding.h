#pragma once
// Finding the running terminal's layout for the trader, from the settings tab's button or from
// the command line: the configured folder's terminal is looked for, the finder runs over its
// memory, the proposal is shown, and only when the trader says yes is it written to layouts.ini.
// Nothing trades on the proposal here: the program takes it up from the file, checked, when it
// looks for the terminal next.

#include <optional>
#include <string>
#include <vector>

#include "platform/system.h"
#include "reader/known_builds.h"

namespace velkor {

struct LayoutFindingRequest {
  std::string folder;  // the terminal's, as the settings give it
  std::string account;
  std::vector<std::string> contracts;  // the class's, the traded one first
  std::string layouts_path;            // layouts.ini
  // The orders the trading interface has reported, where it was connected.
  std::vector<double> order_numbers;
};

struct LayoutFinding {
  enum class Outcome {
    kNoTerminal,  // no terminal of the folder runs
    kNotFound,    // the finder could not propose a layout
    kDeclined,    // the trader said no
    kNotSaved,    // the file could not be written
    kSaved,
  };
  Outcome outcome = Outcome::kNoTerminal;
  std::string report;  // what was shown, for the journal and the command line
  std::optional<AddedBuild> build;
};

// The contracts of the instrument list, `traded` first.
std::vector<std::string> ContractsToLookFor(const std::string& traded);

LayoutFinding FindAndOfferLayout(platform::System& system, const LayoutFindingRequest& request,
                                 const BuildLayouts& layouts);

}  // namespace velkor
