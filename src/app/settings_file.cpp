/*
 * Reads the settings file into the window's controls and writes their values back, both led by the
 * table of fields. Reading first checks the file as a whole: its presence, size and number of
 * lines. No control is touched until that has passed; then the fields are applied one by one in
 * the table's order, and a bad line adds a problem to the report without stopping the rest.
 * Writing puts the whole text together before the file is opened. Texts are ANSI in the file and
 * are converted on the way in and out. Failures come back as texts for a message.
 */
#include "app/settings_file.h"

#include <algorithm>
#include <cerrno>
#include <charconv>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string_view>

#include "app/box_messages.h"
#include "app/settings_fields.h"
#include "core/error_text.h"
#include "core/filled_text.h"
#include "core/text_lines.h"
#include "core/trim.h"
#include "core/utf8_path.h"

namespace velkor {
namespace {

// No settings file is anywhere near this long; a longer file is not one.
constexpr std::uintmax_t kLargestFile = 1024 * 1024;
// How much of an unreadable line a message quotes.
constexpr std::size_t kQuotedLength = 40;

// Where char is signed, ANSI letters above 0x7F are negative and would pass for codes below 0x20;
// the cast prevents that.
bool IsControl(char c) {
  const auto byte = static_cast<unsigned char>(c);
  return byte < 0x20 || byte == 0x7F;
}

// FormatSettings sizes its array by one of these constants and fills it by the fields' line
// numbers, so the two must agree.
static_assert(kSettingFieldCount == kSettingsLines, "every line has its field");

// Whether a file of `count` lines holds every line at its own place: a whole file, or one of the
// lines it had before the later settings were added. Any other count may have lines moved.
bool LinesInPlace(std::size_t count) {
  if (count == static_cast<std::size_t>(kSettingsLines)) return true;
  for (const int earlier : kEarlierSettingsLines) {
    if (count == static_cast<std::size_t>(earlier)) return true;
  }
  return false;
}

// "26, 32, 46 или 48": the counts a file may have.
std::string CountsInPlace() {
  std::string text;
  for (const int earlier : kEarlierSettingsLines)
    text += std::to_string(earlier) + ", ";
  // Takes off the ", " after the last earlier count, so that " или " can follow. It needs at least
  // one earlier count: with none, the size would wrap below zero.
  text.resize(text.size() - 2);
  return text + " или " + std::to_string(kSettingsLines);
}

// The file's lines. Blank lines at the end are an editor's, not the file's: its last line holds a
// number, never blank.
std::vector<std::string> SettingsLines(const std::string& bytes) {
  std::vector<std::string> lines = SplitLines(bytes);
  // A file of 48 lines and two blank ones counts as 48. A blank line further up stays and counts,
  // since it moves the lines after it. A file of blank lines alone ends up with none.
  while (!lines.empty() && TrimControls(lines.back()).empty())
    lines.pop_back();
  return lines;
}

// Takes a whole number with nothing else on the line but what TrimControls removes. Numbers beyond
// 64 bits give nothing, just as words do.
std::optional<std::int64_t> ToNumber(std::string_view line) {
  const std::string_view text = TrimControls(line);
  if (text.empty()) return std::nullopt;
  const char* first = text.data();
  const char* last = text.data() + text.size();
  // from_chars takes a minus but no plus, so the plus is stepped over here.
  if (*first == '+') ++first;
  std::int64_t value = 0;
  const auto [end, error] = std::from_chars(first, last, value);
  // The end must be reached: "12abc" parses as 12 but stops at the "a", and is refused.
  if (error != std::errc{} || end != last) return std::nullopt;
  return value;
}

// A line as a message quotes it: in UTF-8, with control characters as blanks, cut when long.
std::string Quoted(std::string_view line, platform::System& system) {
  // Cut while still in ANSI: cutting the UTF-8 text by bytes could split a letter.
  std::string text(TrimControls(line).substr(0, kQuotedLength));
  for (char& c : text) {
    if (IsControl(c)) c = ' ';
  }
  std::string quoted = "«" + system.FromAnsi(text) + "»";
  // The full length is measured again, because `text` is already cut: 40 characters get no
  // ellipsis, 41 do.
  if (TrimControls(line).size() > kQuotedLength) quoted += "…";
  return quoted;
}

// These are the very words that Flag accepts, so a written flag reads back.
std::string FlagText(std::int32_t value) {
  return value != 0 ? "TRUE" : "FALSE";
}

// What one line of a file of its lines gives, applied to the controls; a problem with it, if any.
class LineReader {
 public:
  LineReader(MainControls& c, platform::Window& w, platform::System& system)
      : c_(c), w_(w), system_(system) {}

