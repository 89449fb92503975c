#include "app/settings_file.h"

#include <cerrno>
#include <charconv>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <stdexcept>
#include <string_view>

namespace velkor {
namespace {

// No setting is anywhere near this long; a longer line is not a settings file's.
constexpr std::size_t kLongestLine = 32 * 1024;

enum class Kind { kText, kInteger, kFlag };

std::filesystem::path PathOf(const std::string& utf8) {
  return std::filesystem::path(
      std::u8string(reinterpret_cast<const char8_t*>(utf8.data()), utf8.size()));
}

std::string_view TrimControls(std::string_view s) {
  const auto blank = [](char c) { return static_cast<unsigned char>(c) <= ' '; };
  while (!s.empty() && blank(s.front()))
    s.remove_prefix(1);
  while (!s.empty() && blank(s.back()))
    s.remove_suffix(1);
  return s;
}

struct ReadFailure {};

// Reads one line; CR LF or LF ends it. Past the end of the file a line reads as empty.
std::string ReadLine(std::istream& in) {
  std::string line;
  char c;
  while (in.get(c)) {
    if (c == '\n') break;
    if (line.size() >= kLongestLine) throw ReadFailure{};
    line += c;
  }
  if (in.bad()) throw ReadFailure{};
  if (!line.empty() && line.back() == '\r') line.pop_back();
  return line;
}

std::int32_t ToInteger(std::string_view line) {
  const std::string_view text = TrimControls(line);
  std::int32_t value = 0;
  const char* first = text.data();
  const char* last = text.data() + text.size();
  if (first != last && *first == '+') ++first;
  const auto [end, error] = std::from_chars(first, last, value);
  if (text.empty() || error != std::errc{} || end != last) throw ReadFailure{};
  return value;
}

std::int16_t Low16(std::int32_t value) {
  return static_cast<std::int16_t>(static_cast<std::uint16_t>(value & 0xFFFF));
}

std::uint16_t Low16Unsigned(std::int32_t value) {
  return static_cast<std::uint16_t>(value & 0xFFFF);
}

}  // namespace

void ReadSettingsFile(const std::string& path, MainControls& c, platform::Window& window,
                      platform::System& system) {
  std::error_code error;
  if (std::filesystem::is_directory(PathOf(path), error)) return;
  std::ifstream in(PathOf(path), std::ios::binary);
  if (!in) return;
  try {
    const auto text = [&](platform::Edit& box) {
      box.SetText(system.FromAnsi(std::string(TrimControls(ReadLine(in)))));
    };
    const auto integer = [&] { return ToInteger(ReadLine(in)); };
    const auto flag = [&] { return ReadLine(in) == "TRUE"; };

    text(c.LabeledEdit1);
    text(c.LabeledEdit2);
    c.UpDown1.SetPosition(Low16(integer()));
    c.UpDown6.SetPosition(Low16(integer()));
    c.UpDown5.SetPosition(Low16(integer()));
    c.UpDown7.SetPosition(Low16(integer()));
    c.UpDown8.SetPosition(Low16(integer()));
    c.ComboBox1.SetItemIndex(integer());
    for (int i = 0; i < 8; ++i)
      c.HotKeys[i]->SetCode(Low16Unsigned(integer()));
    if (flag()) {
      c.RadioButton1.SetChecked(true);
    } else {
      c.RadioButton2.SetChecked(true);
    }
    c.CheckBox1.SetChecked(flag());
    const std::int32_t top = integer();
    window.SetPosition(window.Left(), top);
    const std::int32_t left = integer();
    window.SetPosition(left, window.Top());
    c.CheckBox2.SetChecked(flag());
    c.UpDown2.SetPosition(Low16(integer()));
    c.UpDown3.SetPosition(Low16(integer()));
    c.UpDown4.SetPosition(Low16(integer()));
    c.HotKey9.SetCode(Low16Unsigned(integer()));
    c.HotKey10.SetCode(Low16Unsigned(integer()));
  } catch (const ReadFailure&) {
    // Reading stops here; the remaining controls keep their designed defaults.
  }
}

std::string FormatSettings(const MainControls& c, const platform::Window& window,
                           platform::System& system) {
  std::string out;
  const auto line = [&](const std::string& value) {
    out += value;
    out += "\r\n";
  };
  const auto number = [&](long value) { line(std::to_string(value)); };
  const auto flag = [&](bool value) { line(value ? "TRUE" : "FALSE"); };

  line(system.ToAnsi(c.LabeledEdit1.Text()));
  line(system.ToAnsi(c.LabeledEdit2.Text()));
  number(c.UpDown1.Position());
  number(c.UpDown6.Position());
  number(c.UpDown5.Position());
  number(c.UpDown7.Position());
  number(c.UpDown8.Position());
  number(c.ComboBox1.ItemIndex());
  for (int i = 0; i < 8; ++i)
    number(c.HotKeys[i]->Code());
  flag(c.RadioButton1.Checked());
  flag(c.CheckBox1.Checked());
  number(window.Top());
  number(window.Left());
  flag(c.CheckBox2.Checked());
  number(c.UpDown2.Position());
  number(c.UpDown3.Position());
  number(c.UpDown4.Position());
  number(c.HotKey9.Code());
  number(c.HotKey10.Code());
  return out;
}

std::optional<std::string> WriteSettingsFile(const std::string& path, const MainControls& controls,
                                             const platform::Window& window,
                                             platform::System& system) {
  const std::string contents = FormatSettings(controls, window, system);
  errno = 0;
  std::ofstream out(PathOf(path), std::ios::binary | std::ios::trunc);
  if (!out) {
    const int code = errno;
    return "Cannot create file \"" + path + "\". " +
           (code ? std::strerror(code) : "The file cannot be opened for writing.");
  }
  out.write(contents.data(), static_cast<std::streamsize>(contents.size()));
  out.close();
  if (!out) {
    const int code = errno;
    return "Cannot write file \"" + path + "\". " +
           (code ? std::strerror(code) : "The data could not be written.");
  }
  return std::nullopt;
}

}  // namespace velkor
