#pragma once
// The operating system as a native test sets it up: which windows and processes exist, what
// files carry which version, which window is in front, and what the user answers in dialogs.

#include <atomic>
#include <initializer_list>
#include <map>
#include <memory>
#include <mutex>
#include <set>
#include <string>
#include <vector>

#include "platform/system.h"

namespace platform {

// The keys held down, set by a test while another thread may look at them.
class KeysDown {
 public:
  KeysDown& operator=(std::initializer_list<unsigned> keys) {
    std::lock_guard lock(mutex_);
    keys_ = keys;
    return *this;
  }
  void clear() {
    std::lock_guard lock(mutex_);
    keys_.clear();
  }
  std::size_t count(unsigned key) const {
    std::lock_guard lock(mutex_);
    return keys_.count(key);
  }

 private:
  mutable std::mutex mutex_;
  std::set<unsigned> keys_;
};

class FakeSystem : public System {
 public:
  struct Registration {
    unsigned modifiers = 0;
    unsigned key = 0;
    Window* window = nullptr;
  };

  WindowHandle FindTopLevelWindow(const std::string& class_name) override;
  std::vector<WindowHandle> FindTopLevelWindows(const std::string& class_name) override;
  std::uint32_t GetWindowProcessId(WindowHandle window) override;
  std::optional<std::string> ProcessImagePath(std::uint32_t process_id) override;
  // Letter case and doubled separators aside, as the file system would.
  bool SameFile(const std::string& a, const std::string& b) override;
  std::shared_ptr<const ProcessMemory> OpenProcessForReading(std::uint32_t process_id) override;
  std::optional<FileVersion> GetFileVersion(const std::string& path) override;
  WindowHandle GetForegroundWindow() override { return foreground; }
  bool RegisterHotKey(Window& window, int id, unsigned modifiers, unsigned key) override;
  bool UnregisterHotKey(Window& window, int id) override;
  bool IsKeyDown(unsigned key) override {
    ++key_reads;
    return keys_down.count(key) > 0;
  }
  // The test's own feed: `key_events`, once a test sets it live.
  KeyFeed* KeyEvents() override { return &key_events; }
  char DecimalSeparator() override { return decimal_separator; }
  std::string ToAnsi(const std::string& utf8) override;
  std::string FromAnsi(const std::string& ansi) override;
  bool FileExists(const std::string& path) override { return files.count(path) > 0; }
  std::string ExecutableFolder() override { return executable_folder; }
  std::optional<std::string> ChooseFile() override { return chosen_file; }
  void ShowMessage(const std::string& text) override { messages.push_back(text); }
  void ShowError(const std::string& text) override { errors.push_back(text); }
  bool Confirm(const std::string& text) override {
    confirmations.push_back(text);
    return confirm_answer;
  }
  ClaimOutcome ClaimInstance(const std::string& name, const std::string& note) override;
  // Separators made one kind and single, letter case folded, no trailing separator.
  std::string CanonicalPath(const std::string& path) override;
  TimeOfDay LocalTime() override { return time_of_day; }
  CalendarDate LocalDate() override {
    std::lock_guard lock(date_lock_);
    return date_;
  }
  // Any thread.
  void SetDate(CalendarDate date) {
    std::lock_guard lock(date_lock_);
    date_ = date;
  }
  std::uint32_t TickCount() override { return tick_count.load(); }

  // Sends a registered hotkey as the system would; false when nothing is registered for it.
  bool PressHotkey(int id);

  // A running program: its top-level window of `class_name` (after the windows already there),
  // its process id, memory and executable.
  void AddProcess(const std::string& class_name, WindowHandle window, std::uint32_t process_id,
                  std::shared_ptr<const ProcessMemory> memory, const std::string& image_path = {});
  // The program ends: its window and process go.
  void EndProcess(std::uint32_t process_id);

  struct TopLevelWindow {
    std::string class_name;
    WindowHandle handle = 0;
  };
  std::vector<TopLevelWindow> windows;  // in the system's order
  std::map<WindowHandle, std::uint32_t> window_process;
  std::map<std::uint32_t, std::shared_ptr<const ProcessMemory>> processes;
  std::map<std::uint32_t, std::string> process_images;
  std::map<std::string, std::string> claimed_instances;  // names another copy holds: its note
  std::map<std::string, FileVersion> file_versions;
  std::set<std::string> files;
  std::map<int, Registration> hotkeys;
  KeysDown keys_down;
  // Not live until a test sets it so: the keys are read, as where the platform gives no events.
  KeyFeed key_events;
  std::atomic<std::uint64_t> key_reads{0};  // how often a key's state was asked for
  std::set<unsigned> taken_keys;            // bare keys another program has registered
  int failed_registrations = 0;
  WindowHandle foreground = 0;
  char decimal_separator = ',';
  std::string executable_folder = "C:\\Velkor\\";
  std::optional<std::string> chosen_file;
  std::vector<std::string> messages;
  std::vector<std::string> errors;
  std::vector<std::string> confirmations;
  bool confirm_answer = true;
  TimeOfDay time_of_day;
  std::atomic<std::uint32_t> tick_count{0};

 private:
  mutable std::mutex date_lock_;
  CalendarDate date_{2026, 5, 4};
};

}  // namespace platform