  // A returned text does not always mean that the line was refused: an integer out of range is set
  // to the nearest limit and reported as well.
  std::optional<std::string> Apply(const SettingField& f, std::string_view line) {
    switch (f.kind) {
      case SettingKind::kText:
        return Text(f, line);
      case SettingKind::kInteger:
        return Integer(f, line);
      case SettingKind::kChoice:
        return Choice(f, line);
      case SettingKind::kHotKey:
        return HotKey(f, line);
      case SettingKind::kFlag:
        return Flag(f, line);
    }
    return std::nullopt;
  }

 private:
  // Asks the control itself, so the message shows what it holds now: the held value after an
  // integer out of range, the untouched one after a line that is no number.
  std::string Kept(const SettingField& f) const {
    return std::string(f.name) + " = " + std::to_string(f.get(c_, w_));
  }

  std::optional<std::string> Text(const SettingField& f, std::string_view line) {
    platform::Edit& box = c_.*f.box;
    const std::string_view text = TrimControls(line);
    // Control characters at the ends have been trimmed by now, so one found here stands inside the
    // text. The box then keeps what it had, and the message quotes it.
    const auto bad = std::find_if(text.begin(), text.end(), IsControl);
    if (bad != text.end()) {
      return "недопустимый символ с кодом " + std::to_string(static_cast<unsigned char>(*bad)) +
             "; " + f.name + " = «" + box.Text() + "»";
    }
    box.SetText(system_.FromAnsi(std::string(text)));
    return std::nullopt;
  }

  std::optional<std::string> Integer(const SettingField& f, std::string_view line) {
    const auto value = ToNumber(line);
    if (!value) return Quoted(line, system_) + " — не число; " + Kept(f);
    // Asked for here and not earlier, since fields already applied may have changed it, as the
    // instrument does for the lots.
    const SettingRange range = f.range(c_);
    // Held to the range in 64 bits, before the cast. With a range of 0 to 100, 5000000000 becomes
    // 100; cast first, it would be 705032704, a number the file never had. The range's min must
    // not exceed its max.
    const std::int64_t held = std::clamp<std::int64_t>(*value, range.min, range.max);
    f.set(c_, w_, static_cast<std::int32_t>(held));
    if (held == *value) return std::nullopt;
    return std::to_string(*value) + " — вне пределов " + std::to_string(range.min) + "…" +
           std::to_string(range.max) + "; " + Kept(f);
  }

  std::optional<std::string> Choice(const SettingField& f, std::string_view line) {
    const auto value = ToNumber(line);
    if (!value) return Quoted(line, system_) + " — не число; " + f.name + " не выбран";
    const SettingRange range = f.range(c_);
    // Not moved to the nearest item as an integer would be, for that would choose a different
    // instrument. The box is left alone. With three items 3 is refused, while -1 is taken without
    // a word as no choice.
    if (*value < range.min || *value > range.max) {
      return std::to_string(*value) + " — нет такого пункта; " + f.name + " не выбран";
    }
    f.set(c_, w_, static_cast<std::int32_t>(*value));
    return std::nullopt;
  }

