// The settings file read from any bytes, through the reading the program does at start-up:
// whatever the file holds, the reading ends, and saving what it gave and reading that back
// changes nothing.

#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <string>

#include "app/settings_file.h"
#include "fuzz/common/fuzz_input.h"
#include "platform/headless/fake_system.h"
#include "platform/headless/headless_window.h"

namespace {

// One file of this process's own, rewritten for every input and removed at the end.
struct OwnFile {
  OwnFile()
      : path((std::filesystem::temp_directory_path() /
              ("velkor-fuzz-options-" + std::to_string(getpid()) + ".ini"))
                 .string()) {}
  ~OwnFile() {
    std::error_code ignored;
    std::filesystem::remove(path, ignored);
  }
  const std::string path;
};

const std::string& SettingsPath() {
  static const OwnFile file;
  return file.path;
}

void WriteFile(const char* data, std::size_t size) {
  std::ofstream out(SettingsPath(), std::ios::binary | std::ios::trunc);
  out.write(data, static_cast<std::streamsize>(size));
}

// The settings the file gives, as the program would save them.
std::string ReadAndFormat(platform::FakeSystem& system) {
  velkor::MainControls controls;
  platform::HeadlessWindow window;
  window.SetPosition(velkor::kDesignedLeft, velkor::kDesignedTop);
  velkor::ReadSettingsFile(SettingsPath(), controls, window, system);
  return velkor::FormatSettings(controls, window, system);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  platform::FakeSystem system;
  WriteFile(reinterpret_cast<const char*>(data), size);
  const std::string saved = ReadAndFormat(system);
  WriteFile(saved.data(), saved.size());
  fuzz::Require(ReadAndFormat(system) == saved, "saved settings read back as they were");
  return 0;
}
