#pragma once
// The terminal's surroundings on Windows: its top-level window by class, the window's process,
// that process opened for reading its memory, and a file's version resource. Declared without
// <windows.h> so that the Win32 System can forward to these functions.

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/process_memory.h"
#include "platform/system.h"
#include "platform/window.h"

namespace platform::win32 {

// A top-level window of the class, whatever its title; 0 when there is none.
WindowHandle FindTopLevelWindow(const std::string& class_name_utf8);

// Every top-level window of the class, in the system's order.
std::vector<WindowHandle> FindTopLevelWindows(const std::string& class_name_utf8);

// The id of the process that owns the window; 0 when the window does not exist.
std::uint32_t GetWindowProcessId(WindowHandle window);

// The process opened to read its memory (and, where the system allows, to ask where its memory
// lies and whether it has ended), as an inheritable handle, closed when the last holder lets go;
// null when it cannot be opened. A read succeeds only when every byte asked for was read.
std::shared_ptr<const ProcessMemory> OpenProcessForReading(std::uint32_t pid);

// The full path of the process's executable; nothing when the process cannot be asked.
std::optional<std::string> ProcessImagePath(std::uint32_t pid);

// Whether two paths name the same file: by the file's identity where both can be opened, else
// by their full, long, upper-cased forms.
bool SameFile(const std::string& a, const std::string& b);

// The four 16-bit numbers of the file's fixed version information; nothing when the file has no
// version resource that can be read.
std::optional<FileVersion> GetFileVersion(const std::string& path_utf8);

}  // namespace platform::win32
