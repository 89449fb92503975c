#pragma once
// The terminal's surroundings on Windows: its top-level window by class, the window's process,
// that process opened for reading its memory, and a file's version resource. Declared without
// <windows.h> so that the Win32 System can forward to these functions.

#include <cstdint>
#include <memory>
#include <optional>
#include <string>

#include "platform/process_memory.h"
#include "platform/system.h"
#include "platform/window.h"

namespace platform::win32 {

// A top-level window of the class, whatever its title; 0 when there is none.
WindowHandle FindTopLevelWindow(const std::string& class_name_utf8);

// The id of the process that owns the window; 0 when the window does not exist.
std::uint32_t GetWindowProcessId(WindowHandle window);

// The process opened with the single right to read its memory, as an inheritable handle, closed
// when the last holder lets go; null when it cannot be opened. A read succeeds only when every
// byte asked for was read.
std::shared_ptr<const ProcessMemory> OpenProcessForReading(std::uint32_t pid);

// The four 16-bit numbers of the file's fixed version information; nothing when the file has no
// version resource that can be read.
std::optional<FileVersion> GetFileVersion(const std::string& path_utf8);

}  // namespace platform::win32
