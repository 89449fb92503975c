/*
 * Answers system queries from containers that a test fills directly or through AddProcess. A
 * window leads to its process id through window_process, and that id keys the memory and the image
 * path, so a lookup starting from a window class passes through these maps in turn. A lookup that
 * misses gives zero, null or no value. File comparison, canonical paths and instance claims share
 * one folding of names, while file versions are found by the exact string.
 */
#include "platform/headless/fake_system.h"

#include "core/cp1251.h"

#include <utility>

namespace platform {

WindowHandle FakeSystem::FindTopLevelWindow(const std::string& class_name) {
  const auto all = FindTopLevelWindows(class_name);
  return all.empty() ? 0 : all.front();
}

std::vector<WindowHandle> FakeSystem::FindTopLevelWindows(const std::string& class_name) {
  std::vector<WindowHandle> found;
  for (const TopLevelWindow& window : windows)
    if (window.class_name == class_name) found.push_back(window.handle);
  return found;
}

std::optional<std::string> FakeSystem::ProcessImagePath(std::uint32_t process_id) {
  const auto it = process_images.find(process_id);
  if (it == process_images.end()) return std::nullopt;
  return it->second;
}

namespace {

// Only a to z are uppercased, so bytes outside ASCII pass through unchanged: "c:/Velkor//a"
// becomes "C:\VELKOR\A".
std::string Folded(const std::string& path) {
  std::string out;
  for (const char c : path) {
    const char folded = c == '/' ? '\\' : c;
    // The test runs on the converted character, so a mixed pair such as "/\" also shrinks to one
    // backslash.
    if (folded == '\\' && !out.empty() && out.back() == '\\') continue;
    out += (folded >= 'a' && folded <= 'z') ? static_cast<char>(folded - 'a' + 'A') : folded;
  }
  return out;
}

// Holds a name in the fake system's set until destroyed.
class FakeClaim final : public InstanceClaim {
 public:
  // Keeps a reference to the caller's map, so a claim must be destroyed before the system that
  // made it.
  FakeClaim(std::map<std::string, std::string>& names, std::string name, std::string note)
      : names_(names), name_(std::move(name)) {
    names_[name_] = std::move(note);
  }
  ~FakeClaim() override { names_.erase(name_); }
  // A copy would erase the name in its own destructor while the first claim still held it.
  FakeClaim(const FakeClaim&) = delete;
  FakeClaim& operator=(const FakeClaim&) = delete;

 private:
  std::map<std::string, std::string>& names_;
  std::string name_;
};

}  // namespace

bool FakeSystem::SameFile(const std::string& a, const std::string& b) {
  return Folded(a) == Folded(b);
}

// Names that fold alike compete for one claim, and the loser gets a null claim with the holder's
// note. A test that puts a name into claimed_instances itself must use the folded form for it to
// be found here.
ClaimOutcome FakeSystem::ClaimInstance(const std::string& name, const std::string& note) {
  const std::string folded = Folded(name);
  if (const auto held = claimed_instances.find(folded); held != claimed_instances.end())
    return {nullptr, held->second};
  return {std::make_unique<FakeClaim>(claimed_instances, folded, note), {}};
}

std::string FakeSystem::CanonicalPath(const std::string& path) {
  std::string folded = Folded(path);
  // Roots lose their separator too: "C:\" becomes "C:", and a path of separators alone becomes
  // empty.
  while (!folded.empty() && folded.back() == '\\')
    folded.pop_back();
  return folded;
}

std::uint32_t FakeSystem::GetWindowProcessId(WindowHandle window) {
  const auto it = window_process.find(window);
  return it == window_process.end() ? 0 : it->second;
}

std::shared_ptr<const ProcessMemory> FakeSystem::OpenProcessForReading(std::uint32_t process_id) {
  const auto it = processes.find(process_id);
  return it == processes.end() ? nullptr : it->second;
}

std::optional<FileVersion> FakeSystem::GetFileVersion(const std::string& path) {
  const auto it = file_versions.find(path);
  if (it == file_versions.end()) return std::nullopt;
  return it->second;
}

bool FakeSystem::RegisterHotKey(Window& window, int id, unsigned modifiers, unsigned key) {
  // A taken key is refused whatever the modifiers.
  if (key == 0 || taken_keys.count(key) > 0) {
    ++failed_registrations;
    return false;
  }
  // Registering an id again replaces its entry. The window is kept as a bare pointer that
  // PressHotkey posts through, so it must outlive the registration.
  hotkeys[id] = Registration{modifiers, key, &window};
  return true;
}

bool FakeSystem::UnregisterHotKey(Window&, int id) {
  return hotkeys.erase(id) > 0;
}

std::string FakeSystem::ToAnsi(const std::string& utf8) {
  return velkor::Utf8ToCp1251(utf8);
}

std::string FakeSystem::FromAnsi(const std::string& ansi) {
  return velkor::Cp1251ToUtf8(ansi);
}

bool FakeSystem::PressHotkey(int id) {
  const auto it = hotkeys.find(id);
  if (it == hotkeys.end()) return false;
  // This only queues the message, and the result is the window's own answer to the post.
  return it->second.window->Post(kWmHotKey, static_cast<std::uintptr_t>(id), 0);
}

void FakeSystem::AddProcess(const std::string& class_name, WindowHandle window,
                            std::uint32_t process_id, std::shared_ptr<const ProcessMemory> memory,
                            const std::string& image_path) {
  windows.push_back({class_name, window});
  window_process[window] = process_id;
  processes[process_id] = std::move(memory);
  if (!image_path.empty()) process_images[process_id] = image_path;
}

void FakeSystem::EndProcess(std::uint32_t process_id) {
  // Ownership is looked up through window_process, so a process with several windows loses them
  // all.
  std::erase_if(windows, [&](const TopLevelWindow& w) {
    const auto owner = window_process.find(w.handle);
    return owner != window_process.end() && owner->second == process_id;
  });
  processes.erase(process_id);
  process_images.erase(process_id);
}

}  // namespace platform
