/*
 * Reads the file of added builds and puts one build's line into it. Reading is all or nothing:
 * ReadLayoutText either returns the builds of all lines or, at the first bad or repeated one, no
 * builds and the line's number with the reason. SaveLayoutLine reads the file again through the
 * same code, refuses to touch one that would be rejected, and rebuilds the text with the new line
 * in place of the build's old one or at the end. The result goes to a second file that is then
 * renamed over the first.
 */
#include "layouts/layout_file.h"

#include <cerrno>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string_view>

#include "core/error_text.h"
#include "core/text_lines.h"
#include "core/utf8_path.h"
#include "layouts/layout_line.h"

namespace velkor {
namespace {

// No layout file is anywhere near this long; a longer one is not one.
constexpr std::uintmax_t kLargestFile = 1024 * 1024;
constexpr std::size_t kLongestLine = 4096;

// Written only when there is no file yet. ReadLayoutLine has to take these lines without an error,
// or the next load would reject the whole file.
constexpr const char* kHeader =
    "# Раскладки памяти квика для сборок, которых Velkor не знает: одна строка на сборку.\r\n"
    "# Сборка, обход (pointers или block) и 25 столбцов раскладки через пробел.\r\n"
    "# Строки пишет кнопка «Найти раскладку» после проверки и с согласия трейдера.\r\n";

// An absent file has `found` false and no error, which callers treat as normal; a file that is
// there but cannot be used has `found` true and an error.
struct FileBytes {
  bool found = false;
  std::string bytes;
  std::string error;
};

FileBytes ReadBytes(const std::string& path) {
  FileBytes file;
  const std::filesystem::path at = PathFromUtf8(path);
  std::error_code error;
  const auto status = std::filesystem::status(at, error);
  if (!std::filesystem::exists(status)) return file;
  file.found = true;
  if (std::filesystem::is_directory(status)) {
    file.error = "на его месте папка";
    return file;
  }
  // The size is asked before reading, so an oversized file is refused without being loaded.
  const std::uintmax_t size = std::filesystem::file_size(at, error);
  if (error) {
    file.error = "не читается: " + FileErrorText(error);
    return file;
  }
  if (size > kLargestFile) {
    file.error = "больше мегабайта";
    return file;
  }
  // Cleared first so that a value left by some earlier call is not reported as the reason; if the
  // stream sets none, EIO stands in.
  errno = 0;
  std::ifstream in(at, std::ios::binary);
  if (in) file.bytes.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
  if (!in && !in.eof()) file.error = "не читается: " + FileErrorText(errno ? errno : EIO);
  return file;
}

}  // namespace

std::string LayoutFileReading::ErrorText() const {
  std::string text = kLayoutFileName;
  // Line numbers start at 1, so 0 means that the error concerns the file as a whole and no line is
  // named.
  if (error_line > 0) text += ", строка " + std::to_string(error_line);
  return text + ": " + error;
}

LayoutFileReading ReadLayoutText(const std::string& bytes) {
  LayoutFileReading reading;
  reading.found = true;
  std::string_view text = bytes;
  // A byte order mark, as some editors write at the start of a UTF-8 file.
  if (text.starts_with("\xEF\xBB\xBF")) text.remove_prefix(3);
  const std::vector<std::string> lines = SplitLines(std::string(text));
  std::vector<int> line_of;  // the line each build came from
  for (std::size_t i = 0; i < lines.size(); ++i) {
    const int number = static_cast<int>(i) + 1;
    // Drops the builds already read, so a caller never gets part of a file.
    const auto reject = [&](std::string what) {
      reading.builds.clear();
      reading.error_line = number;
      reading.error = std::move(what);
      return reading;
    };
    // Measured in bytes, and before parsing, so ReadLayoutLine is never given a longer line.
    if (lines[i].size() > kLongestLine) {
      return reject("длиннее " + std::to_string(kLongestLine) + " знаков");
    }
    LayoutLineReading line = ReadLayoutLine(lines[i]);
    if (!line.error.empty()) return reject(std::move(line.error));
    if (!line.build) continue;
    for (std::size_t b = 0; b < reading.builds.size(); ++b) {
      const AddedBuild& earlier = reading.builds[b];
      if (earlier.major == line.build->major && earlier.minor == line.build->minor &&
          earlier.build == line.build->build) {
        return reject("сборка " + BuildText(*line.build) + " уже есть в строке " +
                      std::to_string(line_of[b]));
      }
    }
    reading.builds.push_back(*line.build);
    line_of.push_back(number);
  }
  return reading;
}

LayoutFileReading ReadLayoutFile(const std::string& path) {
  const FileBytes file = ReadBytes(path);
  if (!file.found) return {};
  if (!file.error.empty()) {
    LayoutFileReading reading;
    reading.found = true;
    reading.error = file.error;
    return reading;
  }
  return ReadLayoutText(file.bytes);
}

// Returns nullopt on success and otherwise the reason, ready to show.
std::optional<std::string> SaveLayoutLine(const std::string& path, const AddedBuild& build) {
  const FileBytes file = ReadBytes(path);
  if (!file.error.empty()) return std::string(kLayoutFileName) + " " + file.error;
  if (file.found) {
    const LayoutFileReading reading = ReadLayoutText(file.bytes);
    // A file with an error is left for its owner to mend: rewriting it would mix the new line into
    // text that cannot be loaded anyway.
    if (reading.Rejected()) return reading.ErrorText() + "; файл не изменён";
  }
  // The file's own lines are kept as they are, but the one of this build.
  std::string_view old = file.bytes;
  // The mark is not written back, so a file that had one loses it on the first save.
  if (old.starts_with("\xEF\xBB\xBF")) old.remove_prefix(3);
  std::string text = file.found ? std::string() : kHeader;
  bool replaced = false;
  for (const std::string& line : SplitLines(std::string(old))) {
    const LayoutLineReading read = ReadLayoutLine(line);
    if (read.build && read.build->major == build.major && read.build->minor == build.minor &&
        read.build->build == build.build) {
      if (replaced) continue;
      // The new line takes the old one's place, so the comments around it keep their position.
      text += FormatLayoutLine(build) + "\r\n";
      replaced = true;
      continue;
    }
    text += line + "\r\n";
  }
  if (!replaced) text += FormatLayoutLine(build) + "\r\n";

  const std::filesystem::path at = PathFromUtf8(path);
  // The new file lies in the same folder, so the rename stays on one file system, and until it
  // happens the old file is whole.
  std::filesystem::path fresh = at;
  fresh += ".new";
  {
    errno = 0;
    std::ofstream out(fresh, std::ios::binary | std::ios::trunc);
    out << text;
    // Output is buffered, so a full disk may show only at the flush; the stream is tested after
    // it.
    out.flush();
    if (!out) {
      const int why = errno ? errno : EIO;
      std::error_code ignored;
      std::filesystem::remove(fresh, ignored);
      return std::string(kLayoutFileName) + " не записан: " + FileErrorText(why);
    }
  }
  std::error_code error;
  // The stream was closed at the end of the block above, as Windows does not normally rename a
  // file that is still open for writing. The rename replaces an existing file.
  std::filesystem::rename(fresh, at, error);
  if (error) {
    std::error_code ignored;
    std::filesystem::remove(fresh, ignored);
    return std::string(kLayoutFileName) + " не записан: " + FileErrorText(error);
  }
  return std::nullopt;
}

}  // namespace velkor
