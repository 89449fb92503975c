#include "platform/win32/terminal_access.h"

#include <windows.h>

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

 private:
  HANDLE process_;
};

}  // namespace

WindowHandle FindTopLevelWindow(const std::string& class_name_utf8) {
  const std::wstring class_name = Widen(class_name_utf8);
  return reinterpret_cast<WindowHandle>(FindWindowW(class_name.c_str(), nullptr));
}

std::uint32_t GetWindowProcessId(WindowHandle window) {
  DWORD pid = 0;
  if (GetWindowThreadProcessId(ToHwnd(window), &pid) == 0) return 0;
  return pid;
}

std::shared_ptr<const ProcessMemory> OpenProcessForReading(std::uint32_t pid) {
  const HANDLE process = OpenProcess(PROCESS_VM_READ, TRUE, pid);
  if (process == nullptr) return nullptr;
  return std::make_shared<const ProcessHandleMemory>(process);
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
