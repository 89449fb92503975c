#pragma once
// The controls of a window as plain objects that hold their state and their events. The form's
// handlers talk only to these objects; a backend may attach a native peer that mirrors the state
// and feeds the user's actions back through the User* calls.

#include <cstdint>
#include <deque>
#include <functional>
#include <string>
#include <vector>

namespace platform {

struct Rect {
  int left = 0;
  int top = 0;
  int width = 0;
  int height = 0;
};

// A colour as Windows holds it: 0x00BBGGRR. A label coloured 200 is red 200, green 0, blue 0.
using Color = std::uint32_t;
inline constexpr Color kBlack = 0;
inline constexpr Color kRed200 = 200;

struct Font {
  std::string face = "MS Sans Serif";
  int points = 8;
  Color color = kBlack;
};

enum class ControlKind {
  kTabControl,
  kTabSheet,
  kGroupBox,
  kLabel,
  kEdit,
  kUpDown,
  kHotKey,
  kCheckBox,
  kRadioButton,
  kComboBox,
  kButton,
  kListBox,
  kPriceStrip,
};

// Told whenever code changes a control's state, so a native peer can mirror it.
class ControlPeer {
 public:
  virtual ~ControlPeer() = default;
  virtual void Refresh() = 0;
};

class Control {
 public:
  Control(ControlKind kind, std::string name, Control* parent, Rect bounds);
  virtual ~Control() = default;
  Control(const Control&) = delete;
  Control& operator=(const Control&) = delete;

  ControlKind Kind() const { return kind_; }
  const std::string& Name() const { return name_; }
  Control* Parent() const { return parent_; }
  const Rect& Bounds() const { return bounds_; }

  const Font& GetFont() const { return font_; }
  void SetFont(Font font);
  void SetFontColor(Color color);

  bool Enabled() const { return enabled_; }
  void SetEnabled(bool enabled);

  // The text shown by captioned controls (label, button, check box, group, tab page).
  const std::string& Caption() const { return caption_; }
  void SetCaption(std::string caption);

  // The controls created with this one as their parent, in creation order.
  const std::vector<Control*>& Children() const { return children_; }

  void AttachPeer(ControlPeer* peer) { peer_ = peer; }

 protected:
  void Changed();

 private:
  ControlKind kind_;
  std::vector<Control*> children_;
  std::string name_;
  Control* parent_;
  Rect bounds_;
  Font font_;
  bool enabled_ = true;
  std::string caption_;
  ControlPeer* peer_ = nullptr;
};

using Event = std::function<void()>;

class TabSheet;

class TabControl : public Control {
 public:
  TabControl(std::string name, Control* parent, Rect bounds);
  void AddPage(TabSheet& page) { pages_.push_back(&page); }
  const std::vector<TabSheet*>& Pages() const { return pages_; }
  int ActivePage() const { return active_; }
  void SetActivePage(int index);
  void UserSelectPage(int index) { SetActivePage(index); }

 private:
  std::vector<TabSheet*> pages_;
  int active_ = 0;
};

class TabSheet : public Control {
 public:
  TabSheet(std::string name, TabControl& parent, std::string caption);
};

class GroupBox : public Control {
 public:
  GroupBox(std::string name, Control* parent, Rect bounds, std::string caption);
};

class Label : public Control {
 public:
  // A label sizes itself to its text, so only its place is given.
  Label(std::string name, Control* parent, int left, int top, std::string caption);
  Label(std::string name, Control* parent, Rect bounds, std::string caption);
};

class Edit : public Control {
 public:
  Edit(std::string name, Control* parent, Rect bounds, std::string text);
  const std::string& Text() const { return text_; }
  // A different text raises OnChange; the same text raises nothing.
  void SetText(const std::string& text);
  // The user's typing. A box that takes its text on commit holds what is typed without raising
  // OnChange (it raises OnType instead, for each keystroke), and raises OnCommit when the user
  // presses Enter or leaves the box; any other box takes each keystroke as a change of its text.
  void UserType(const std::string& text);
  void UserCommit() {
    if (commit_on_leave && OnCommit) OnCommit();
  }
  Event OnChange;
  Event OnType;
  Event OnCommit;
  bool commit_on_leave = false;
  // Set before the window is shown: a box of several lines (CR LF between them) with a
  // scroll bar, and one the user cannot type into.
  bool multiline = false;
  bool read_only = false;
  // A caption above the box, as the labeled edit has it (empty: none).
  std::string label_caption;
  int label_points = 8;

 private:
  std::string text_;
};

class UpDown : public Control {
 public:
  UpDown(std::string name, Control* parent, Rect bounds, Edit& associate, int min, int max,
         int increment, int position);
  std::int16_t Position() const { return position_; }
  // A position set from code is written into the associate too, without OnClick. It is not
  // held to the range: the next arrow click is.
  void SetPosition(int position);
  // The position the user is typing into the associate: taken as it is, the associate's text
  // left alone (the user is still typing it), and without OnClick.
  void TakeTypedPosition(int position);
  int Min() const { return min_; }
  int Max() const { return max_; }
  void SetMin(int min);
  void SetMax(int max);
  int Increment() const { return increment_; }
  void SetIncrement(int increment);
  Edit& Associate() const { return associate_; }
  // An arrow click: moves by the increment within the range, writes the position into the
  // associate as a whole number, then raises OnClick.
  void ClickUp() { Click(+1); }
  void ClickDown() { Click(-1); }
  Event OnClick;

