// The program entry on Windows: the backend, the terminal's trading library beside the
// executable, the main window, and the message loop until the window closes.

#include "app/unit1.h"
#include "gateway/trans2quik_api.h"
#include "platform/win32/win32_backend.h"

int main() {
  const auto backend = platform::CreateWin32Backend();
  // A missing library or function leaves a table that fails every call: the window still opens
  // and says the terminal's interface was not found.
  const velkor::Trans2QuikApi api =
      velkor::LoadTrans2QuikApi(backend->GetSystem().ExecutableFolder() + "TRANS2QUIK.DLL");
  {
    velkor::TForm1 form(*backend, api);
    form.MainWindow().Show();
    backend->RunMessageLoop();
  }
  return 0;
}
