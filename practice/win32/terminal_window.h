#pragma once
// The practice terminal's main window, of class "InfoClass": a contract chooser, a line about
// the links, and the chosen contract's book, positions, live orders and last trades, refreshed
// from the view board a few times a second.

#include <windows.h>

#include <cstdint>
#include <optional>
#include <string>

#include "practice/win32/view_board.h"

namespace velkor::practice {

inline constexpr const wchar_t* kTerminalWindowClass = L"InfoClass";

class TerminalWindow {
 public:
  TerminalWindow(const ViewBoard& board, std::wstring title);
  ~TerminalWindow();
  TerminalWindow(const TerminalWindow&) = delete;
  TerminalWindow& operator=(const TerminalWindow&) = delete;

  bool Create();
  HWND handle() const { return window_; }
  // Until the window is closed.
  void RunMessageLoop();

 private:
  static LRESULT CALLBACK Procedure(HWND window, UINT message, WPARAM wparam, LPARAM lparam);
  LRESULT Handle(UINT message, WPARAM wparam, LPARAM lparam);
  void CreateChildren();
  void Refresh(bool force);
  void Layout();

  const ViewBoard& board_;
  const std::wstring title_;
  HWND window_ = nullptr;
  HWND chooser_ = nullptr;
  HWND status_ = nullptr;
  HWND text_ = nullptr;
  HFONT font_ = nullptr;
  HFONT fixed_font_ = nullptr;
  std::uint64_t seen_ = 0;
  std::optional<TerminalView> view_;
  std::wstring shown_text_;
  std::wstring shown_status_;
};

}  // namespace velkor::practice
