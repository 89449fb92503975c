#pragma once
// The main window on the headless backend, with a fake trading library and, when a test asks
// for it, a running terminal whose memory is a small image at one build's layout.

#include <unistd.h>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "app/unit1.h"
#include "gateway/quik.h"
#include "platform/headless/headless_backend.h"
#include "platform/headless/sparse_memory.h"
#include "practice/image/terminal_image.h"
#include "support/fake_trans2quik.h"
#include "support/sparse_image_memory.h"

namespace velkor::testing {

inline constexpr platform::WindowHandle kTerminalWindow = 0x7000;
inline constexpr std::uint32_t kTerminalProcess = 4242;
inline constexpr const char* kTerminalExe = "C:\\Program Files\\QUIK\\\\info.exe";

struct Terminal {
  explicit Terminal(int layout) : image(image_memory, layout) {}
  platform::SparseMemory memory;
  image::SparseImageMemory image_memory{memory};
  image::TerminalImage image;
};

class FormFixture {
 public:
  FormFixture() {
    ResetFake();
    // The process id keeps test programs that run side by side apart.
    folder_ = std::filesystem::temp_directory_path() /
              ("velkor-form-" + std::to_string(::getpid()) + "-" +
               std::to_string(reinterpret_cast<std::uintptr_t>(this)));
    std::filesystem::remove_all(folder_);
    std::filesystem::create_directories(folder_);
    system().executable_folder = folder_.string() + "/";
    api_ = FakeApi();
  }
  ~FormFixture() {
    form.reset();
    std::filesystem::remove_all(folder_);
  }

  platform::FakeSystem& system() { return backend.system; }
  std::string SettingsPath() const { return (folder_ / "options.ini").string(); }
  void WriteSettings(const std::string& text) const;

  // A terminal of `file_version` runs, with its memory at `layout` holding `version_text`, the
  // class SPBFUT and the contracts RIZ1 (0 decimals, step 10) and EDZ1 (4 decimals, step 1).
  Terminal& RunTerminal(int layout, platform::FileVersion file_version,
                        const std::string& version_text);

  // The library beside the program is missing or broken: its table has no functions.
  void BreakLibrary(Trans2QuikProblem problem) {
    api_ = {};
    api_.problem = problem;
  }

  TForm1& Start() {
    form = std::make_unique<TForm1>(backend, api_);
    backend.RunUntilIdle();
    return *form;
  }
  MainControls& c() { return form->Controls(); }
  platform::HeadlessWindow& window() { return backend.Main(); }
  std::filesystem::path Folder() const { return folder_; }

  // The journal tab's lines, newest first, once the window thread has taken what was recorded.
  std::vector<std::string> JournalLines();
  // Whether the tab shows a line holding `text`.
  bool JournalShows(const std::string& text);
  // The log files beside the program, all of them, once everything recorded is written.
  std::string LogText();

  platform::HeadlessBackend backend;
  std::shared_ptr<Terminal> terminal;
  std::unique_ptr<TForm1> form;

 private:
  std::filesystem::path folder_;
  Trans2QuikApi api_;
};

}  // namespace velkor::testing
