/*
 * Renders one journal entry for the log file, for the list and for the box under it. All three
 * start with the time and the kind's word and differ in how they treat control characters: the log
 * escapes them, the list blanks them, and the box keeps line breaks. Bytes from 0x80 up pass
 * unchanged, so UTF-8 letters survive.
 */
#include "journal/journal_entry.h"

#include <cstdio>

namespace velkor {
namespace {

std::string Escaped(const std::string& text) {
  std::string out;
  out.reserve(text.size());
  for (const char c : text) {
    switch (c) {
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
        // Without the cast, bytes of Cyrillic letters would be negative where char is signed and
        // would be escaped. Byte 0x1B becomes the four characters \x1B.
        if (static_cast<unsigned char>(c) < 0x20 || c == 0x7F) {
          char code[8];
          std::snprintf(code, sizeof code, "\\x%02X", static_cast<unsigned char>(c));
          out += code;
        } else {
          out += c;
        }
    }
  }
  return out;
}

// A list line shows one line of text: line breaks and other control characters become blanks.
std::string OneLine(const std::string& text) {
  std::string out = text;
  for (char& c : out) {
    if (static_cast<unsigned char>(c) < 0x20 || c == 0x7F) c = ' ';
  }
  return out;
}

// The box under the list breaks lines at CR LF only.
std::string BoxText(const std::string& text) {
  std::string out;
  for (std::size_t i = 0; i < text.size(); ++i) {
    const char c = text[i];
    // The LF that follows writes the whole CR LF, so "a\r\nb" and "a\nb" give the same result. A
    // CR on its own becomes a blank.
    if (c == '\r' && i + 1 < text.size() && text[i + 1] == '\n') continue;
    if (c == '\n') {
      out += "\r\n";
    } else if (static_cast<unsigned char>(c) < 0x20 || c == 0x7F) {
      out += ' ';
    } else {
      out += c;
    }
  }
  return out;
}

}  // namespace

// Returns string literals, so the pointer stays valid. kNotice and values outside the list share
// the last return.
const char* KindWord(JournalKind kind) {
  switch (kind) {
    case JournalKind::kSent:
      return "Отправлено";
    case JournalKind::kReply:
      return "Ответ";
    case JournalKind::kRefused:
      return "Отказ";
    case JournalKind::kEngine:
      return "Автостоп";
    case JournalKind::kRisk:
      return "Риск";
    case JournalKind::kNotice:
      break;
  }
  return "Сообщение";
}

// The tab before the detail is written even when the detail is empty, so a line always has four
// fields.
std::string LogLine(const JournalEntry& e) {
  return StampTimeMs(e.stamp) + "\t" + KindWord(e.kind) + "\t" + Escaped(e.words) + "\t" +
         Escaped(e.detail);
}

std::string ViewLine(const JournalEntry& e) {
  std::string line = StampTime(e.stamp) + " " + KindWord(e.kind) + ": " + OneLine(e.words);
  // The dash appears only when there is a detail to follow it.
  if (!e.detail.empty()) line += " — " + OneLine(e.detail);
  return line;
}

std::string ViewDetail(const JournalEntry& e) {
  std::string text = StampTime(e.stamp) + " " + KindWord(e.kind) + "\r\n" + BoxText(e.words);
  if (!e.detail.empty()) text += "\r\n" + BoxText(e.detail);
  return text;
}

}  // namespace velkor
