/*
 * Gathers the fixed messages into lists and turns a single message into the text shown. Each list
 * is a constant built at compile time, so the spans returned stay valid for the whole run and
 * point at the message objects themselves. The text functions put a detail into a message's gap
 * through Filled.
 */
#include "app/window_messages.h"

#include <algorithm>
#include <array>
#include <iterator>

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

std::span<const WindowMessage* const> PressMessages() {
  static constexpr auto kAll = [] {
    constexpr const WindowMessage* kWindows[] = {&kPressUnsafeValue, &kExitNotSwitchedOn,
                                                 &kEntryPriceNotPrice, &kEntryPriceNotNeeded,
                                                 &kKillKeyBusy};
    std::array<const WindowMessage*, std::size(kPressMessages) + std::size(kWindows)> all{};
    // The inner copy runs first and returns the place after its last element, where the outer one
    // goes on; so the commands' refusals precede the window's.
    std::copy(std::begin(kWindows), std::end(kWindows),
              std::copy(std::begin(kPressMessages), std::end(kPressMessages), all.begin()));
    return all;
  }();
  return kAll;
}

std::span<const WindowMessage* const> LinkAndRiskMessages() {
  static constexpr auto kAll = [] {
    constexpr const WindowMessage* kLinks[] = {&kQuikNotFound, &kQuikNotConnected,
                                               &kTerminalRefused, &kLibraryNotPassed};
    std::array<const WindowMessage*, std::size(kLinks) + std::size(kRiskMessages)> all{};
    std::copy(std::begin(kRiskMessages), std::end(kRiskMessages),
              std::copy(std::begin(kLinks), std::end(kLinks), all.begin()));
    return all;
  }();
  return kAll;
}

std::string FirstLine(const WindowMessage& message, std::string_view detail) {
  // The lost terminal's "ищу снова…" is an ellipsis of its own, not a place for a detail.
  return detail.empty() ? std::string(message.first) : Filled(message.first, {detail});
}

// An empty detail still counts as one, so the first "…" vanishes: "в …" becomes "в " with nothing
// after it.
std::string SecondLine(const WindowMessage& message, std::string_view detail) {
  return Filled(message.second, {detail});
}

// The detail goes into the first line only; a "…" in the second comes out empty.
std::string RefusalText(const WindowMessage& message, std::string_view detail) {
  return FirstLine(message, detail) + " " + SecondLine(message);
}

}  // namespace velkor
