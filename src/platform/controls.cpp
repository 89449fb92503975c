/*
 * Holds the state of the window's controls apart from the peer that shows them. A setter stores
 * the new value, has the peer refresh through Changed and then, where the control has one, calls
 * its event handler, which therefore sees the new state. Many setters return early on an equal
 * value, which keeps handlers that set each other's controls from going round forever. The User
 * functions and UpDown's Click are the entry points for what the user does. PriceStripRows stands
 * apart as a pure calculation of where price labels go.
 */
#include "platform/controls.h"

#include <algorithm>
#include <utility>

namespace platform {

// The parent stores a plain pointer to the child, so the child must stay at its address for as
// long as the parent's list is used.
Control::Control(ControlKind kind, std::string name, Control* parent, Rect bounds)
    : kind_(kind), name_(std::move(name)), parent_(parent), bounds_(bounds) {
  if (parent_) parent_->children_.push_back(this);
}

// Without a peer the state still changes; there is just nothing to refresh.
void Control::Changed() {
  if (peer_) peer_->Refresh();
}

void Control::SetFont(Font font) {
  font_ = std::move(font);
  Changed();
}

void Control::SetFontColor(Color color) {
  font_.color = color;
  Changed();
}

void Control::SetEnabled(bool enabled) {
  if (enabled_ == enabled) return;
  enabled_ = enabled;
  Changed();
}

void Control::SetCaption(std::string caption) {
  if (caption_ == caption) return;
  caption_ = std::move(caption);
  Changed();
}

TabControl::TabControl(std::string name, Control* parent, Rect bounds)
    : Control(ControlKind::kTabControl, std::move(name), parent, bounds) {}

// An index outside the pages is ignored and the active page stays.
void TabControl::SetActivePage(int index) {
  if (index < 0 || index >= static_cast<int>(pages_.size()) || index == active_) return;
  active_ = index;
  Changed();
}

TabSheet::TabSheet(std::string name, TabControl& parent, std::string caption)
    : Control(ControlKind::kTabSheet, std::move(name), &parent, Rect{}) {
  SetCaption(std::move(caption));
  parent.AddPage(*this);
}

GroupBox::GroupBox(std::string name, Control* parent, Rect bounds, std::string caption)
    : Control(ControlKind::kGroupBox, std::move(name), parent, bounds) {
  SetCaption(std::move(caption));
}

Label::Label(std::string name, Control* parent, int left, int top, std::string caption)
    : Label(std::move(name), parent, Rect{left, top, 0, 0}, std::move(caption)) {}

Label::Label(std::string name, Control* parent, Rect bounds, std::string caption)
    : Control(ControlKind::kLabel, std::move(name), parent, bounds) {
  SetCaption(std::move(caption));
}

Edit::Edit(std::string name, Control* parent, Rect bounds, std::string text)
    : Control(ControlKind::kEdit, std::move(name), parent, bounds), text_(std::move(text)) {}

void Edit::SetText(const std::string& text) {
  if (text == text_) return;
  text_ = text;
  Changed();
  if (OnChange) OnChange();
}

// With `commit_on_leave` the text is stored but OnChange is not called; OnType alone tells of the
// keystroke. Otherwise typing acts exactly like SetText.
void Edit::UserType(const std::string& text) {
  if (!commit_on_leave) {
    SetText(text);
    return;
  }
  text_ = text;  // held until the user commits it; the peer already shows it
  if (OnType) OnType();
}

UpDown::UpDown(std::string name, Control* parent, Rect bounds, Edit& associate, int min, int max,
               int increment, int position)
    : Control(ControlKind::kUpDown, std::move(name), parent, bounds),
      associate_(associate),
      min_(min),
      max_(max),
      increment_(increment),
      position_(static_cast<std::int16_t>(position)) {}

void UpDown::SetPosition(int position) {
  // Code may set a position outside the range (a stored setting read before its contract's
  // limits are known); the next arrow click brings it back within.
  position_ = static_cast<std::int16_t>(position);
  Changed();
  WriteAssociate();
}

// Takes over a number the user typed without writing it back, so the edit's text is not replaced
// while it is being typed.
void UpDown::TakeTypedPosition(int position) {
  position_ = static_cast<std::int16_t>(position);
  Changed();
}

void UpDown::SetMin(int min) {
  min_ = min;
  Changed();
}

void UpDown::SetMax(int max) {
  max_ = max;
  Changed();
}

void UpDown::SetIncrement(int increment) {
  increment_ = increment;
  Changed();
}

// The sum is made in long and clamped before it is cut to 16 bits. At position 95 with increment
// 10 and maximum 100, a click up gives 100. The minimum must not exceed the maximum, as std::clamp
// requires. OnClick comes after the edit has its new text, and also when the position was already
// at its limit.
void UpDown::Click(int direction) {
  if (!Enabled()) return;
  const long next = static_cast<long>(position_) + static_cast<long>(direction) * increment_;
  position_ = static_cast<std::int16_t>(std::clamp<long>(next, min_, max_));
  Changed();
  WriteAssociate();
  if (OnClick) OnClick();
}

// Goes through SetText, so the edit's own OnChange runs when the number's text differs.
void UpDown::WriteAssociate() {
  associate_.SetText(std::to_string(position_));
}

HotKey::HotKey(std::string name, Control* parent, Rect bounds, std::uint16_t code)
    : Control(ControlKind::kHotKey, std::move(name), parent, bounds), code_(code) {}

void HotKey::SetCode(std::uint16_t code) {
  if (code == code_) return;
  code_ = code;
  Changed();
  if (OnChange) OnChange();
}

CheckBox::CheckBox(std::string name, Control* parent, Rect bounds, std::string caption)
    : Control(ControlKind::kCheckBox, std::move(name), parent, bounds) {
  SetCaption(std::move(caption));
}

// OnClick runs for a change made by code as well as for one made by the user.
void CheckBox::SetChecked(bool checked) {
  if (checked == checked_) return;
  checked_ = checked;
  Changed();
  if (OnClick) OnClick();
}

RadioButton::RadioButton(std::string name, Control* parent, Rect bounds, std::string caption)
    : Control(ControlKind::kRadioButton, std::move(name), parent, bounds) {
  SetCaption(std::move(caption));
}

void RadioButton::SetChecked(bool checked) {
  if (checked == checked_) return;
  checked_ = checked;
  // The direct children of one parent form the group. The others are cleared through their fields,
  // not by SetChecked, so their OnClick stays silent and one choice raises one event. Clearing a
  // button leaves the group with none chosen.
  if (checked && Parent()) {
    for (Control* sibling : Parent()->Children()) {
      if (sibling != this && sibling->Kind() == ControlKind::kRadioButton) {
        auto& other = static_cast<RadioButton&>(*sibling);
        if (other.checked_) {
          other.checked_ = false;
          other.Changed();
        }
      }
    }
  }
  Changed();
  if (OnClick) OnClick();
}

ComboBox::ComboBox(std::string name, Control* parent, Rect bounds, std::vector<std::string> items)
    : Control(ControlKind::kComboBox, std::move(name), parent, bounds), items_(std::move(items)) {}

// An index outside the items means no selection and is stored as -1. OnChange is left to
// UserSelect, which calls it even when the same item is picked again.
void ComboBox::SetItemIndex(int index) {
  const int next = (index >= 0 && index < static_cast<int>(items_.size())) ? index : -1;
  if (next == index_) return;
  index_ = next;
  Changed();
}

void ComboBox::UserSelect(int index) {
  SetItemIndex(index);
  if (OnChange) OnChange();
}

Button::Button(std::string name, Control* parent, Rect bounds, std::string caption)
    : Control(ControlKind::kButton, std::move(name), parent, bounds) {
  SetCaption(std::move(caption));
}

PriceStrip::PriceStrip(std::string name, Control* parent, Rect bounds)
    : Control(ControlKind::kPriceStrip, std::move(name), parent, bounds) {}

void PriceStrip::SetMarks(std::vector<PriceMark> marks) {
  if (marks == marks_) return;
  marks_ = std::move(marks);
  Changed();
}

// Works in two passes: ticks are placed in proportion to price, with the highest on top, then
// labels are moved apart so they do not cover each other. The rows come back in the order of the
// marks, not sorted.
std::vector<PriceStripRow> PriceStripRows(const std::vector<PriceMark>& marks, int height,
                                          int line_height) {
  std::vector<PriceStripRow> rows(marks.size());
  if (marks.empty()) return rows;
  const auto [low, high] =
      std::minmax_element(marks.begin(), marks.end(),
                          [](const PriceMark& a, const PriceMark& b) { return a.price < b.price; });
  // Half a line is kept free at both ends, so a label centred on the highest or lowest tick still
  // fits.
  const int half = line_height / 2;
  const std::int64_t span = high->price - low->price;
  const int usable = std::max(height - 2 * half, 0);
  for (std::size_t i = 0; i < marks.size(); ++i) {
    // With height 100 and lines of 20, half is 10 and 80 is usable: prices 140, 105 and 100 get
    // ticks 10, 80 and 90. Equal prices have no span to divide by and go to the middle.
    rows[i].tick = span == 0
                       ? height / 2
                       : half + static_cast<int>((high->price - marks[i].price) * usable / span);
  }
  // Top to bottom: by tick, and among equal prices in the marks' own order.
  std::vector<std::size_t> order(marks.size());
  for (std::size_t i = 0; i < order.size(); ++i)
    order[i] = i;
  std::stable_sort(order.begin(), order.end(),
                   [&](std::size_t a, std::size_t b) { return rows[a].tick < rows[b].tick; });
  const int count = static_cast<int>(order.size());
  for (int k = 0; k < count; ++k) {
    // For ticks 10, 80 and 90 the labels start at 0, 70 and 80. The second is raised to 100 - 2 *
    // 20 = 60 to leave room for the third, giving 0, 60 and 80.
    int top = rows[order[k]].tick - half;
    // Not below where the labels under it still fit, not above the edge or the label before.
    top = std::min(top, height - (count - k) * line_height);
    top = std::max(top, 0);
    // Applied last, so it wins over the fit: three lines of 20 in a height of 50 land at 0, 20 and
    // 40, running past the bottom instead of overlapping.
    if (k > 0) top = std::max(top, rows[order[k - 1]].label + line_height);
    rows[order[k]].label = top;
  }
  return rows;
}

// A capacity of at least 1 means the item just added is never the one dropped.
ListBox::ListBox(std::string name, Control* parent, Rect bounds, std::size_t capacity)
    : Control(ControlKind::kListBox, std::move(name), parent, bounds),
      capacity_(std::max<std::size_t>(capacity, 1)) {}

void ListBox::AddFirst(std::string item) {
  items_.push_front(std::move(item));
  ++added_;
  // Items move down by one, so the index moves with the selected item. If that item is the one
  // dropped, as when index 2 becomes 3 in a list of 3, the selection is cleared without calling
  // OnChange.
  if (index_ >= 0) ++index_;
  if (items_.size() > capacity_) {
    items_.pop_back();
    if (index_ >= static_cast<int>(items_.size())) index_ = -1;
  }
  Changed();
}

void ListBox::UserSelect(int index) {
  index_ = (index >= 0 && index < static_cast<int>(items_.size())) ? index : -1;
  Changed();
  if (OnChange) OnChange();
}

void Timer::SetEnabled(bool enabled) {
  if (enabled == enabled_) return;
  enabled_ = enabled;
  if (peer_) peer_->Refresh();
}

}  // namespace platform
