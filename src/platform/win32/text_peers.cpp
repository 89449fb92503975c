#include "platform/win32/control_peers.h"
#include "platform/win32/wide_text.h"

namespace platform::win32 {
namespace {

// A labeled edit's caption sits just above the box, at its left edge.
constexpr int kCaptionGap = 3;

}  // namespace

LabelPeer::LabelPeer(PeerHost& host, Label& model)
    : NativePeer(host, model), auto_size_(model.Bounds().width == 0 && model.Bounds().height == 0) {
  const Rect& bounds = model.Bounds();
  SIZE size{bounds.width, bounds.height};
  if (auto_size_) size = MeasureText(host.Frame(), Font(), Widen(model.Caption()));
  // No word wrap and no '&' prefix: the label shows its text exactly, on one line.
  Create(L"STATIC", SS_LEFTNOWORDWRAP | SS_NOPREFIX, 0, host.Place(model, size.cx, size.cy),
         model.Caption());
}

void LabelPeer::Push() {
  SetText(Handle(), Model().Caption());
  if (!auto_size_) return;
  const SIZE size = MeasureText(Host().Frame(), Font(), Widen(Model().Caption()));
  const RECT place = Host().Place(Model(), size.cx, size.cy);
  RECT now{};
  GetWindowRect(Handle(), &now);
  MapWindowPoints(nullptr, Host().Frame(), reinterpret_cast<POINT*>(&now), 2);
  if (!EqualRect(&now, &place)) {
    SetWindowPos(Handle(), nullptr, place.left, place.top, place.right - place.left,
                 place.bottom - place.top, SWP_NOZORDER | SWP_NOACTIVATE);
    InvalidateRect(Handle(), nullptr, TRUE);
  }
}

EditPeer::EditPeer(PeerHost& host, Edit& model) : NativePeer(host, model), edit_(model) {
  const Rect& bounds = model.Bounds();
  const RECT place = host.Place(model, bounds.width, bounds.height);
  DWORD style = WS_TABSTOP;
  style |= model.multiline ? ES_MULTILINE | ES_AUTOVSCROLL | WS_VSCROLL : ES_AUTOHSCROLL;
  if (model.read_only) style |= ES_READONLY;
  const HWND box = Create(L"EDIT", style, WS_EX_CLIENTEDGE, place, model.Text());
  if (!box) return;
  // Enter and the arrow keys are the box's to interpret before the edit control sees them.
  Subclass();

  if (model.label_caption.empty()) return;
  const HFONT font = host.Fonts().Get(model.GetFont().face, model.label_points);
  const std::wstring caption = Widen(model.label_caption);
  const SIZE size = MeasureText(host.Frame(), font, caption);
  const int bottom = place.top - kCaptionGap;
  caption_ = CreateWindowExW(0, L"STATIC", caption.c_str(),
                             WS_CHILD | WS_CLIPSIBLINGS | SS_LEFTNOWORDWRAP | SS_NOPREFIX,
                             place.left, bottom - size.cy, size.cx, size.cy, host.Frame(), nullptr,
                             GetModuleHandleW(nullptr), nullptr);
  if (caption_) SendMessageW(caption_, WM_SETFONT, reinterpret_cast<WPARAM>(font), FALSE);
}

std::vector<HWND> EditPeer::Windows() const {
  std::vector<HWND> windows = NativePeer::Windows();
  if (caption_) windows.push_back(caption_);
  return windows;
}

void EditPeer::Push() {
  SetText(Handle(), edit_.Text());
}

void EditPeer::Command(WORD code) {
  if (code == EN_CHANGE && !Echo()) {
    const std::string text = Narrow(WindowText(Handle()));
    Host().UserAction([&] { edit_.UserType(text); });
  } else if (code == EN_KILLFOCUS) {
    Host().UserAction([&] { edit_.UserCommit(); });
  }
}

std::optional<LRESULT> EditPeer::OwnMessage(UINT message, WPARAM wparam, LPARAM) {
  if (message == WM_KEYDOWN) {
    if (wparam == VK_RETURN) {
      Host().UserAction([&] { edit_.UserCommit(); });
      return 0;
    }
    if (arrows_ && (wparam == VK_UP || wparam == VK_DOWN)) {
      Host().UserAction([&] { wparam == VK_UP ? arrows_->ClickUp() : arrows_->ClickDown(); });
      return 0;
    }
  } else if (message == WM_CHAR && (wparam == L'\r' || wparam == L'\n')) {
    return 0;  // taken by the commit above; the edit control would only beep
  }
  return std::nullopt;
}

}  // namespace platform::win32
