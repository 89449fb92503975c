#pragma once
// The practice terminal without its sockets and window: the market, the tables in memory that
// follow it, the journal, and the state of its two links (to the trading library, to its
// server). One thread uses it.

#include <cstdint>
#include <string>

#include "practice/image/terminal_image.h"
#include "practice/market/market.h"
#include "practice/win32/image_sync.h"
#include "practice/win32/journal.h"
#include "practice/win32/terminal_view.h"

namespace velkor::practice {

class TerminalCore {
 public:
  // `layout_line` is the image's layout as a line of the layout file.
  TerminalCore(image::TerminalImage& image, const std::string& version_text,
               const std::wstring& folder, std::uint64_t seed, std::string layout_line = {});

  bool journal_ok() const { return journal_.ok(); }

  // A transaction text from the trading library: journalled first, then carried out, or refused
  // while the link it came by is closing or the terminal has no server. The reply comes first,
  // the order and trade events after it.
  market::Notifications Transact(const std::string& text, bool link_closing);
  // One step of the random walk; nothing while paused or without a server.
  market::Notifications Walk();
  // After a control command changed the market.
  void MarketChanged() { sync_.Update(); }

  market::Market& market() { return market_; }
  const std::string& layout_line() const { return layout_line_; }
  bool library_link_up() const { return library_link_up_; }
  bool server_up() const { return server_up_; }
  void set_library_link_up(bool up) { library_link_up_ = up; }
  void set_server_up(bool up) { server_up_ = up; }

  // The view without what only the server knows (port, clients).
  TerminalView View() const;

 private:
  market::Market market_;
  ImageSync sync_;
  Journal journal_;
  std::string version_text_;
  int layout_;
  std::string layout_line_;
  bool library_link_up_ = true;
  bool server_up_ = true;
};

}  // namespace velkor::practice
