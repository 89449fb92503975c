#include "platform/win32/terminal_access.h"

#include <windows.h>

#include <algorithm>
#include <vector>

#include "platform/win32/wide_text.h"

namespace platform::win32 {
namespace {

HWND ToHwnd(WindowHandle window) {
  return reinterpret_cast<HWND>(window);
}

class ProcessHandleMemory : public ProcessMemory {
 public:
  explicit ProcessHandleMemory(HANDLE process) : process_(process) {}
  ~ProcessHandleMemory() override { CloseHandle(process_); }
  ProcessHandleMemory(const ProcessHandleMemory&) = delete;
  ProcessHandleMemory& operator=(const ProcessHandleMemory&) = delete;

  bool Read(std::uint32_t address, void* out, std::size_t size) const override {
    SIZE_T read = 0;
    const BOOL ok = ReadProcessMemory(process_, reinterpret_cast<LPCVOID>(std::uintptr_t{address}),
                                      out, size, &read);
    return ok != FALSE && read == size;
  }

  std::optional<MemoryRegion> Region(std::uint32_t address) const override {
    MEMORY_BASIC_INFORMATION info{};
    if (VirtualQueryEx(process_, reinterpret_cast<LPCVOID>(std::uintptr_t{address}), &info,
                       sizeof info) != sizeof info) {
      return std::nullopt;
    }
    const auto begin =
        static_cast<std::uint32_t>(reinterpret_cast<std::uintptr_t>(info.BaseAddress));
    constexpr DWORD kReadable = PAGE_READONLY | PAGE_READWRITE | PAGE_WRITECOPY |
                                PAGE_EXECUTE_READ | PAGE_EXECUTE_READWRITE | PAGE_EXECUTE_WRITECOPY;
    const bool readable = info.State == MEM_COMMIT && (info.Protect & kReadable) != 0 &&
                          (info.Protect & (PAGE_GUARD | PAGE_NOACCESS)) == 0;
    return MemoryRegion{begin, std::uint64_t{begin} + info.RegionSize, readable};
  }

  bool Ended() const override { return WaitForSingleObject(process_, 0) == WAIT_OBJECT_0; }

