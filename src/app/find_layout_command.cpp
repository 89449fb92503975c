/*
 * Runs one layout search from the saved settings and turns its outcome into printed text and an
 * exit code. The settings and the layout file are read first, because the search needs the folder,
 * account and contract from one and the known builds from the other.
 */
#include "app/find_layout_command.h"

#include "app/box_messages.h"
#include "app/instrument_table.h"
#include "app/layout_finding.h"
#include "app/main_controls.h"
#include "app/settings_file.h"
#include "layouts/layout_file.h"

namespace velkor {

int RunFindLayoutCommand(platform::Backend& backend,
                         const std::function<void(const std::string&)>& print) {
  platform::System& system = backend.GetSystem();
  // The settings give the terminal's folder, the account and the contract traded; a window that
  // is never shown holds what the file says of its own place.
  MainControls controls;
  const auto window = backend.CreateMainWindow();
  ReadSettingsFile(system.ExecutableFolder() + kSettingsFileName, controls, *window, system);
  const std::string layouts_path = system.ExecutableFolder() + kLayoutFileName;
  const LayoutFileReading file = ReadLayoutFile(layouts_path);
  // A rejected file ends the command before the search, so nothing is added to a file that could
  // not be read.
  if (file.Rejected()) {
    const std::string why = BoxLine(kFinderFileRejected, {file.ErrorText()});
    print(why + "\n");
    system.ShowError(why);
    return 1;
  }
  // With no selection the traded code is empty, and ContractsToLookFor then lists just the table's
  // contracts.
  const auto choice = InstrumentForItem(controls.ContractChoice.ItemIndex());
  const LayoutFindingRequest request{controls.QuikFolder.Text(),
                                     controls.Account.Text(),
                                     ContractsToLookFor(choice ? choice->SecCode : ""),
                                     layouts_path,
                                     {}};
  const LayoutFinding finding = FindAndOfferLayout(system, request, BuildLayouts(file.builds));
  // Printed for every outcome, so the cases below add only their own line.
  print(finding.report + "\n");
  switch (finding.outcome) {
    case LayoutFinding::Outcome::kSaved:
      print(std::string("Записано в ") + layouts_path + "\n");
      return 0;
    case LayoutFinding::Outcome::kNoTerminal:
      return 2;
    case LayoutFinding::Outcome::kDeclined:
      print("Не записано.\n");
      return 1;
    case LayoutFinding::Outcome::kNotFound:
    case LayoutFinding::Outcome::kNotSaved:
      return 1;
  }
  // Reached only by an outcome outside the cases above; it counts as not written.
  return 1;
}

}  // namespace velkor
