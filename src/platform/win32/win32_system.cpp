#include "platform/win32/win32_system.h"

#include <windows.h>

#include <commdlg.h>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <cwchar>
#include <vector>

#include "platform/win32/executable_path.h"
#include "platform/win32/message_box.h"
#include "platform/win32/terminal_access.h"
#include "platform/win32/wide_text.h"

namespace platform::win32 {
namespace {

HWND ToHwnd(WindowHandle handle) {
  return reinterpret_cast<HWND>(handle);
}

// The file-open dialog's buffer: room for a long path.
constexpr DWORD kChosenPathCapacity = 32768;

}  // namespace

WindowHandle Win32System::FindTopLevelWindow(const std::string& class_name) {
  return win32::FindTopLevelWindow(class_name);
}

std::vector<WindowHandle> Win32System::FindTopLevelWindows(const std::string& class_name) {
  return win32::FindTopLevelWindows(class_name);
}

std::uint32_t Win32System::GetWindowProcessId(WindowHandle window) {
  return win32::GetWindowProcessId(window);
}

std::optional<std::string> Win32System::ProcessImagePath(std::uint32_t process_id) {
  return win32::ProcessImagePath(process_id);
}

bool Win32System::SameFile(const std::string& a, const std::string& b) {
  return win32::SameFile(a, b);
}

std::shared_ptr<const ProcessMemory> Win32System::OpenProcessForReading(std::uint32_t process_id) {
  return win32::OpenProcessForReading(process_id);
}

std::optional<FileVersion> Win32System::GetFileVersion(const std::string& path) {
  return win32::GetFileVersion(path);
}

WindowHandle Win32System::GetForegroundWindow() {
  return reinterpret_cast<WindowHandle>(::GetForegroundWindow());
}

bool Win32System::RegisterHotKey(Window& window, int id, unsigned modifiers, unsigned key) {
  return ::RegisterHotKey(ToHwnd(window.Handle()), id, modifiers, key) != FALSE;
}

bool Win32System::UnregisterHotKey(Window& window, int id) {
  return ::UnregisterHotKey(ToHwnd(window.Handle()), id) != FALSE;
}

bool Win32System::IsKeyDown(unsigned key) {
  // The high bit of the asynchronous state: the key is down at this moment.
  return key <= 0xFF &&
         (static_cast<unsigned short>(GetAsyncKeyState(static_cast<int>(key))) & 0x8000) != 0;
}

KeyFeed* Win32System::KeyEvents() {
  std::call_once(hook_once_, [this] { key_hook_ = std::make_unique<KeyboardHook>(key_feed_); });
  return &key_feed_;
}

char Win32System::DecimalSeparator() {
  wchar_t separator[8] = {};
  if (GetLocaleInfoW(LOCALE_USER_DEFAULT, LOCALE_SDECIMAL, separator, 8) <= 1) return '.';
  const std::string ansi = WideToCodePage(std::wstring(1, separator[0]), CP_ACP);
  return ansi.size() == 1 ? ansi[0] : '.';
}

std::string Win32System::ToAnsi(const std::string& utf8) {
  return WideToCodePage(Widen(utf8), CP_ACP);
}

std::string Win32System::FromAnsi(const std::string& ansi) {
  return Narrow(CodePageToWide(ansi, CP_ACP));
}

bool Win32System::FileExists(const std::string& path) {
  const DWORD attributes = GetFileAttributesW(Widen(path).c_str());
  return attributes != INVALID_FILE_ATTRIBUTES && !(attributes & FILE_ATTRIBUTE_DIRECTORY);
}

std::string Win32System::ExecutableFolder() {
  const std::wstring path = ExecutablePath();
  const auto separator = path.find_last_of(L"\\/");
  if (separator == std::wstring::npos) return {};
  return Narrow(path.substr(0, separator + 1));
}

std::optional<std::string> Win32System::ChooseFile() {
  std::vector<wchar_t> chosen(kChosenPathCapacity, L'\0');
  OPENFILENAMEW dialog{};
  dialog.lStructSize = sizeof(dialog);
  dialog.hwndOwner = GetActiveWindow();
  dialog.lpstrFile = chosen.data();
  dialog.nMaxFile = kChosenPathCapacity;
  dialog.Flags = OFN_EXPLORER | OFN_HIDEREADONLY | OFN_ENABLESIZING;
  if (!GetOpenFileNameW(&dialog)) return std::nullopt;
  return Narrow(chosen.data());
}

void Win32System::ShowMessage(const std::string& text) {
  ShowMessageBox(GetActiveWindow(), text, 0);
}

void Win32System::ShowError(const std::string& text) {
  ShowMessageBox(GetActiveWindow(), text, MB_ICONERROR);
}

bool Win32System::Confirm(const std::string& text) {
  return ConfirmBox(GetActiveWindow(), text);
}

namespace {

// What a claim's holder leaves for the copies it turns away: a zero-ended UTF-8 text.
constexpr DWORD kNoteSize = 1024;

// A named mutex of the session and the note beside it, held for as long as the claim lives.
class MutexClaim final : public InstanceClaim {
 public:
  MutexClaim(HANDLE mutex, HANDLE note) : mutex_(mutex), note_(note) {}
  ~MutexClaim() override {
    if (note_ != nullptr) CloseHandle(note_);
    CloseHandle(mutex_);
  }
  MutexClaim(const MutexClaim&) = delete;
  MutexClaim& operator=(const MutexClaim&) = delete;

