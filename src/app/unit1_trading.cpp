#include "app/unit1.h"
#include "reader/opd_tread.h"

// Placeholder until the hotkey commands and the poller land.
namespace velkor {

void TForm1::WireTradingHandlers() {}
void TForm1::WMHotKey(std::uintptr_t) {}
void TForm1::RegisterHotkeys() {}
void TForm1::UnregisterHotkeys() {}
void TForm1::StartPoller() {}
void TForm1::StopPoller() {}
void TForm1::ComboBox1Change() {}

}  // namespace velkor
