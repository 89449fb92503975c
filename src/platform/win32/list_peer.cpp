/*
 * Mirrors the model's lines, newest first, into a native list box. Push compares the model's
 * running count of added lines with the count it last mirrored, then either refills the list or
 * adds the new lines and trims the old. Command reports the user's selection back to the model.
 */
#include <algorithm>

#include "platform/win32/control_peers.h"
#include "platform/win32/wide_text.h"

namespace platform::win32 {
namespace {

// Room at the right of the longest line, so that its end is not under the scroll bar's edge.
constexpr int kExtentMargin = 8;

}  // namespace

ListBoxPeer::ListBoxPeer(PeerHost& host, ListBox& model) : NativePeer(host, model), list_(model) {
  const Rect& bounds = model.Bounds();
  Create(L"LISTBOX", LBS_NOTIFY | LBS_NOINTEGRALHEIGHT | WS_VSCROLL | WS_HSCROLL | WS_TABSTOP,
         WS_EX_CLIENTEDGE, host.Place(model, bounds.width, bounds.height), "");
}

void ListBoxPeer::Push() {
  const HWND list = Handle();
  if (!list) return;
  const auto& items = list_.Items();
  // With 10 mirrored and 13 added, fresh is 3: items 2, 1 and 0 go in at the top in that order,
  // leaving item 0 first.
  const std::uint64_t fresh = list_.AddedCount() - shown_;
  SendMessageW(list, WM_SETREDRAW, FALSE, 0);
  // None of the rows shown can be kept; an emptied model also lands here, since fresh is never
  // below 0.
  if (fresh >= items.size()) {
    SendMessageW(list, LB_RESETCONTENT, 0, 0);
    widest_ = 0;
    for (const std::string& item : items)
      Append(item);
  } else {
    // The new lines go on top, the oldest of them first; what fell off the model's end goes.
    for (std::size_t i = static_cast<std::size_t>(fresh); i-- > 0;)
      Insert(items[i]);
    while (static_cast<std::size_t>(SendMessageW(list, LB_GETCOUNT, 0, 0)) > items.size())
      SendMessageW(list, LB_DELETESTRING, SendMessageW(list, LB_GETCOUNT, 0, 0) - 1, 0);
  }
  shown_ = list_.AddedCount();
  // Done after the rows are in step, so that the index refers to the same line on both sides; -1
  // clears the selection.
  if (static_cast<int>(SendMessageW(list, LB_GETCURSEL, 0, 0)) != list_.ItemIndex()) {
    SendMessageW(list, LB_SETCURSEL, static_cast<WPARAM>(list_.ItemIndex()), 0);
  }
  SendMessageW(list, LB_SETHORIZONTALEXTENT, static_cast<WPARAM>(widest_ + kExtentMargin), 0);
  SendMessageW(list, WM_SETREDRAW, TRUE, 0);
  // Changes made while redrawing was off have not been painted, so the whole list is repainted.
  InvalidateRect(list, nullptr, TRUE);
}

void ListBoxPeer::Append(const std::string& item) {
  const std::wstring wide = Widen(item);
  SendMessageW(Handle(), LB_ADDSTRING, 0, reinterpret_cast<LPARAM>(wide.c_str()));
  Measure(wide);
}

void ListBoxPeer::Insert(const std::string& item) {
  const std::wstring wide = Widen(item);
  SendMessageW(Handle(), LB_INSERTSTRING, 0, reinterpret_cast<LPARAM>(wide.c_str()));
  Measure(wide);
}

void ListBoxPeer::Measure(const std::wstring& wide) {
  // Only grows between refills, so a trimmed line's width still counts.
  widest_ = std::max<int>(widest_, MeasureText(Handle(), Font(), wide).cx);
}

void ListBoxPeer::Command(WORD code) {
  if (code != LBN_SELCHANGE || Echo()) return;
  const int selected = static_cast<int>(SendMessageW(Handle(), LB_GETCURSEL, 0, 0));
  Host().UserAction([&] { list_.UserSelect(selected); });
}

}  // namespace platform::win32