 private:
  void Click(int direction);
  void WriteAssociate();
  Edit& associate_;
  int min_;
  int max_;
  int increment_;
  std::int16_t position_;
};

// Holds a hot key code: the virtual-key code plus 0x2000 Shift, 0x4000 Ctrl, 0x8000 Alt.
class HotKey : public Control {
 public:
  HotKey(std::string name, Control* parent, Rect bounds, std::uint16_t code);
  std::uint16_t Code() const { return code_; }
  // A different code raises OnChange, whether code or the user sets it.
  void SetCode(std::uint16_t code);
  void UserSetCode(std::uint16_t code) { SetCode(code); }
  Event OnChange;

 private:
  std::uint16_t code_;
};

class CheckBox : public Control {
 public:
  CheckBox(std::string name, Control* parent, Rect bounds, std::string caption);
  bool Checked() const { return checked_; }
  // A new state raises OnClick, as a click does.
  void SetChecked(bool checked);
  void UserClick() { SetChecked(!checked_); }
  Event OnClick;

 private:
  bool checked_ = false;
};

class RadioButton : public Control {
 public:
  RadioButton(std::string name, Control* parent, Rect bounds, std::string caption);
  bool Checked() const { return checked_; }
  // Checking clears the other radio buttons of the same parent; a new state raises OnClick.
  void SetChecked(bool checked);
  void UserClick() {
    if (Enabled()) SetChecked(true);
  }
  Event OnClick;

 private:
  bool checked_ = false;
};

class ComboBox : public Control {
 public:
  ComboBox(std::string name, Control* parent, Rect bounds, std::vector<std::string> items);
  const std::vector<std::string>& Items() const { return items_; }
  int ItemIndex() const { return index_; }
  // From code: raises nothing. Out of range selects nothing.
  void SetItemIndex(int index);
  // The user's selection raises OnChange.
  void UserSelect(int index);
  Event OnChange;

 private:
  std::vector<std::string> items_;
  int index_ = -1;
};

class Button : public Control {
 public:
  Button(std::string name, Control* parent, Rect bounds, std::string caption);
  void UserClick() {
    if (Enabled() && OnClick) OnClick();
  }
  Event OnClick;
};

// Lines of text, the latest added on top, at most `capacity` of them (the oldest go when more
// come). A selected line stays selected while others are added above it.
class ListBox : public Control {
 public:
  ListBox(std::string name, Control* parent, Rect bounds, std::size_t capacity);
  // Newest first.
  const std::deque<std::string>& Items() const { return items_; }
  std::size_t Capacity() const { return capacity_; }
  // How many lines were ever added: a peer adds only what came since it last looked.
  std::uint64_t AddedCount() const { return added_; }
  void AddFirst(std::string item);
  // The selected line, -1 for none.
  int ItemIndex() const { return index_; }
  // The user's selection raises OnChange.
  void UserSelect(int index);
  Event OnChange;

 private:
  std::deque<std::string> items_;
  std::size_t capacity_;
  std::uint64_t added_ = 0;
  int index_ = -1;
};

// One price on a price strip: where it is, its label, and what it stands for (the backend draws
// each role in a colour of its own).
struct PriceMark {
  enum class Role : std::uint8_t { kOffer, kBid, kAverage, kTake, kStopLevel, kStop, kOwnOrder };
  std::int64_t price = 0;  // scaled, as the labels' prices are
  std::string label;       // "150110 тейк"
  Role role = Role::kAverage;
  bool operator==(const PriceMark&) const = default;
};

// A vertical price scale drawn by the window: each mark a tick at its price, the highest on top,
// and its label beside it. Labels too close to each other are moved apart (PriceStripRows).
class PriceStrip : public Control {
 public:
  PriceStrip(std::string name, Control* parent, Rect bounds);
  const std::vector<PriceMark>& Marks() const { return marks_; }
  // Marks other than the ones shown are drawn anew; the same ones change nothing.
  void SetMarks(std::vector<PriceMark> marks);

 private:
  std::vector<PriceMark> marks_;
};

// Where a mark is drawn on a strip `height` pixels tall whose labels are `line_height` tall:
// its tick's row, and the top of its label.
struct PriceStripRow {
  int tick = 0;
  int label = 0;
};
// The rows of `marks`, in their order: ticks spread linearly between the highest price (top) and
// the lowest (bottom), half a line in from either edge; labels centred on their ticks, then
// moved apart so that none overlaps another and the higher price's label stays above, kept
// within the strip while they fit in it.
std::vector<PriceStripRow> PriceStripRows(const std::vector<PriceMark>& marks, int height,
                                          int line_height);

// Not a visible control: the backend runs it on the window thread while it is enabled.
class Timer {
 public:
  explicit Timer(int interval_ms) : interval_ms_(interval_ms) {}
  bool Enabled() const { return enabled_; }
  void SetEnabled(bool enabled);
  int Interval() const { return interval_ms_; }
  void Fire() {
    if (enabled_ && OnTimer) OnTimer();
  }
  void AttachPeer(ControlPeer* peer) { peer_ = peer; }
  Event OnTimer;

 private:
  int interval_ms_;
  bool enabled_ = false;
  ControlPeer* peer_ = nullptr;
};

}  // namespace platform
