#pragma once
// The native peers of each kind of control.

#include <memory>
#include <string>
#include <vector>

#include "platform/win32/native_peer.h"

namespace platform::win32 {

// The peer for `control`'s kind, its native window created in place.
std::unique_ptr<NativePeer> CreatePeer(PeerHost& host, Control& control);

class TabControlPeer final : public NativePeer {
 public:
  TabControlPeer(PeerHost& host, TabControl& model);
  bool IsContainer() const override { return true; }
  std::optional<LRESULT> Notify(const NMHDR& header) override;
  std::optional<COLORREF> ChildBackground() const override { return body_color_; }
  void SetPageCaption(std::size_t index, const std::string& caption);

 private:
  void Push() override;
  TabControl& tab_;
  std::vector<std::string> captions_;
  COLORREF body_color_ = GetSysColor(COLOR_BTNFACE);
};

// A tab page has no window of its own: its caption is the tab's, its area the tab's display
// area, and whether it is shown is the tab control's choice.
class TabSheetPeer final : public NativePeer {
 public:
  TabSheetPeer(PeerHost& host, TabSheet& model) : NativePeer(host, model) {}
  bool IsContainer() const override { return true; }

 private:
  void Push() override;
};

// A group box paints only its frame and caption; its inside shows what lies behind it.
class GroupBoxPeer final : public NativePeer {
 public:
  GroupBoxPeer(PeerHost& host, GroupBox& model);
  bool IsContainer() const override { return true; }
  std::optional<COLORREF> TextColor() const override { return Model().GetFont().color; }

 private:
  void Push() override;
  std::optional<LRESULT> OwnMessage(UINT message, WPARAM wparam, LPARAM lparam) override;
};

// A label given no size takes the size of its text.
class LabelPeer final : public NativePeer {
 public:
  LabelPeer(PeerHost& host, Label& model);
  std::optional<COLORREF> TextColor() const override { return Model().GetFont().color; }

 private:
  void Push() override;
  bool auto_size_;
};

class EditPeer final : public NativePeer {
 public:
  EditPeer(PeerHost& host, Edit& model);
  std::vector<HWND> Windows() const override;
  void Command(WORD code) override;
  std::optional<COLORREF> TextColor() const override { return Model().GetFont().color; }
  // The up and down arrow keys in the box click this up-down's arrows.
  void SetArrowTarget(UpDown& updown) { arrows_ = &updown; }

 private:
  void Push() override;
  std::optional<LRESULT> OwnMessage(UINT message, WPARAM wparam, LPARAM lparam) override;
  Edit& edit_;
  HWND caption_ = nullptr;  // the label of a labeled edit
  UpDown* arrows_ = nullptr;
};

// The native up-down only shows the arrows: it never moves by itself and never reads its
// associate's text. Each arrow click is the model's ClickUp or ClickDown.
class UpDownPeer final : public NativePeer {
 public:
  UpDownPeer(PeerHost& host, UpDown& model);
  void Connect() override;
  std::optional<LRESULT> Notify(const NMHDR& header) override;

 private:
  void Push() override {}
  UpDown& updown_;
};

class HotKeyPeer final : public NativePeer {
 public:
  HotKeyPeer(PeerHost& host, HotKey& model);
  void Command(WORD code) override;

 private:
  void Push() override;
  HotKey& hotkey_;
};

class CheckBoxPeer final : public NativePeer {
 public:
  CheckBoxPeer(PeerHost& host, CheckBox& model);
  void Command(WORD code) override;
  std::optional<COLORREF> TextColor() const override { return Model().GetFont().color; }

 private:
  void Push() override;
  CheckBox& box_;
};

class RadioButtonPeer final : public NativePeer {
 public:
  RadioButtonPeer(PeerHost& host, RadioButton& model);
  void Command(WORD code) override;
  std::optional<COLORREF> TextColor() const override { return Model().GetFont().color; }

 private:
  void Push() override;
  RadioButton& button_;
};

class ComboBoxPeer final : public NativePeer {
 public:
  ComboBoxPeer(PeerHost& host, ComboBox& model);
  void Command(WORD code) override;

 private:
  void Push() override;
  ComboBox& combo_;
};

// Keeps the native list in step with the model by adding only the lines that came since it last
// looked, so a long journal is not refilled for every new line.
class ListBoxPeer final : public NativePeer {
 public:
  ListBoxPeer(PeerHost& host, ListBox& model);
  void Command(WORD code) override;

 private:
  void Push() override;
  void Append(const std::string& item);
  void Insert(const std::string& item);
  void Measure(const std::wstring& wide);
  ListBox& list_;
  std::uint64_t shown_ = 0;  // the model's AddedCount when last mirrored
  int widest_ = 0;           // pixels, for the horizontal scroll bar
};

class ButtonPeer final : public NativePeer {
 public:
  ButtonPeer(PeerHost& host, Button& model);
  void Command(WORD code) override;

 private:
  void Push() override;
  Button& button_;
};

// The price strip paints itself: a STATIC window whose painting the peer does in its place.
class PriceStripPeer final : public NativePeer {
 public:
  PriceStripPeer(PeerHost& host, PriceStrip& model);

 private:
  void Push() override { InvalidateRect(Handle(), nullptr, TRUE); }
  std::optional<LRESULT> OwnMessage(UINT message, WPARAM wparam, LPARAM lparam) override;
  void Paint(HDC dc, const RECT& area);
  PriceStrip& strip_;
};

}  // namespace platform::win32
