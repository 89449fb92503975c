#include <algorithm>

#include "platform/win32/control_peers.h"
#include "platform/win32/wide_text.h"

namespace platform::win32 {
namespace {

// The drop-down list shows up to this many items before it scrolls.
constexpr int kVisibleItems = 8;

}  // namespace

ComboBoxPeer::ComboBoxPeer(PeerHost& host, ComboBox& model)
    : NativePeer(host, model), combo_(model) {
  const Rect& bounds = model.Bounds();
  RECT place = host.Place(model, bounds.width, bounds.height);
  // A combo box's window height includes its dropped-down list.
  const int items = std::clamp(static_cast<int>(model.Items().size()), 1, kVisibleItems);
  place.bottom += items * bounds.height;
  const HWND combo = Create(L"COMBOBOX", CBS_DROPDOWNLIST | WS_VSCROLL | WS_TABSTOP, 0, place, "");
  if (!combo) return;
  for (const std::string& item : model.Items()) {
    SendMessageW(combo, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(Widen(item).c_str()));
  }
  // The closed box takes the height of its bounds: the selection field grows or shrinks by the
  // difference.
  RECT closed{};
  GetWindowRect(combo, &closed);
  const int field =
      static_cast<int>(SendMessageW(combo, CB_GETITEMHEIGHT, static_cast<WPARAM>(-1), 0));
  const int wanted = field + bounds.height - (closed.bottom - closed.top);
  if (field > 0 && wanted > 0 && wanted != field) {
    SendMessageW(combo, CB_SETITEMHEIGHT, static_cast<WPARAM>(-1), wanted);
  }
}

void ComboBoxPeer::Push() {
  const int selected = static_cast<int>(SendMessageW(Handle(), CB_GETCURSEL, 0, 0));
  if (selected != combo_.ItemIndex()) {
    SendMessageW(Handle(), CB_SETCURSEL, static_cast<WPARAM>(combo_.ItemIndex()), 0);
  }
}

void ComboBoxPeer::Command(WORD code) {
  if (code != CBN_SELCHANGE || Echo()) return;
  const int selected = static_cast<int>(SendMessageW(Handle(), CB_GETCURSEL, 0, 0));
  Host().UserAction([&] { combo_.UserSelect(selected); });
}

}  // namespace platform::win32
