/*
 * Mirrors a hotkey between the model and the native hot key editor, converting between the model's
 * code and the editor's word. Push carries the model's code to the editor, and Command carries the
 * user's entry back.
 */
#include <windows.h>

#include <commctrl.h>

#include "platform/hotkey_flags.h"
#include "platform/win32/control_peers.h"

namespace platform::win32 {
namespace {

std::uint16_t NativeCode(HWND editor) {
  return EditorWordToHotKey(static_cast<std::uint16_t>(SendMessageW(editor, HKM_GETHOTKEY, 0, 0)));
}

}  // namespace

HotKeyPeer::HotKeyPeer(PeerHost& host, HotKey& model) : NativePeer(host, model), hotkey_(model) {
  const Rect& bounds = model.Bounds();
  const HWND editor = Create(HOTKEY_CLASSW, WS_TABSTOP, WS_EX_CLIENTEDGE,
                             host.Place(model, bounds.width, bounds.height), "");
  if (!editor) return;
  // The editor adds no modifier of its own: a key alone, or with Shift alone, is taken bare.
  SendMessageW(editor, HKM_SETRULES, HKCOMB_NONE | HKCOMB_S, MAKELPARAM(0, 0));
}

void HotKeyPeer::Push() {
  // Compared in the model's form, so an editor that already agrees is not written to.
  if (NativeCode(Handle()) != hotkey_.Code()) {
    SendMessageW(Handle(), HKM_SETHOTKEY, HotKeyToEditorWord(hotkey_.Code()), 0);
  }
}

void HotKeyPeer::Command(WORD code) {
  if (code != EN_CHANGE || Echo()) return;
  // Read before UserAction starts, so nothing that runs inside it can change the value passed on.
  const std::uint16_t entered = NativeCode(Handle());
  Host().UserAction([&] { hotkey_.UserSetCode(entered); });
}

}  // namespace platform::win32
