#include "platform/win32/control_peers.h"
#include "platform/win32/wide_text.h"

namespace platform::win32 {
namespace {

// The axis runs this far in from the left; ticks reach from the edge to past the axis, and the
// labels start right of them.
constexpr int kAxis = 5;
constexpr int kTickEnd = 11;
constexpr int kLabelLeft = 14;

COLORREF RoleColor(PriceMark::Role role) {
  switch (role) {
    case PriceMark::Role::kOffer:
      return RGB(200, 0, 0);
    case PriceMark::Role::kBid:
      return RGB(0, 128, 0);
    case PriceMark::Role::kAverage:
      return RGB(0, 0, 0);
    case PriceMark::Role::kTake:
      return RGB(0, 0, 200);
    case PriceMark::Role::kStopLevel:
    case PriceMark::Role::kStop:
      return RGB(160, 80, 0);
    case PriceMark::Role::kOwnOrder:
      return RGB(96, 96, 96);
  }
  return RGB(0, 0, 0);
}

// A GDI object selected into a device context for as long as it lives.
class Selected {
 public:
  Selected(HDC dc, HGDIOBJ object) : dc_(dc), previous_(SelectObject(dc, object)) {}
  ~Selected() { SelectObject(dc_, previous_); }
  Selected(const Selected&) = delete;
  Selected& operator=(const Selected&) = delete;

 private:
  HDC dc_;
  HGDIOBJ previous_;
};

class Pen {
 public:
  Pen(int style, COLORREF color) : pen_(CreatePen(style, 1, color)) {}
  ~Pen() { DeleteObject(pen_); }
  Pen(const Pen&) = delete;
  Pen& operator=(const Pen&) = delete;
  HPEN Get() const { return pen_; }

 private:
  HPEN pen_;
};

void Line(HDC dc, int x1, int y, int x2) {
  MoveToEx(dc, x1, y, nullptr);
  LineTo(dc, x2, y);
}

}  // namespace

PriceStripPeer::PriceStripPeer(PeerHost& host, PriceStrip& model)
    : NativePeer(host, model), strip_(model) {
  const Rect& bounds = model.Bounds();
  Create(L"STATIC", SS_NOPREFIX, 0, host.Place(model, bounds.width, bounds.height), "");
  Subclass();
}

std::optional<LRESULT> PriceStripPeer::OwnMessage(UINT message, WPARAM, LPARAM) {
  if (message == WM_ERASEBKGND) return 1;  // the painting fills the background itself
  if (message != WM_PAINT) return std::nullopt;
  PAINTSTRUCT paint{};
  const HDC dc = BeginPaint(Handle(), &paint);
  RECT area{};
  GetClientRect(Handle(), &area);
  Paint(dc, area);
  EndPaint(Handle(), &paint);
  return 0;
}

void PriceStripPeer::Paint(HDC dc, const RECT& area) {
  FillRect(dc, &area, Host().BackgroundBehind(strip_));
  const auto& marks = strip_.Marks();
  if (marks.empty()) return;
  const Selected font(dc, Font());
  TEXTMETRICW metrics{};
  GetTextMetricsW(dc, &metrics);
  const int line = static_cast<int>(metrics.tmHeight);
  const std::vector<PriceStripRow> rows = PriceStripRows(marks, area.bottom, line);
  SetBkMode(dc, TRANSPARENT);
  {
    const Pen axis(PS_SOLID, GetSysColor(COLOR_GRAYTEXT));
    const Selected pen(dc, axis.Get());
    MoveToEx(dc, kAxis, 0, nullptr);
    LineTo(dc, kAxis, area.bottom);
  }
  for (std::size_t i = 0; i < marks.size(); ++i) {
    const COLORREF color = RoleColor(marks[i].role);
    // The stop's level is where the stop goes out, not an order: a dotted tick.
    const Pen tick(marks[i].role == PriceMark::Role::kStopLevel ? PS_DOT : PS_SOLID, color);
    const Selected pen(dc, tick.Get());
    Line(dc, 0, rows[i].tick, kTickEnd);
    // A label moved off its tick is joined to it.
    if (rows[i].label + line / 2 != rows[i].tick) {
      MoveToEx(dc, kTickEnd, rows[i].tick, nullptr);
      LineTo(dc, kLabelLeft - 1, rows[i].label + line / 2);
    }
    SetTextColor(dc, color);
    const std::wstring text = Widen(marks[i].label);
    TextOutW(dc, kLabelLeft, rows[i].label, text.c_str(), static_cast<int>(text.size()));
  }
}

}  // namespace platform::win32
