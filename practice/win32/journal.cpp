/*
 * Escapes each text into one CRLF-ended line and appends it to a file held open from construction
 * to destruction; if the open fails, every Append returns false.
 */
#include "practice/win32/journal.h"

#include "practice/win32/port_file.h"
#include "practice/win32/wire_text.h"

namespace velkor::practice {

// OPEN_ALWAYS keeps the lines of earlier runs, and FILE_APPEND_DATA without FILE_WRITE_DATA makes
// each write land at the end.
Journal::Journal(const std::wstring& folder)
    : file_(CreateFileW(FileInFolder(folder, kJournalFileName).c_str(), FILE_APPEND_DATA,
                        FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
                        OPEN_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr)) {}

Journal::~Journal() {
  if (file_ != INVALID_HANDLE_VALUE) CloseHandle(file_);
}

bool Journal::Append(std::string_view text) {
  if (file_ == INVALID_HANDLE_VALUE) return false;
  const std::string line = EscapeField(text) + "\r\n";
  DWORD written = 0;
  if (!WriteFile(file_, line.data(), static_cast<DWORD>(line.size()), &written, nullptr) ||
      written != line.size())
    return false;
  ++lines_;
  return true;
}

}  // namespace velkor::practice
