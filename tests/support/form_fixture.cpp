/*
 * Gives form tests their files, their view of the journal and a terminal to find. Journal lines
 * come from the window's list after the backend has run its pending work, while log text comes
 * from disk after the journal has finished writing. The terminal is built in memory and then
 * registered with the fake system as a process.
 */
#include "support/form_fixture.h"

#include <algorithm>
#include <fstream>
#include <sstream>

namespace velkor::testing {

void FormFixture::WriteSettings(const std::string& text) const {
  std::ofstream out(SettingsPath(), std::ios::binary);
  out << text;
}

std::vector<std::string> FormFixture::JournalLines() {
  backend.RunUntilIdle();
  const auto& items = form->Controls().JournalList.Items();
  return {items.begin(), items.end()};
}

bool FormFixture::JournalShows(const std::string& text) {
  const auto lines = JournalLines();
  return std::any_of(lines.begin(), lines.end(),
                     [&](const std::string& line) { return line.find(text) != std::string::npos; });
}

std::string FormFixture::LogText() {
  // There may be no form yet, or no longer; the files are then read as they stand.
  if (form) form->TraderJournal().WaitUntilWritten();
  std::vector<std::filesystem::path> files;
  std::error_code error;
  // With the error code, a missing logs folder gives an empty range instead of an exception, and
  // the result is an empty string.
  for (const auto& entry : std::filesystem::directory_iterator(folder_ / "logs", error))
    files.push_back(entry.path());
  // Directory order is unspecified; sorting by path makes the joined text repeatable.
  std::sort(files.begin(), files.end());
  std::string text;
  for (const auto& file : files) {
    std::ifstream in(file, std::ios::binary);
    std::stringstream bytes;
    bytes << in.rdbuf();
    text += bytes.str();
  }
  return text;
}

Terminal& FormFixture::RunTerminal(int layout, platform::FileVersion file_version,
                                   const std::string& version_text) {
  terminal = std::make_shared<Terminal>(layout);
  auto& image = terminal->image;
  image.SetVersionText(version_text);
  const int futures = image.AddClass("SPBFUT");
  image.AddSecurity(futures, "RIZ1", 10, 0);
  image.AddSecurity(futures, "EDZ1", 1, 4);
  image.AddColumn("bid", image::ColumnType::kInteger, 3);
  image.AddColumn("offer", image::ColumnType::kDouble, 5);
  // Shared with the fake system, which hands it out as the terminal's memory.
  std::shared_ptr<const platform::ProcessMemory> memory(terminal, &terminal->memory);
  // The pointer passed as memory shares ownership of the whole Terminal, so a later call that
  // replaces `terminal` does not free memory the system still holds.
  system().AddProcess("InfoClass", kTerminalWindow, kTerminalProcess, memory, kTerminalExe);
  system().file_versions[kTerminalExe] = file_version;
  return *terminal;
}

}  // namespace velkor::testing
