/*
 * Turns one line of text into a build with its memory layout, and back again. Reading splits the
 * line at blanks, checks how many fields there are, then takes the version, the walk word and the
 * columns in that order, and last checks the columns against the rules they must keep. The first
 * failure ends the reading with a message. Writing chooses decimal or hexadecimal for each column,
 * and the reader's number parser takes both. No state is kept between calls.
 */
#include "layouts/layout_line.h"

#include <charconv>
#include <cstdio>
#include <vector>

namespace velkor {
namespace {

// The columns the program cannot read a terminal without: the lookups, the current-parameters
// table and the version text.
constexpr LayoutColumn kRequired[] = {kClassCountAt,        kClassPointersAt, kSecurityHashAt,
                                      kSecurityPointersAt,  kColumnCountAt,   kColumnNamesAt,
                                      kColumnDescriptorsAt, kValueRowsAt,     kVersionTextAt};
// The columns that are offsets inside a record.
constexpr LayoutColumn kOffsets[] = {kSecurityClassOffset, kTradeDirectionOffset,
                                     kTradeSecurityOffset, kTradePriceOffset, kTradeQuantityOffset};
// Columns outside kOffsets have no bound but the 32 bits that Number allows.
constexpr std::uint32_t kLargestOffset = 0xFFFF;
// The version and the walk word come first, so column i is field 2 + i.
constexpr std::size_t kFields = 2 + kLayoutColumns;
// How much of a field an error quotes.
constexpr std::size_t kQuoted = 16;

bool Blank(char c) {
  return c == ' ' || c == '\t';
}

// The views point into the bytes of `line` and must not outlive them. A run of blanks is one
// separator. A carriage return is not a blank: left at the end of a line, it stays in the last
// field and makes that number unreadable.
std::vector<std::string_view> Fields(std::string_view line) {
  std::vector<std::string_view> fields;
  std::size_t at = 0;
  while (at < line.size()) {
    while (at < line.size() && Blank(line[at]))
      ++at;
    const std::size_t start = at;
    while (at < line.size() && !Blank(line[at]))
      ++at;
    // Trailing blanks leave `at` equal to `start`, so no empty field is ever stored.
    if (at > start) fields.push_back(line.substr(start, at - start));
  }
  return fields;
}

// Gives at most kQuoted bytes of the field, with everything but printable ASCII turned into '?'.
// The cut may fall inside a multi-byte character, and the replacement keeps half a character out
// of the message.
std::string Quote(std::string_view field) {
  std::string text(field.substr(0, kQuoted));
  for (char& c : text) {
    const auto byte = static_cast<unsigned char>(c);
    if (byte < 0x20 || byte >= 0x7F) c = '?';
  }
  return "«" + text + (field.size() > kQuoted ? "…" : "") + "»";
}

// Decimal digits only, no sign, no leading zero before another digit.
template <typename T>
std::optional<T> Decimal(std::string_view text) {
  // "0" is taken but "05" is not, so a number has just one decimal spelling.
  if (text.empty() || (text.size() > 1 && text[0] == '0')) return std::nullopt;
  T value = 0;
  const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
  // from_chars stops at the first character that is no digit, so "19x" is refused by where it
  // ended, and 65536 for a 16-bit part by the range error.
  if (error != std::errc{} || end != text.data() + text.size()) return std::nullopt;
  return value;
}

// 0x and one to eight hexadecimal digits, or a decimal number below 2^32.
std::optional<std::uint32_t> Number(std::string_view text) {
  // A bare "0x" is too short for this branch and falls to Decimal, which refuses it for its
  // leading zero.
  if (text.size() > 2 && text[0] == '0' && (text[1] == 'x' || text[1] == 'X')) {
    const std::string_view digits = text.substr(2);
    // The length is checked apart from the value, because from_chars would take any number of
    // leading zeros.
    if (digits.size() > 8) return std::nullopt;
    std::uint32_t value = 0;
    const auto [end, error] =
        std::from_chars(digits.data(), digits.data() + digits.size(), value, 16);
    if (error != std::errc{} || end != digits.data() + digits.size()) return std::nullopt;
    return value;
  }
  return Decimal<std::uint32_t>(text);
}

std::optional<AddedBuild> Version(std::string_view text) {
  AddedBuild build;
  std::uint16_t* parts[] = {&build.major, &build.minor, &build.build};
  for (std::size_t i = 0; i < 3; ++i) {
    const std::size_t dot = i < 2 ? text.find('.') : text.size();
    if (dot == std::string_view::npos) return std::nullopt;
    const auto part = Decimal<std::uint16_t>(text.substr(0, dot));
    if (!part) return std::nullopt;
    *parts[i] = *part;
    // Only the first two parts have a dot to step over; removing one more character after the last
    // would run past the end of the view.
    text.remove_prefix(i < 2 ? dot + 1 : dot);
  }
  return build;
}

LayoutLineReading Error(std::string what) {
  return {std::nullopt, std::move(what)};
}

}  // namespace

LayoutLineReading ReadLayoutLine(std::string_view line) {
  const std::vector<std::string_view> fields = Fields(line);
  // Fields are never empty, so looking at the first character is valid once there is a field. A
  // '#' after leading blanks also makes a comment line.
  if (fields.empty() || fields.front().front() == '#') return {};
  // This check comes before any field is indexed, so the reads of fields[0], fields[1] and
  // fields[2 + column] below stay in range.
  if (fields.size() != kFields) {
    return Error("нужно " + std::to_string(kFields) + " полей через пробел, а их " +
                 std::to_string(fields.size()));
  }
  auto build = Version(fields[0]);
  if (!build) return Error(Quote(fields[0]) + " — не сборка вида 5.19.77");
  if (fields[1] == kPointersWalkWord) {
    build->layout.walk = TableWalk::kPointerArrays;
  } else if (fields[1] == kBlockWalkWord) {
    build->layout.walk = TableWalk::kTableObject;
  } else {
    return Error(Quote(fields[1]) + " — не обход: " + kPointersWalkWord + " или " + kBlockWalkWord);
  }
  LayoutRow& row = build->layout.row;
  for (std::size_t column = 0; column < kLayoutColumns; ++column) {
    const auto value = Number(fields[2 + column]);
    if (!value) {
      return Error("столбец " + std::to_string(column) + ": " + Quote(fields[2 + column]) +
                   " — не число");
    }
    row[column] = *value;
  }
  for (const LayoutColumn column : kRequired) {
    if (row[column] == 0) return Error("столбец " + std::to_string(column) + " не может быть 0");
  }
  for (const LayoutColumn column : kOffsets) {
    if (row[column] > kLargestOffset) {
      return Error("столбец " + std::to_string(column) + ": смещение больше " +
                   std::to_string(kLargestOffset));
    }
  }
  // A block walk never follows these two; a number there says the walk is wrong.
  if (build->layout.walk == TableWalk::kTableObject &&
      (row[kTradePointersAt] != 0 || row[kOrderPointersAt] != 0)) {
    return Error(std::string("при обходе ") + kBlockWalkWord + " столбцы 12 и 15 равны 0");
  }
  return {build, {}};
}

std::string FormatLayoutLine(const AddedBuild& build) {
  std::string line =
      BuildText(build) + " " +
      (build.layout.walk == TableWalk::kTableObject ? kBlockWalkWord : kPointersWalkWord);
  for (std::size_t column = 0; column < kLayoutColumns; ++column) {
    const std::uint32_t value = build.layout.row[column];
    bool offset = false;
    for (const LayoutColumn o : kOffsets)
      offset = offset || o == column;
    // The longest texts are ten decimal digits, or 0x with eight hexadecimal ones, so 16 bytes
    // hold either with its terminator.
    char text[16];
    // Offsets stay decimal at any size, such as 96. Elsewhere a value below 10 is written plain,
    // so an unused column reads 0 and not 0x0.
    if (offset || value < 10 || column == kUnfollowedColumn18) {
      std::snprintf(text, sizeof text, "%u", static_cast<unsigned>(value));
    } else {
      std::snprintf(text, sizeof text, "0x%X", static_cast<unsigned>(value));
    }
    line += " ";
    line += text;
  }
  return line;
}

std::string BuildText(const AddedBuild& build) {
  return std::to_string(build.major) + "." + std::to_string(build.minor) + "." +
         std::to_string(build.build);
}

}  // namespace velkor
