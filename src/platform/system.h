#pragma once
// What the program asks of the operating system beyond its own window: the terminal's window,
// process and file version, the foreground window, global hotkeys, the user's regional settings,
// the ANSI code page, files, dialogs, the clock.

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/key_events.h"
#include "platform/process_memory.h"
#include "platform/window.h"

namespace platform {

struct FileVersion {
  std::uint16_t major = 0;
  std::uint16_t minor = 0;
  std::uint16_t release = 0;
  std::uint16_t build = 0;
};

struct TimeOfDay {
  int hour = 0;
  int minute = 0;
  int second = 0;
};

struct CalendarDate {
  int year = 1970;
  int month = 1;  // 1 to 12
  int day = 1;    // 1 to 31
};

// RegisterHotKey's modifier flags.
inline constexpr unsigned kModAlt = 0x1;
inline constexpr unsigned kModControl = 0x2;
inline constexpr unsigned kModShift = 0x4;
inline constexpr unsigned kModNoRepeat = 0x4000;

// Held while this copy of the program is the one that runs under a name; let go when destroyed.
class InstanceClaim {
 public:
  virtual ~InstanceClaim() = default;
};

// A claim on a name: held, or refused with the note its holder left (empty when it could not be
// read).
struct ClaimOutcome {
  std::unique_ptr<InstanceClaim> claim;
  std::string holder_note;
};

class System {
 public:
  virtual ~System() = default;

  // --- the terminal ---
  virtual WindowHandle FindTopLevelWindow(const std::string& class_name) = 0;
  // Every top-level window of the class, in the system's order.
  virtual std::vector<WindowHandle> FindTopLevelWindows(const std::string& class_name) = 0;
  virtual std::uint32_t GetWindowProcessId(WindowHandle window) = 0;
  // The full path of the process's executable; nothing when it cannot be asked.
  virtual std::optional<std::string> ProcessImagePath(std::uint32_t process_id) = 0;
  // Whether two paths name the same file, as the file system sees it (letter case, doubled
  // separators, short names); paths that cannot be resolved are compared as written.
  virtual bool SameFile(const std::string& a, const std::string& b) = 0;
  // Opens the process for reading its memory only; null when it cannot be opened.
  virtual std::shared_ptr<const ProcessMemory> OpenProcessForReading(std::uint32_t process_id) = 0;
  // The fixed version of a file's version resource; nothing when it has none.
  virtual std::optional<FileVersion> GetFileVersion(const std::string& path) = 0;
  virtual WindowHandle GetForegroundWindow() = 0;

  // --- global hotkeys, delivered to `window` as kWmHotKey with the identifier in wparam ---
  virtual bool RegisterHotKey(Window& window, int id, unsigned modifiers, unsigned key) = 0;
  virtual bool UnregisterHotKey(Window& window, int id) = 0;
  // Whether the key with virtual-key code `key` is held down right now; any thread.
  virtual bool IsKeyDown(unsigned key) {
    (void)key;
    return false;
  }
  // The program's one feed of key presses and releases as they happen, set up at the first call;
  // null where the platform gives none. Not live (see KeyFeed::Live) while the keys must be read
  // with IsKeyDown instead.
  virtual KeyFeed* KeyEvents() { return nullptr; }

  // --- the user's settings and texts ---
  virtual char DecimalSeparator() = 0;
  // UTF-8 to the system's ANSI code page and back (1251 on a Russian Windows).
  virtual std::string ToAnsi(const std::string& utf8) = 0;
  virtual std::string FromAnsi(const std::string& ansi) = 0;

  // --- files and dialogs (paths in UTF-8) ---
  virtual bool FileExists(const std::string& path) = 0;
  // The folder of the running executable, with its trailing separator.
  virtual std::string ExecutableFolder() = 0;
  // The file-open dialog with the platform's defaults; the chosen path, or nothing.
  virtual std::optional<std::string> ChooseFile() = 0;
  virtual void ShowMessage(const std::string& text) = 0;
  virtual void ShowError(const std::string& text) = 0;
  // Asks the user to confirm `text` (OK or cancel); true for OK.
  virtual bool Confirm(const std::string& text) = 0;

  // --- one copy of the program per name ---
  // The claim on `name` (names that differ only in letter case are one name) within the user's
  // session, leaving `note` (at most a few hundred bytes) for a process that asks while it is
  // held; refused, with the holder's note, while another process holds it. The name may hold
  // any text: it is never used as an object's name as it stands.
  virtual ClaimOutcome ClaimInstance(const std::string& name, const std::string& note) = 0;
  // The path as the file system names it: absolute, long names, one separator between names and
  // none at the end; as written (without a trailing separator) when it cannot be resolved.
  virtual std::string CanonicalPath(const std::string& path) = 0;

  // --- time ---
  virtual TimeOfDay LocalTime() = 0;
  virtual CalendarDate LocalDate() = 0;
  // Milliseconds on the system's running clock (it wraps after some 49 days); any thread.
  virtual std::uint32_t TickCount() { return 0; }
};

}  // namespace platform
