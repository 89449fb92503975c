#pragma once
// Hands the terminal's view from the thread that serves the terminal to the window thread: the
// newest view replaces the one before; the window takes a copy when it has not seen it yet.

#include <cstdint>
#include <mutex>
#include <optional>

#include "practice/win32/terminal_view.h"

namespace velkor::practice {

class ViewBoard {
 public:
  void Publish(TerminalView view) {
    const std::lock_guard lock(mutex_);
    view_ = std::move(view);
    ++version_;
  }

  // The view, when it is newer than `seen` (which is moved up to it).
  std::optional<TerminalView> TakeIfNewer(std::uint64_t& seen) const {
    const std::lock_guard lock(mutex_);
    if (version_ == seen) return std::nullopt;
    seen = version_;
    return view_;
  }

 private:
  mutable std::mutex mutex_;
  TerminalView view_;
  std::uint64_t version_ = 0;
};

}  // namespace velkor::practice
