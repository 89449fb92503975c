#include "app/window_messages.h"

#include <array>

namespace velkor {

std::span<const WindowMessage* const> WindowMessages() {
  static constexpr std::array kAll{&kQuikNotRunning,     &kQuikLost,      &kQuikElsewhere,
                                   &kVersionMismatch,    &kNoLayout,      &kLayoutRefused,
                                   &kLayoutFileRejected, &kDllMissing,    &kDllNotLoadable,
                                   &kDllIncomplete,      &kSettingsSaved, &kSettingsNotSaved};
  return kAll;
}

std::string SecondLine(const WindowMessage& message, std::string_view detail) {
  std::string line(message.second);
  if (const auto at = line.find("…"); at != std::string::npos)
    line.replace(at, std::string_view("…").size(), detail);
  return line;
}

}  // namespace velkor
