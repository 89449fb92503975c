#pragma once
// The terminal's journal of every transaction text it received, one a line in the order received,
// in the terminal's folder. A text's backslashes, tabs and line breaks are escaped as on the wire
// (\\, \t, \r, \n), so one text is always one line. Each line reaches the file before the text is
// carried out; readers may open the file while the terminal runs.

#include <windows.h>

#include <cstdint>
#include <string>
#include <string_view>

namespace velkor::practice {

inline constexpr const wchar_t* kJournalFileName = L"journal.txt";

class Journal {
 public:
  // Opens (or creates) the journal in `folder` for appending.
  explicit Journal(const std::wstring& folder);
  ~Journal();
  Journal(const Journal&) = delete;
  Journal& operator=(const Journal&) = delete;

  bool ok() const { return file_ != INVALID_HANDLE_VALUE; }
  // False when the line could not be written.
  bool Append(std::string_view text);
  std::uint64_t lines() const { return lines_; }

 private:
  HANDLE file_ = INVALID_HANDLE_VALUE;
  std::uint64_t lines_ = 0;
};

}  // namespace velkor::practice
