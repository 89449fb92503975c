#include "platform/win32/control_peers.h"

namespace platform::win32 {
namespace {

RECT PlaceAtBounds(PeerHost& host, const Control& control) {
  const Rect& bounds = control.Bounds();
  return host.Place(control, bounds.width, bounds.height);
}

// Sets the native check mark when it differs from the model's.
void PushCheck(HWND button, bool checked) {
  const WPARAM state = checked ? BST_CHECKED : BST_UNCHECKED;
  if (static_cast<WPARAM>(SendMessageW(button, BM_GETCHECK, 0, 0)) != state) {
    SendMessageW(button, BM_SETCHECK, state, 0);
  }
}

}  // namespace

ButtonPeer::ButtonPeer(PeerHost& host, Button& model) : NativePeer(host, model), button_(model) {
  Create(L"BUTTON", BS_PUSHBUTTON | WS_TABSTOP, 0, PlaceAtBounds(host, model), model.Caption());
}

void ButtonPeer::Push() {
  SetText(Handle(), button_.Caption());
}

void ButtonPeer::Command(WORD code) {
  if (code == BN_CLICKED && !Echo()) Host().UserAction([&] { button_.UserClick(); });
}

// Not an automatic check box: the model decides the state, the peer shows it.
CheckBoxPeer::CheckBoxPeer(PeerHost& host, CheckBox& model) : NativePeer(host, model), box_(model) {
  Create(L"BUTTON", BS_CHECKBOX | WS_TABSTOP, 0, PlaceAtBounds(host, model), model.Caption());
}

void CheckBoxPeer::Push() {
  SetText(Handle(), box_.Caption());
  PushCheck(Handle(), box_.Checked());
}

void CheckBoxPeer::Command(WORD code) {
  if (code == BN_CLICKED && !Echo()) Host().UserAction([&] { box_.UserClick(); });
}

// Not an automatic radio button either. No tab stop: a radio button that takes the focus from
// the keyboard clicks itself, and moving through the window must never switch a setting.
RadioButtonPeer::RadioButtonPeer(PeerHost& host, RadioButton& model)
    : NativePeer(host, model), button_(model) {
  Create(L"BUTTON", BS_RADIOBUTTON, 0, PlaceAtBounds(host, model), model.Caption());
}

void RadioButtonPeer::Push() {
  SetText(Handle(), button_.Caption());
  PushCheck(Handle(), button_.Checked());
}

void RadioButtonPeer::Command(WORD code) {
  if (code == BN_CLICKED && !Echo()) Host().UserAction([&] { button_.UserClick(); });
}

// The children of a group are placed from its top-left corner.
GroupBoxPeer::GroupBoxPeer(PeerHost& host, GroupBox& model) : NativePeer(host, model) {
  const RECT place = PlaceAtBounds(host, model);
  Create(L"BUTTON", BS_GROUPBOX, 0, place, model.Caption());
  host.SetClientArea(model, place);
  Subclass();
}

std::optional<LRESULT> GroupBoxPeer::OwnMessage(UINT message, WPARAM wparam, LPARAM) {
  if (message != WM_ERASEBKGND) return std::nullopt;
  // Nothing else paints inside the group: a control hidden there would leave its picture.
  RECT client{};
  GetClientRect(Handle(), &client);
  FillRect(reinterpret_cast<HDC>(wparam), &client, Host().BackgroundBehind(Model()));
  return 1;
}

void GroupBoxPeer::Push() {
  SetText(Handle(), Model().Caption());
}

}  // namespace platform::win32
