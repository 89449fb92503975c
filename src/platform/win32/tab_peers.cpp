/*
 * Mirrors a tab control and its pages. The tab's constructor inserts the items, works out the
 * display area and registers it with the host as each page's client area, from which controls on
 * the pages get their place. A change of tab goes to the model first and is then read back from
 * it. Captions flow from the page's peer to the tab's peer, which holds the native items.
 */
#include <windows.h>

#include <commctrl.h>

#include <algorithm>

#include "platform/win32/control_peers.h"
#include "platform/win32/wide_text.h"

namespace platform::win32 {
namespace {

// The colour the tab control paints its display area in (it depends on the visual style): the
// controls on its pages are drawn on the same colour.
COLORREF PaintedColorAt(HWND tab, POINT at, COLORREF fallback) {
  RECT client{};
  GetClientRect(tab, &client);
  COLORREF color = CLR_INVALID;
  const HDC screen = GetDC(tab);
  if (!screen) return fallback;
  const HDC memory = CreateCompatibleDC(screen);
  // Made compatible with the screen: a new memory context holds a monochrome bitmap, and one made
  // to match it would lose the colour.
  const HBITMAP bitmap = CreateCompatibleBitmap(screen, client.right, client.bottom);
  if (memory && bitmap) {
    const HGDIOBJ old = SelectObject(memory, bitmap);
    // Gives a defined colour wherever the tab control paints nothing.
    FillRect(memory, &client, GetSysColorBrush(COLOR_BTNFACE));
    SendMessageW(tab, WM_PRINTCLIENT, reinterpret_cast<WPARAM>(memory),
                 PRF_CLIENT | PRF_ERASEBKGND);
    color = GetPixel(memory, at.x, at.y);
    // A bitmap cannot be deleted while it is selected into a context.
    SelectObject(memory, old);
  }
  if (bitmap) DeleteObject(bitmap);
  if (memory) DeleteDC(memory);
  ReleaseDC(tab, screen);
  return color == CLR_INVALID ? fallback : color;
}

}  // namespace

TabControlPeer::TabControlPeer(PeerHost& host, TabControl& model)
    : NativePeer(host, model), tab_(model) {
  const Rect& bounds = model.Bounds();
  const RECT place = host.Place(model, bounds.width, bounds.height);
  const HWND tab = Create(WC_TABCONTROLW, 0, 0, place, "");
  // Without a window no client area is registered and captions_ stays empty, so SetPageCaption
  // ignores every index.
  if (!tab) return;
  const auto& pages = model.Pages();
  for (std::size_t i = 0; i < pages.size(); ++i) {
    std::wstring caption = Widen(pages[i]->Caption());
    TCITEMW item{};
    item.mask = TCIF_TEXT;
    item.pszText = caption.data();
    SendMessageW(tab, TCM_INSERTITEMW, i, reinterpret_cast<LPARAM>(&item));
    captions_.push_back(pages[i]->Caption());
  }
  SendMessageW(tab, TCM_SETCURSEL, static_cast<WPARAM>(model.ActivePage()), 0);
  // The pages' client area is the tab control's display area, below the row of tabs.
  RECT display{0, 0, place.right - place.left, place.bottom - place.top};
  // Done after the items exist, since the row of tabs takes its height from them. For a 400 x 300
  // control at (10, 20), if tabs and borders leave {4, 24, 396, 296}, the colour is sampled at
  // (200, 160) and the pages get {14, 44, 406, 316}.
  SendMessageW(tab, TCM_ADJUSTRECT, FALSE, reinterpret_cast<LPARAM>(&display));
  body_color_ = PaintedColorAt(
      tab, POINT{(display.left + display.right) / 2, (display.top + display.bottom) / 2},
      body_color_);
  // Moved to the frame's coordinates only now, because the sampling above needs the tab's own.
  OffsetRect(&display, place.left, place.top);
  for (const TabSheet* page : pages)
    host.SetClientArea(*page, display);
}

void TabControlPeer::Push() {
  const int selected = static_cast<int>(SendMessageW(Handle(), TCM_GETCURSEL, 0, 0));
  if (selected != tab_.ActivePage()) {
    SendMessageW(Handle(), TCM_SETCURSEL, static_cast<WPARAM>(tab_.ActivePage()), 0);
  }
}

std::optional<LRESULT> TabControlPeer::Notify(const NMHDR& header) {
  // An empty result lets the frame pass the notification on to default handling.
  if (header.code != static_cast<UINT>(TCN_SELCHANGE) || Echo()) return std::nullopt;
  const int selected = static_cast<int>(SendMessageW(Handle(), TCM_GETCURSEL, 0, 0));
  Host().UserAction([&] { tab_.UserSelectPage(selected); });
  // The model may keep its page: the tab then goes back to it.
  Refresh();
  return 0;
}

void TabControlPeer::SetPageCaption(std::size_t index, const std::string& caption) {
  // The constructor has already stored the captions it inserted, so a page's first push normally
  // sends nothing.
  if (!Handle() || index >= captions_.size() || captions_[index] == caption) return;
  captions_[index] = caption;
  std::wstring wide = Widen(caption);
  TCITEMW item{};
  item.mask = TCIF_TEXT;
  // TCITEMW takes a non-const pointer, hence the local, writable string.
  item.pszText = wide.data();
  SendMessageW(Handle(), TCM_SETITEMW, index, reinterpret_cast<LPARAM>(&item));
}

void TabSheetPeer::Push() {
  Control* parent = Model().Parent();
  if (!parent || parent->Kind() != ControlKind::kTabControl) return;
  auto* tab_peer = static_cast<TabControlPeer*>(Host().PeerOf(*parent));
  // A page created before its tab control finds no peer yet; nothing is lost, as the tab's
  // constructor reads the captions from the model.
  if (!tab_peer) return;
  const auto& pages = static_cast<TabControl*>(parent)->Pages();
  const auto it = std::find(pages.begin(), pages.end(), &Model());
  if (it != pages.end()) {
    tab_peer->SetPageCaption(static_cast<std::size_t>(it - pages.begin()), Model().Caption());
  }
}

}  // namespace platform::win32
