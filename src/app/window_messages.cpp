#include "app/window_messages.h"

#include <array>

namespace velkor {

std::span<const WindowMessage* const> WindowMessages() {
  static constexpr std::array kAll{&kQuikNotRunning,     &kQuikLost,        &kQuikElsewhere,
                                   &kVersionMismatch,    &kNoLayout,        &kLayoutRefused,
                                   &kLayoutFileRejected, &kDllMissing,      &kDllNotLoadable,
                                   &kDllIncomplete,      &kPressLacksTable, &kPressQuikUnread,
                                   &kPressDllMissing,    &kPressDllBroken,  &kPressNoLink,
                                   &kSettingsSaved,      &kSettingsNotSaved};
  return kAll;
}

namespace {

std::string Filled(std::string_view text, std::string_view detail) {
  std::string line(text);
  if (const auto at = line.find("…"); at != std::string::npos)
    line.replace(at, std::string_view("…").size(), detail);
  return line;
}

}  // namespace

std::string FirstLine(const WindowMessage& message, std::string_view detail) {
  // The lost terminal's "ищу снова…" is an ellipsis of its own, not a place for a detail.
  return detail.empty() ? std::string(message.first) : Filled(message.first, detail);
}

std::string SecondLine(const WindowMessage& message, std::string_view detail) {
  return Filled(message.second, detail);
}

std::string RefusalText(const WindowMessage& message, std::string_view detail) {
  return FirstLine(message, detail) + " " + SecondLine(message);
}

}  // namespace velkor
