/*
 * Shows the newest view from the board in a native window, polled by a timer so that the
 * publishing thread needs no window calls. Create makes the fonts, the window and the timer; after
 * it, RunMessageLoop must run on the same thread, because messages go to the queue of the thread
 * that made the window. Procedure finds the object through a pointer kept in the window's user
 * data and passes the message to Handle. Refresh formats a new view, or the held one after a new
 * choice, and writes only the texts that changed.
 */
#include "practice/win32/terminal_window.h"

#include "practice/win32/text_codes.h"

namespace velkor::practice {
namespace {

constexpr UINT_PTR kRefreshTimer = 1;
constexpr UINT kRefreshMs = 200;
constexpr int kChooserId = 101;
constexpr int kMargin = 8;

HFONT MakeFont(int height, bool fixed) {
  return CreateFontW(height, 0, 0, 0, FW_NORMAL, FALSE, FALSE, FALSE, DEFAULT_CHARSET,
                     OUT_DEFAULT_PRECIS, CLIP_DEFAULT_PRECIS, DEFAULT_QUALITY,
                     (fixed ? FIXED_PITCH | FF_MODERN : VARIABLE_PITCH | FF_SWISS),
                     fixed ? L"Courier New" : L"Tahoma");
}

}  // namespace

// Only a reference to the board is kept, so the board must outlive the window.
TerminalWindow::TerminalWindow(const ViewBoard& board, std::wstring title)
    : board_(board), title_(std::move(title)) {}

TerminalWindow::~TerminalWindow() {
  // DestroyWindow runs the WM_DESTROY handler before it returns, so the object must still be whole
  // here. The fonts go last because the child controls use them.
  if (window_ != nullptr) DestroyWindow(window_);
  if (font_ != nullptr) DeleteObject(font_);
  if (fixed_font_ != nullptr) DeleteObject(fixed_font_);
}

bool TerminalWindow::Create() {
  const HINSTANCE instance = GetModuleHandleW(nullptr);
  WNDCLASSW window_class{};
  window_class.lpfnWndProc = &TerminalWindow::Procedure;
  window_class.hInstance = instance;
  window_class.hCursor = LoadCursorW(nullptr, IDC_ARROW);
  window_class.hbrBackground = reinterpret_cast<HBRUSH>(COLOR_BTNFACE + 1);
  window_class.lpszClassName = kTerminalWindowClass;
  if (RegisterClassW(&window_class) == 0) return false;
  // The fonts must exist before the window: CreateWindowExW sends WM_CREATE before it returns, and
  // CreateChildren hands them to the controls. A negative height asks for a character height, not
  // a cell height.
  font_ = MakeFont(-12, false);
  fixed_font_ = MakeFont(-13, true);
  window_ = CreateWindowExW(0, kTerminalWindowClass, title_.c_str(), WS_OVERLAPPEDWINDOW, 0, 0, 660,
                            600, nullptr, nullptr, instance, this);
  if (window_ == nullptr) return false;
  ShowWindow(window_, SW_SHOWNOACTIVATE);
  SetTimer(window_, kRefreshTimer, kRefreshMs, nullptr);
  return true;
}

void TerminalWindow::RunMessageLoop() {
  MSG message;
  // GetMessageW gives 0 for WM_QUIT and -1 for an error; either ends the loop.
  while (GetMessageW(&message, nullptr, 0, 0) > 0) {
    TranslateMessage(&message);
    DispatchMessageW(&message);
  }
}

LRESULT CALLBACK TerminalWindow::Procedure(HWND window, UINT message, WPARAM wparam,
                                           LPARAM lparam) {
  // Window_ is set here and not from CreateWindowExW's result, since WM_CREATE arrives earlier and
  // needs it as the children's parent. Messages that come before this one find no pointer and get
  // the default handling.
  if (message == WM_NCCREATE) {
    auto* self =
        static_cast<TerminalWindow*>(reinterpret_cast<CREATESTRUCTW*>(lparam)->lpCreateParams);
    self->window_ = window;
    SetWindowLongPtrW(window, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(self));
  }
  auto* self = reinterpret_cast<TerminalWindow*>(GetWindowLongPtrW(window, GWLP_USERDATA));
  if (self == nullptr) return DefWindowProcW(window, message, wparam, lparam);
  return self->Handle(message, wparam, lparam);
}

LRESULT TerminalWindow::Handle(UINT message, WPARAM wparam, LPARAM lparam) {
  switch (message) {
    case WM_CREATE:
      CreateChildren();
      return 0;
    case WM_SIZE:
      Layout();
      return 0;
    case WM_TIMER:
      Refresh(false);
      return 0;
    case WM_COMMAND:
      // The view has not changed when the user picks another contract, so the refresh is forced.
      if (LOWORD(wparam) == kChooserId && HIWORD(wparam) == CBN_SELCHANGE) Refresh(true);
      return 0;
    case WM_DESTROY:
      KillTimer(window_, kRefreshTimer);
      // Messages that follow WM_DESTROY then take the default path and no longer reach the object.
      // Clearing window_ afterwards keeps the destructor from destroying the window twice.
      SetWindowLongPtrW(window_, GWLP_USERDATA, 0);
      window_ = nullptr;
      PostQuitMessage(0);
      return 0;
    default:
      return DefWindowProcW(window_, message, wparam, lparam);
  }
}

void TerminalWindow::CreateChildren() {
  const HINSTANCE instance = GetModuleHandleW(nullptr);
  chooser_ =
      CreateWindowExW(0, L"COMBOBOX", L"", WS_CHILD | WS_VISIBLE | WS_VSCROLL | CBS_DROPDOWNLIST,
                      kMargin, kMargin, 120, 200, window_,
                      reinterpret_cast<HMENU>(static_cast<INT_PTR>(kChooserId)), instance, nullptr);
  status_ = CreateWindowExW(0, L"STATIC", L"", WS_CHILD | WS_VISIBLE, 0, 0, 0, 0, window_, nullptr,
                            instance, nullptr);
  text_ = CreateWindowExW(
      WS_EX_CLIENTEDGE, L"EDIT", L"",
      WS_CHILD | WS_VISIBLE | WS_VSCROLL | ES_MULTILINE | ES_READONLY | ES_AUTOVSCROLL, 0, 0, 0, 0,
      window_, nullptr, instance, nullptr);
  SendMessageW(chooser_, WM_SETFONT, reinterpret_cast<WPARAM>(font_), TRUE);
  SendMessageW(status_, WM_SETFONT, reinterpret_cast<WPARAM>(font_), TRUE);
  SendMessageW(text_, WM_SETFONT, reinterpret_cast<WPARAM>(fixed_font_), TRUE);
  Layout();
}

void TerminalWindow::Layout() {
  // The text control is created last, so a null here means that the children are not all there
  // yet.
  if (text_ == nullptr) return;
  RECT client{};
  GetClientRect(window_, &client);
  const int width = client.right - client.left;
  const int height = client.bottom - client.top;
  // With a client area of 640 by 560 the status line starts at 136 and is 496 wide; the text box
  // starts at 48 from the top and is 624 by 504.
  const int status_left = kMargin + 120 + kMargin;
  MoveWindow(status_, status_left, kMargin, width - status_left - kMargin, 36, TRUE);
  MoveWindow(text_, kMargin, kMargin + 40, width - 2 * kMargin, height - 48 - kMargin, TRUE);
}

void TerminalWindow::Refresh(bool force) {
  if (auto view = board_.TakeIfNewer(seen_)) {
    view_ = std::move(view);
    force = true;
  }
  if (!force || !view_) return;
  // The chooser is filled once, from the first view that has contracts. Its index is later used as
  // the index into the contracts, so later views must keep their order.
  if (SendMessageW(chooser_, CB_GETCOUNT, 0, 0) == 0 && !view_->contracts.empty()) {
    for (const ContractView& c : view_->contracts)
      SendMessageW(chooser_, CB_ADDSTRING, 0,
                   reinterpret_cast<LPARAM>(Utf8ToWide(c.contract.sec_code).c_str()));
    SendMessageW(chooser_, CB_SETCURSEL, 0, 0);
  }
  // CB_GETCURSEL gives -1 while nothing is chosen, and that value goes on to FormatContractView.
  const int chosen = static_cast<int>(SendMessageW(chooser_, CB_GETCURSEL, 0, 0));
  const std::wstring status = Utf8ToWide(FormatStatusLine(*view_));
  if (status != shown_status_) {
    SetWindowTextW(status_, status.c_str());
    shown_status_ = status;
  }
  const std::wstring text = Utf8ToWide(FormatContractView(*view_, chosen));
  // Setting the text of an edit control scrolls it back to the top, so an unchanged text is left
  // alone.
  if (text != shown_text_) {
    SetWindowTextW(text_, text.c_str());
    shown_text_ = text;
  }
}

}  // namespace velkor::practice
