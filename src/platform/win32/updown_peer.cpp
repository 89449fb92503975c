#include <windows.h>

#include <commctrl.h>

#include "platform/win32/control_peers.h"

namespace platform::win32 {
namespace {

// The native control's own position stays in the middle of a small range, so that both arrows
// always report their clicks, whatever the model's position and range.
constexpr int kNativeMin = 0;
constexpr int kNativeMiddle = 1;
constexpr int kNativeMax = 2;

}  // namespace

UpDownPeer::UpDownPeer(PeerHost& host, UpDown& model) : NativePeer(host, model), updown_(model) {
  const Rect& bounds = model.Bounds();
  // No buddy and no UDS_SETBUDDYINT: the arrows never read or write the associate's text.
  const HWND arrows =
      Create(UPDOWN_CLASSW, 0, 0, host.Place(model, bounds.width, bounds.height), "");
  if (!arrows) return;
  SendMessageW(arrows, UDM_SETRANGE32, kNativeMin, kNativeMax);
  SendMessageW(arrows, UDM_SETPOS32, 0, kNativeMiddle);
}

void UpDownPeer::Connect() {
  NativePeer* associate = Host().PeerOf(updown_.Associate());
  if (associate && associate->Model().Kind() == ControlKind::kEdit) {
    static_cast<EditPeer*>(associate)->SetArrowTarget(updown_);
  }
}

std::optional<LRESULT> UpDownPeer::Notify(const NMHDR& header) {
  if (header.code != static_cast<UINT>(UDN_DELTAPOS)) return std::nullopt;
  const auto& change = reinterpret_cast<const NMUPDOWN&>(header);
  if (!Echo()) {
    if (change.iDelta > 0) Host().UserAction([&] { updown_.ClickUp(); });
    if (change.iDelta < 0) Host().UserAction([&] { updown_.ClickDown(); });
  }
  return TRUE;  // the native position does not move
}

}  // namespace platform::win32