  std::optional<std::string> HotKey(const SettingField& f, std::string_view line) {
    const auto value = ToNumber(line);
    // Zero passes as a code and clears the key. Any other number that IsHotKeyCode refuses leaves
    // the editor untouched.
    if (!value || !IsHotKeyCode(*value)) {
      return Quoted(line, system_) + " — не код клавиши; у команды «" + f.name + "» нет клавиши";
    }
    f.set(c_, w_, static_cast<std::int32_t>(*value));
    return std::nullopt;
  }

  // Compared as it stands, untrimmed and with case.
  std::optional<std::string> Flag(const SettingField& f, std::string_view line) {
    if (line == "TRUE" || line == "FALSE") {
      f.set(c_, w_, line == "TRUE" ? 1 : 0);
      return std::nullopt;
    }
    return Quoted(line, system_) + " — ни TRUE, ни FALSE; " + f.name + " = " +
           FlagText(f.get(c_, w_));
  }

  // Held by reference: the reader must not outlive the controls, the window or the system it was
  // given.
  MainControls& c_;
  platform::Window& w_;
  platform::System& system_;
};

// The first line of a file that cannot be read as its field: where lines that moved show.
std::optional<SettingsProblem> FirstUnreadableLine(const std::vector<std::string>& lines,
                                                   platform::System& system) {
  // Goes by line number, not in the table's order, so that the first bad line in the file is the
  // one named. Both bounds are needed, as the file may be shorter or longer than the table.
  for (int line = 1; line <= static_cast<int>(lines.size()) && line <= kSettingsLines; ++line) {
    const auto field = std::find_if(SettingFields().begin(), SettingFields().end(),
                                    [line](const SettingField& f) { return f.line == line; });
    if (field == SettingFields().end()) continue;
    const std::string& text = lines[static_cast<std::size_t>(line - 1)];
    bool readable = true;
    switch (field->kind) {
      case SettingKind::kText: {
        const std::string_view trimmed = TrimControls(text);
        readable = std::none_of(trimmed.begin(), trimmed.end(), IsControl);
        break;
      }
      case SettingKind::kInteger:
      case SettingKind::kChoice:
        readable = ToNumber(text).has_value();
        break;
      case SettingKind::kHotKey: {
        const auto value = ToNumber(text);
        readable = value && IsHotKeyCode(*value);
        break;
      }
      case SettingKind::kFlag:
        readable = text == "TRUE" || text == "FALSE";
        break;
    }
    if (!readable) return SettingsProblem{line, Quoted(text, system) + " не читается"};
  }
  return std::nullopt;
}

std::string WriteFailure(const BoxMessage& message, const std::string& path, int code) {
  return Filled(message.text, {path, FileErrorText(code)});
}

}  // namespace

std::string ProblemText(const SettingsProblem& problem) {
  std::string text = kSettingsFileName;
  if (problem.line > 0) text += ", строка " + std::to_string(problem.line);
  return text + ": " + problem.what;
}

SettingsReport ReadSettingsFile(const std::string& path, MainControls& c, platform::Window& window,
                                platform::System& system) {
  SettingsReport report;
  const std::filesystem::path file = PathFromUtf8(path);
  std::error_code error;
  const auto status = std::filesystem::status(file, error);
  // A file that is not there is no problem: the report goes back with `found` false and no
  // problems, and the controls stay as they are.
  if (!std::filesystem::exists(status)) return report;
  report.found = true;
  // Adds its problem to those already in the report and returns a copy, so each use can end the
  // function in one statement.
  const auto whole_file = [&report](std::string what) {
    report.problems.push_back({0, std::move(what)});
    return report;
  };
  if (std::filesystem::is_directory(status)) return whole_file("на его месте папка");
  const std::uintmax_t size = std::filesystem::file_size(file, error);
  // Must come before the size is looked at: on failure file_size gives the largest number there
  // is, and the file would be called too big.
  if (error) return whole_file("не читается: " + FileErrorText(error));
  if (size > kLargestFile) return whole_file("слишком велик для файла настроек; он не взят");

  // Cleared because opening a stream need not set it: an old value would name the wrong cause. If
  // it is still 0 after a failure, EIO stands in.
  errno = 0;
  std::ifstream in(file, std::ios::binary);
  std::string bytes;
  if (in) bytes.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
  if (!in && !in.eof()) return whole_file("не читается: " + FileErrorText(errno ? errno : EIO));
  const std::vector<std::string> lines = SettingsLines(bytes);

  if (!LinesInPlace(lines.size())) {
    // A line break too many or too few moves every line after it to another setting's place:
    // a key would arm another command. Nothing of such a file is taken.
    if (auto unreadable = FirstUnreadableLine(lines, system)) {
      // Comes besides the message on the count and before it, to show where the lines may have
      // moved. An empty file has no such line.
      report.problems.push_back(std::move(*unreadable));
    }
    if (lines.empty()) return whole_file("файл пуст; все настройки по умолчанию");
    return whole_file(std::to_string(lines.size()) + " строк вместо " + CountsInPlace() +
                      ": строки могли сдвинуться, и настройки из файла не взяты");
  }

  LineReader reader(c, window, system);
  for (const SettingField& field : SettingFields()) {
    // A file of the earlier lines leaves the later settings at their defaults.
    if (field.line > static_cast<int>(lines.size())) continue;
    // A file of 32 lines ends with field 32, at index 31; the fields from 33 on were passed over
    // above.
    if (auto what = reader.Apply(field, lines[static_cast<std::size_t>(field.line - 1)])) {
      report.problems.push_back({field.line, std::move(*what)});
    }
  }
  std::sort(report.problems.begin(), report.problems.end(),
            [](const SettingsProblem& a, const SettingsProblem& b) { return a.line < b.line; });
  return report;
}

std::string FormatSettings(const MainControls& c, const platform::Window& window,
                           platform::System& system) {
  std::string lines[kSettingsLines];
  for (const SettingField& f : SettingFields()) {
    // Placed by line number, since the table's order is not the file's.
    std::string& line = lines[f.line - 1];
    switch (f.kind) {
      case SettingKind::kText:
        line = system.ToAnsi((c.*f.box).Text());
        break;
      case SettingKind::kFlag:
        line = FlagText(f.get(c, window));
        break;
      case SettingKind::kInteger:
      case SettingKind::kChoice:
      case SettingKind::kHotKey:
        line = std::to_string(f.get(c, window));
        break;
    }
  }
  std::string out;
  // The last line gets its line break too. All the lines are written, so a file read with 26 lines
  // comes out with 48.
  for (const std::string& line : lines)
    out += line + "\r\n";
  return out;
}

std::optional<std::string> WriteSettingsFile(const std::string& path, const MainControls& controls,
                                             const platform::Window& window,
                                             platform::System& system) {
  // Made before the file is opened, because opening with trunc empties it at once.
  const std::string contents = FormatSettings(controls, window, system);
  errno = 0;
  std::ofstream out(PathFromUtf8(path), std::ios::binary | std::ios::trunc);
  if (!out) return WriteFailure(kSettingsFileNotCreated, path, errno ? errno : EACCES);
  out.write(contents.data(), static_cast<std::streamsize>(contents.size()));
  // Closed before the test: buffered bytes may reach the disk only now, so a full disk can show as
  // late as this.
  out.close();
  if (!out) return WriteFailure(kSettingsFileNotWritten, path, errno ? errno : EIO);
  return std::nullopt;
}

std::optional<std::string> KeepSettingsBackup(const std::string& path) {
  const std::string backup = path + kSettingsBackupSuffix;
  std::error_code error;
  // Without overwrite_existing a backup left from before would make the copy fail. To keep the old
  // settings this has to run before WriteSettingsFile, which empties the file.
  std::filesystem::copy_file(PathFromUtf8(path), PathFromUtf8(backup),
                             std::filesystem::copy_options::overwrite_existing, error);
  if (!error) return std::nullopt;
  return Filled(kSettingsCopyNotKept.text, {backup, FileErrorText(error)});
}

}  // namespace velkor
