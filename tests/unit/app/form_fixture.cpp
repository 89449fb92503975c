/*
 * Prepares what a window test needs before the window starts: the settings file on disk and a fake
 * terminal known to the fake system. RunTerminal fills the terminal's image with two securities
 * and two quote columns, then returns it so that a test can add to it.
 */
#include "unit/app/form_fixture.h"

#include <fstream>

namespace velkor::testing {

void FormFixture::WriteSettings(const std::string& text) const {
  std::ofstream out(SettingsPath(), std::ios::binary);
  out << text;
}

Terminal& FormFixture::RunTerminal(int layout, platform::FileVersion file_version,
                                   const std::string& version_text) {
  terminal = std::make_shared<Terminal>(layout);
  auto& image = terminal->image;
  image.SetVersionText(version_text);
  const int futures = image.AddClass("SPBFUT");
  // Order gives the index: RIZ1 is 0 and EDZ1 is 1.
  image.AddSecurity(futures, "RIZ1", 10, 0);
  image.AddSecurity(futures, "EDZ1", 1, 4);
  image.AddColumn("bid", image::ColumnType::kInteger, 3);
  image.AddColumn("offer", image::ColumnType::kDouble, 5);
  // Shared with the fake system, which hands it out as the terminal's memory.
  std::shared_ptr<const platform::ProcessMemory> memory(terminal, &terminal->memory);
  system().AddProcess("InfoClass", kTerminalWindow, kTerminalProcess, memory, kTerminalExe);
  system().file_versions[kTerminalExe] = file_version;
  return *terminal;
}

}  // namespace velkor::testing
