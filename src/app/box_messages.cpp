/*
 * Builds the finished texts of the message boxes from the message constants. BoxLine fills a
 * message's gaps through Filled, and the other builders join such lines with the two separators; a
 * message without a gap is appended as its plain text. No state is kept between calls, and the
 * arguments alone decide which optional parts appear.
 */
#include "app/box_messages.h"

#include <array>

#include "trading/press_messages.h"

namespace velkor {
namespace {

// A box's lines stand one under another; its parts are set apart by an empty line.
constexpr std::string_view kNextLine = "\n";
constexpr std::string_view kNextPart = "\n\n";

}  // namespace

std::span<const BoxMessage* const> BoxMessages() {
  // Static, so the returned span stays valid after the call. The array takes its length from this
  // list, so a new message reaches the callers only once it is named here.
  static constexpr std::array kAll{&kAlreadyRunning,         &kAccountTaken,
                                   &kSettingsNotAllTaken,    &kCommandsWithoutKey,
                                   &kSettingsBackupAhead,    &kSettingsFileNotCreated,
                                   &kSettingsFileNotWritten, &kSettingsCopyNotKept,
                                   &kSettingsNotWritten,     &kFinderNoTerminal,
                                   &kFinderHeading,          &kFinderTook,
                                   &kFinderNotFound,         &kFinderLine,
                                   &kFinderAsksToWrite,      &kFinderFileRejected,
                                   &kUnlockQuestion,         &kUnlockCountsAnew,
                                   &kUnlockEndsKill,         &kKeyTaken};
  return kAll;
}

std::string BoxLine(const BoxMessage& message, std::initializer_list<std::string_view> details) {
  return Filled(message.text, details);
}

std::string TurnedAwayBox(const BoxMessage& message, std::string_view folder) {
  return std::string(message.text).append(kNextLine).append(folder);
}

std::string SettingsReportBox(const std::vector<std::string>& problems,
                              std::string_view commands_without_key) {
  // The heading gets one line break here and each problem brings another in front of it, so
  // problems p1 and p2 give the heading, an empty line, p1, p2.
  std::string text = BoxLine(kSettingsNotAllTaken).append(kNextLine);
  for (const std::string& problem : problems)
    text.append(kNextLine).append(problem);
  // This message ends in its gap, so the full stop is added after the filled-in list.
  if (!commands_without_key.empty())
    text.append(kNextPart).append(BoxLine(kCommandsWithoutKey, {commands_without_key})).append(".");
  return text.append(kNextPart).append(kSettingsBackupAhead.text);
}

std::string LayoutWriteQuestion(std::string_view report) {
  return std::string(report).append(kNextPart).append(kFinderAsksToWrite.text);
}

std::string UnlockQuestion(std::string_view cause, std::string_view counted_anew,
                           bool kill_unfinished) {
  std::string text = BoxLine(kUnlockQuestion, {cause});
  // Each optional part brings its separator in front, so one left out leaves no blank space: with
  // counted_anew empty and kill_unfinished set, the box is the question, an empty line and the
  // kill warning.
  if (!counted_anew.empty())
    text.append(kNextPart).append(BoxLine(kUnlockCountsAnew, {counted_anew}));
  if (kill_unfinished) text.append(kNextPart).append(kUnlockEndsKill.text);
  return text;
}

std::string KeysTakenBox(const std::vector<std::string>& key_names) {
  std::string text;
  for (const std::string& name : key_names) {
    // The break goes before every line but the first, so none trails at the end; an empty list
    // gives an empty string.
    if (!text.empty()) text.append(kNextLine);
    text.append(BoxLine(kKeyTaken, {name}));
  }
  return text;
}

}  // namespace velkor
