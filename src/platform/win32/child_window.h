#pragma once
// A window that only receives messages: a hidden child of another window of ours, so that it
// goes when that window goes (its posts fail from then on).

#include <windows.h>

#include "platform/win32/win32_window.h"

namespace platform::win32 {

class ChildWindow final : public Win32Window {
 public:
  // Without a parent window it is a message-only window.
  explicit ChildWindow(HWND parent);

  void Show() override {}
  void Close() override;
};

}  // namespace platform::win32
