#pragma once
// The text form of the lines the practice terminal exchanges with its trading library and its
// control clients: one message a line, fields separated by tabs. A field may hold any byte: a
// backslash, tab, CR and LF inside it are escaped (\\, \t, \r, \n), so a field never breaks its
// line. Doubles travel as the 16 hex digits of their bits, exact and free of any locale.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace velkor::practice {

std::string EscapeField(std::string_view raw);
// The field's bytes; an unknown escape keeps the character after the backslash, a trailing lone
// backslash is dropped.
std::string UnescapeField(std::string_view escaped);

// Joins escaped fields with tabs (no line end).
std::string JoinFields(const std::vector<std::string>& raw_fields);
// Splits a line at its tabs and unescapes each field.
std::vector<std::string> SplitFields(std::string_view line);

std::string DoubleField(double value);
std::optional<double> ParseDoubleField(std::string_view field);

// A whole decimal number that fits the type, nothing else around it.
std::optional<std::int64_t> ParseInt64(std::string_view field);
std::optional<std::int32_t> ParseInt32(std::string_view field);
std::optional<std::uint32_t> ParseUint32(std::string_view field);

// Collects bytes read from a stream and hands out the complete lines (without their LF and a CR
// before it). A line longer than the limit breaks the stream: the reader stops and reports it.
class LineBuffer {
 public:
  explicit LineBuffer(std::size_t max_line) : max_line_(max_line) {}

  void Append(const char* data, std::size_t size) { pending_.append(data, size); }
  // The next complete line, if any.
  std::optional<std::string> Next();
  bool Overflowed() const { return overflowed_; }

 private:
  std::size_t max_line_;
  std::string pending_;
  std::size_t start_ = 0;    // where the next line begins in pending_
  std::size_t scanned_ = 0;  // pending_ holds no LF between start_ and here
  bool overflowed_ = false;
};

}  // namespace velkor::practice