 private:
  HANDLE mutex_;
  HANDLE note_;
};

// The note's mapping of `name`, created (and written) or opened (and read).
HANDLE WriteNote(const wchar_t* name, const std::string& note) {
  const HANDLE mapping =
      CreateFileMappingW(INVALID_HANDLE_VALUE, nullptr, PAGE_READWRITE, 0, kNoteSize, name);
  if (mapping == nullptr) return nullptr;
  if (void* view = MapViewOfFile(mapping, FILE_MAP_WRITE, 0, 0, kNoteSize)) {
    const std::size_t length = std::min<std::size_t>(note.size(), kNoteSize - 1);
    std::memcpy(view, note.data(), length);
    static_cast<char*>(view)[length] = '\0';
    UnmapViewOfFile(view);
  }
  return mapping;
}

std::string ReadNote(const wchar_t* name) {
  const HANDLE mapping = OpenFileMappingW(FILE_MAP_READ, FALSE, name);
  if (mapping == nullptr) return {};
  std::string note;
  if (const void* view = MapViewOfFile(mapping, FILE_MAP_READ, 0, 0, kNoteSize)) {
    const char* text = static_cast<const char*>(view);
    note.assign(text, std::find(text, text + kNoteSize, '\0'));
    UnmapViewOfFile(view);
  }
  CloseHandle(mapping);
  return note;
}

// How long a turned-away copy waits for the holder to have written its note.
constexpr DWORD kNoteWaitMs = 2000;

}  // namespace

ClaimOutcome Win32System::ClaimInstance(const std::string& name, const std::string& note) {
  // An object's name takes no backslash and has a length limit, and `name` may hold any text:
  // the objects are named by a hash of its upper-cased text only.
  std::wstring upper = Widen(name);
  CharUpperBuffW(upper.data(), static_cast<DWORD>(upper.size()));
  std::uint64_t hash = 14695981039346656037ull;  // FNV-1a
  for (const wchar_t c : upper) {
    hash ^= static_cast<std::uint16_t>(c);
    hash *= 1099511628211ull;
  }
  wchar_t mutex_name[64];
  swprintf(mutex_name, 64, L"Local\\Velkor-%016llx", static_cast<unsigned long long>(hash));
  wchar_t note_name[64];
  swprintf(note_name, 64, L"Local\\Velkor-%016llx-note", static_cast<unsigned long long>(hash));
  // Owned at once when made: a copy turned away meanwhile waits until the note is written.
  const HANDLE mutex = CreateMutexW(nullptr, TRUE, mutex_name);
  if (mutex == nullptr) {
    // Held by a copy that runs under another account; any other failure stops nobody.
    if (GetLastError() == ERROR_ACCESS_DENIED) return {nullptr, {}};
    return {std::make_unique<InstanceClaim>(), {}};
  }
  if (GetLastError() == ERROR_ALREADY_EXISTS) {
    std::string holder;
    const DWORD waited = WaitForSingleObject(mutex, kNoteWaitMs);
    if (waited == WAIT_OBJECT_0 || waited == WAIT_ABANDONED) {
      holder = ReadNote(note_name);
      ReleaseMutex(mutex);
    }
    CloseHandle(mutex);
    return {nullptr, holder};
  }
  const HANDLE written = WriteNote(note_name, note);
  ReleaseMutex(mutex);
  return {std::make_unique<MutexClaim>(mutex, written), {}};
}

std::string Win32System::CanonicalPath(const std::string& path) {
  std::wstring wide = Widen(path);
  const DWORD full_size = GetFullPathNameW(wide.c_str(), 0, nullptr, nullptr);
  if (full_size > 0) {
    std::wstring full(full_size, L'\0');
    const DWORD written = GetFullPathNameW(wide.c_str(), full_size, full.data(), nullptr);
    if (written > 0 && written < full_size) {
      full.resize(written);
      wide = full;
      const DWORD long_size = GetLongPathNameW(wide.c_str(), nullptr, 0);
      if (long_size > 0) {
        std::wstring long_name(long_size, L'\0');
        const DWORD got = GetLongPathNameW(wide.c_str(), long_name.data(), long_size);
        if (got > 0 && got < long_size) {
          long_name.resize(got);
          wide = long_name;
        }
      }
    }
  }
  while (wide.size() > 1 && (wide.back() == L'\\' || wide.back() == L'/'))
    wide.pop_back();
  return Narrow(wide);
}

std::uint32_t Win32System::TickCount() {
  return GetTickCount();
}

TimeOfDay Win32System::LocalTime() {
  SYSTEMTIME now{};
  GetLocalTime(&now);
  return TimeOfDay{now.wHour, now.wMinute, now.wSecond};
}

CalendarDate Win32System::LocalDate() {
  SYSTEMTIME now{};
  GetLocalTime(&now);
  return CalendarDate{now.wYear, now.wMonth, now.wDay};
}

}  // namespace platform::win32
