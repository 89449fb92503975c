/*
 * Picks the native peer that matches a control's kind and gives the caller sole ownership of it.
 * The switch reads Kind() once, and the matching branch builds a peer from the host and the
 * control, cast down to its concrete type.
 */
#include "platform/win32/control_peers.h"

namespace platform::win32 {

// The casts are unchecked, so a control must report the kind of its real class; any other kind
// makes the cast undefined behaviour. A new kind needs its own case here.
std::unique_ptr<NativePeer> CreatePeer(PeerHost& host, Control& control) {
  switch (control.Kind()) {
    case ControlKind::kTabControl:
      return std::make_unique<TabControlPeer>(host, static_cast<TabControl&>(control));
    case ControlKind::kTabSheet:
      return std::make_unique<TabSheetPeer>(host, static_cast<TabSheet&>(control));
    case ControlKind::kGroupBox:
      return std::make_unique<GroupBoxPeer>(host, static_cast<GroupBox&>(control));
    case ControlKind::kLabel:
      return std::make_unique<LabelPeer>(host, static_cast<Label&>(control));
    case ControlKind::kEdit:
      return std::make_unique<EditPeer>(host, static_cast<Edit&>(control));
    case ControlKind::kUpDown:
      return std::make_unique<UpDownPeer>(host, static_cast<UpDown&>(control));
    case ControlKind::kHotKey:
      return std::make_unique<HotKeyPeer>(host, static_cast<HotKey&>(control));
    case ControlKind::kCheckBox:
      return std::make_unique<CheckBoxPeer>(host, static_cast<CheckBox&>(control));
    case ControlKind::kRadioButton:
      return std::make_unique<RadioButtonPeer>(host, static_cast<RadioButton&>(control));
    case ControlKind::kComboBox:
      return std::make_unique<ComboBoxPeer>(host, static_cast<ComboBox&>(control));
    case ControlKind::kButton:
      return std::make_unique<ButtonPeer>(host, static_cast<Button&>(control));
    case ControlKind::kListBox:
      return std::make_unique<ListBoxPeer>(host, static_cast<ListBox&>(control));
    case ControlKind::kPriceStrip:
      return std::make_unique<PriceStripPeer>(host, static_cast<PriceStrip&>(control));
  }
  // Reached by a kind without a case above, so callers have to allow for null.
  return nullptr;
}

}  // namespace platform::win32