 private:
  HANDLE process_;
};

}  // namespace

WindowHandle FindTopLevelWindow(const std::string& class_name_utf8) {
  const std::wstring class_name = Widen(class_name_utf8);
  return reinterpret_cast<WindowHandle>(FindWindowW(class_name.c_str(), nullptr));
}

namespace {

struct ClassSearch {
  std::wstring class_name;
  std::vector<WindowHandle> found;
};

BOOL CALLBACK CollectByClass(HWND window, LPARAM context) {
  auto& search = *reinterpret_cast<ClassSearch*>(context);
  wchar_t name[256] = {};
  const int length = GetClassNameW(window, name, 256);
  if (length > 0 && search.class_name == std::wstring(name, static_cast<std::size_t>(length)))
    search.found.push_back(reinterpret_cast<WindowHandle>(window));
  return TRUE;
}

}  // namespace

std::vector<WindowHandle> FindTopLevelWindows(const std::string& class_name_utf8) {
  ClassSearch search{Widen(class_name_utf8), {}};
  EnumWindows(CollectByClass, reinterpret_cast<LPARAM>(&search));
  return search.found;
}

std::uint32_t GetWindowProcessId(WindowHandle window) {
  DWORD pid = 0;
  if (GetWindowThreadProcessId(ToHwnd(window), &pid) == 0) return 0;
  return pid;
}

std::shared_ptr<const ProcessMemory> OpenProcessForReading(std::uint32_t pid) {
  // Reading its memory, asking where that memory lies, and seeing the process end: nothing that
  // could change the process. A system that refuses the two extra rights still gives the reads.
  HANDLE process =
      OpenProcess(PROCESS_VM_READ | PROCESS_QUERY_INFORMATION | SYNCHRONIZE, TRUE, pid);
  if (process == nullptr) process = OpenProcess(PROCESS_VM_READ, TRUE, pid);
  if (process == nullptr) return nullptr;
  return std::make_shared<const ProcessHandleMemory>(process);
}

std::optional<std::string> ProcessImagePath(std::uint32_t pid) {
  const HANDLE process = OpenProcess(PROCESS_QUERY_LIMITED_INFORMATION, FALSE, pid);
  if (process == nullptr) return std::nullopt;
  std::vector<wchar_t> path(32768, L'\0');
  DWORD length = static_cast<DWORD>(path.size());
  const BOOL ok = QueryFullProcessImageNameW(process, 0, path.data(), &length);
  CloseHandle(process);
  if (!ok) return std::nullopt;
  return Narrow(std::wstring(path.data(), length));
}

namespace {

// The path made absolute, its short names made long where the file exists, in upper case.
std::wstring NormalPath(const std::string& utf8) {
  const std::wstring path = Widen(utf8);
  std::vector<wchar_t> full(32768, L'\0');
  const DWORD full_length =
      GetFullPathNameW(path.c_str(), static_cast<DWORD>(full.size()), full.data(), nullptr);
  std::wstring normal =
      full_length > 0 && full_length < full.size() ? std::wstring(full.data(), full_length) : path;
  std::vector<wchar_t> long_path(32768, L'\0');
  const DWORD long_length =
      GetLongPathNameW(normal.c_str(), long_path.data(), static_cast<DWORD>(long_path.size()));
  if (long_length > 0 && long_length < long_path.size())
    normal.assign(long_path.data(), long_length);
  CharUpperBuffW(normal.data(), static_cast<DWORD>(normal.size()));
  return normal;
}

struct FileIdentity {
  DWORD volume = 0;
  DWORD high = 0;
  DWORD low = 0;
  friend bool operator==(const FileIdentity&, const FileIdentity&) = default;
};

std::optional<FileIdentity> IdentityOf(const std::string& utf8) {
  const HANDLE file =
      CreateFileW(Widen(utf8).c_str(), 0, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
                  nullptr, OPEN_EXISTING, FILE_FLAG_BACKUP_SEMANTICS, nullptr);
  if (file == INVALID_HANDLE_VALUE) return std::nullopt;
  BY_HANDLE_FILE_INFORMATION info{};
  const BOOL ok = GetFileInformationByHandle(file, &info);
  CloseHandle(file);
  if (!ok) return std::nullopt;
  return FileIdentity{info.dwVolumeSerialNumber, info.nFileIndexHigh, info.nFileIndexLow};
}

}  // namespace

bool SameFile(const std::string& a, const std::string& b) {
  const auto first = IdentityOf(a);
  const auto second = IdentityOf(b);
  if (first && second) return *first == *second;
  return NormalPath(a) == NormalPath(b);
}

std::optional<FileVersion> GetFileVersion(const std::string& path_utf8) {
  const std::wstring path = Widen(path_utf8);
  DWORD ignored = 0;
  const DWORD size = GetFileVersionInfoSizeW(path.c_str(), &ignored);
  if (size == 0) return std::nullopt;
  std::vector<BYTE> info(size);  // released on every path
  if (!GetFileVersionInfoW(path.c_str(), 0, size, info.data())) return std::nullopt;
  VS_FIXEDFILEINFO* fixed = nullptr;
  UINT length = 0;
  if (!VerQueryValueW(info.data(), L"\\", reinterpret_cast<LPVOID*>(&fixed), &length) ||
      fixed == nullptr || length < sizeof(VS_FIXEDFILEINFO)) {
    return std::nullopt;
  }
  FileVersion version;
  version.major = HIWORD(fixed->dwFileVersionMS);
  version.minor = LOWORD(fixed->dwFileVersionMS);
  version.release = HIWORD(fixed->dwFileVersionLS);
  version.build = LOWORD(fixed->dwFileVersionLS);
  return version;
}

}  // namespace platform::win32
