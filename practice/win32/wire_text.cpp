/*
 * Provides the lines' lowest layer: escaping, joining and splitting of fields, numbers as text,
 * and the cutting of a byte stream into lines. Escaping leaves no raw tab or LF inside a field,
 * and both SplitFields and LineBuffer rely on that. The parsers return nothing unless the entire
 * field is a valid number.
 */
#include "practice/win32/wire_text.h"

#include <charconv>
#include <cstring>
#include <limits>

namespace velkor::practice {

std::string EscapeField(std::string_view raw) {
  std::string out;
  out.reserve(raw.size());
  for (const char c : raw) {
    switch (c) {
      // The backslash needs an escape too; otherwise a field holding a backslash and a t would
      // come back as a tab.
      case '\\':
        out += "\\\\";
        break;
      case '\t':
        out += "\\t";
        break;
      case '\r':
        out += "\\r";
        break;
      case '\n':
        out += "\\n";
        break;
      default:
        out += c;
    }
  }
  return out;
}

std::string UnescapeField(std::string_view escaped) {
  std::string out;
  out.reserve(escaped.size());
  for (std::size_t i = 0; i < escaped.size(); ++i) {
    const char c = escaped[i];
    if (c != '\\') {
      out += c;
      continue;
    }
    if (++i == escaped.size()) break;
    switch (escaped[i]) {
      case 't':
        out += '\t';
        break;
      case 'r':
        out += '\r';
        break;
      case 'n':
        out += '\n';
        break;
      // An escaped backslash is also handled here, as the character after the first one is kept.
      default:
        out += escaped[i];
    }
  }
  return out;
}

std::string JoinFields(const std::vector<std::string>& raw_fields) {
  std::string line;
  for (std::size_t i = 0; i < raw_fields.size(); ++i) {
    if (i != 0) line += '\t';
    line += EscapeField(raw_fields[i]);
  }
  return line;
}

std::vector<std::string> SplitFields(std::string_view line) {
  std::vector<std::string> fields;
  std::size_t start = 0;
  while (true) {
    const std::size_t tab = line.find('\t', start);
    // Splitting comes before unescaping, so an escaped tab is not taken for a separator. For the
    // last field tab is npos, and substr cuts the huge length to what is left. A line ending in a
    // tab yields an empty last field.
    fields.push_back(UnescapeField(line.substr(start, tab - start)));
    if (tab == std::string_view::npos) break;
    start = tab + 1;
  }
  return fields;
}

std::string DoubleField(double value) {
  std::uint64_t bits = 0;
  std::memcpy(&bits, &value, sizeof bits);
  char text[17];
  static constexpr char kHex[] = "0123456789abcdef";
  // Fills the digits from the right, lowest four bits first, keeping leading zeros: 1.0 becomes
  // 3ff0000000000000.
  for (int i = 15; i >= 0; --i) {
    text[i] = kHex[bits & 0xF];
    bits >>= 4;
  }
  text[16] = '\0';
  return text;
}

std::optional<double> ParseDoubleField(std::string_view field) {
  if (field.size() != 16) return std::nullopt;
  std::uint64_t bits = 0;
  const auto [end, error] = std::from_chars(field.data(), field.data() + field.size(), bits, 16);
  if (error != std::errc{} || end != field.data() + field.size()) return std::nullopt;
  double value = 0;
  std::memcpy(&value, &bits, sizeof value);
  return value;
}

namespace {

template <typename T>
std::optional<T> ParseWhole(std::string_view field) {
  T value{};
  const auto [end, error] = std::from_chars(field.data(), field.data() + field.size(), value);
  // The end check rejects "12x", where from_chars stops after the 2. Leading spaces, a plus sign
  // and values outside the type fail as well.
  if (field.empty() || error != std::errc{} || end != field.data() + field.size())
    return std::nullopt;
  return value;
}

}  // namespace

std::optional<std::int64_t> ParseInt64(std::string_view field) {
  return ParseWhole<std::int64_t>(field);
}
std::optional<std::int32_t> ParseInt32(std::string_view field) {
  return ParseWhole<std::int32_t>(field);
}
std::optional<std::uint32_t> ParseUint32(std::string_view field) {
  return ParseWhole<std::uint32_t>(field);
}

std::optional<std::string> LineBuffer::Next() {
  if (overflowed_) return std::nullopt;
  const std::size_t end = pending_.find('\n', scanned_);
  // A finished line over the limit takes this branch too, and the check below then marks the
  // overflow for good.
  if (end == std::string::npos || end - start_ > max_line_) {
    scanned_ = pending_.size();
    if (pending_.size() - start_ > max_line_) overflowed_ = true;
    // What is left is the start of a line still coming: keep only that.
    pending_.erase(0, start_);
    // With "ab", LF, "cd" buffered, the first call returns "ab" and sets start_ to 3. The second
    // finds no LF, drops three bytes and moves scanned_ from 5 to 2, so the next search skips
    // "cd".
    scanned_ -= start_;
    start_ = 0;
    return std::nullopt;
  }
  std::string line = pending_.substr(start_, end - start_);
  start_ = end + 1;
  scanned_ = start_;
  if (!line.empty() && line.back() == '\r') line.pop_back();
  return line;
}

}  // namespace velkor::practice
