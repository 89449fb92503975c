// The program entry on Windows: the backend, one copy per folder (and, once the settings are
// read, per terminal and account), the terminal's trading library
// beside the executable, the main window, and the message loop until the window closes; or, with
// --find-layout, the finder of the running terminal's layout alone.

#include <string>

#include "app/box_messages.h"
#include "app/find_layout_command.h"
#include "app/single_copy.h"
#include "app/unit1.h"
#include "gateway/trans2quik_api.h"
#include "platform/win32/console_output.h"
#include "platform/win32/win32_backend.h"

int main(int argc, char** argv) {
  const auto backend = platform::CreateWin32Backend();
  platform::System& system = backend->GetSystem();
  // It only reads the terminal and writes layouts.ini, so it runs beside a running copy too.
  if (argc > 1 && std::string(argv[1]) == velkor::kFindLayoutSwitch)
    return velkor::RunFindLayoutCommand(*backend, platform::win32::WriteToCaller);
  const platform::ClaimOutcome folder = velkor::ClaimProgramFolder(system);
  if (!folder.claim) {
    system.ShowError(velkor::TurnedAwayBox(velkor::kAlreadyRunning, system.ExecutableFolder()));
    return 1;
  }
  // A missing library or function leaves a table that fails every call: the window still opens
  // and says what is wrong with the library.
  const std::string dll = system.ExecutableFolder() + "TRANS2QUIK.DLL";
  velkor::Trans2QuikApi api;
  if (system.FileExists(dll)) {
    api = velkor::LoadTrans2QuikApi(dll);
  } else {
    api.problem = velkor::Trans2QuikProblem::kMissing;
  }
  {
    velkor::TForm1 form(*backend, api);
    // Another copy trades the same account through the same terminal.
    if (!form.StartRefusal().empty()) {
      system.ShowError(form.StartRefusal());
      return 1;
    }
    form.MainWindow().Show();
    backend->RunMessageLoop();
  }
  return 0;
}
