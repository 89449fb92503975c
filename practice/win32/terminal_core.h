#pragma once
// The practice terminal without its sockets and window: the market, the tables in memory that
// follow it, the journal, and the state of its two links (to the trading library, to its
// server). One thread uses it.

#include <chrono>
#include <cstdint>
#include <string>

#include "practice/control/control_commands.h"
#include "practice/image/terminal_image.h"
#include "practice/market/market.h"
#include "practice/win32/image_sync.h"
#include "practice/win32/journal.h"
#include "practice/win32/terminal_view.h"

namespace velkor::practice {

class TerminalCore final : public ControlledTerminal {
 public:
  // `layout_line` is the image's layout as a line of the layout file. With `keep_day` the day
  // kept in the folder (its orders, trades, positions and prices) is taken back first.
  TerminalCore(image::TerminalImage& image, const std::string& version_text,
               const std::wstring& folder, std::uint64_t seed, std::string layout_line = {},
               bool keep_day = false);

  bool journal_ok() const { return journal_.ok(); }

  // A transaction text from the trading library: journalled first, then carried out, or refused
  // while the link it came by is closing, the terminal has no server or it was told to refuse
  // the next ones. The reply comes first, the order and trade events after it. The day it
  // changed is kept by KeepPendingDay.
  market::Notifications Transact(const std::string& text, bool link_closing);
  // One step of the random walk; nothing while paused or without a server. Kept likewise.
  market::Notifications Walk();
  // Writes the day that transactions and walk steps changed since it was last kept, if any. The
  // server calls it once their answers are out and nothing else is asked, so that a long day's
  // file never holds an answer back, and before it answers a control command, so that whatever
  // a control client sees is on disk.
  void KeepPendingDay();
  bool DayPending() const { return day_pending_; }
  // After a control command changed the market.
  void MarketChanged() override {
    sync_.Update();
    KeepDay();
  }
  // Writes the day to the folder when it changed since it was last written (or, with `always`,
  // in any case, as at exit, for the prices).
  void KeepDay(bool always = false);

  market::Market& market() override { return market_; }
  bool library_link_up() const { return library_link_up_; }
  bool server_up() const { return server_up_; }
  void set_library_link_up(bool up) override { library_link_up_ = up; }
  void set_server_up(bool up) override { server_up_ = up; }
  ControlStatus Status() const override;

  AnswerTiming& answer_timing() override { return answer_timing_; }
  const AnswerTiming& answer_timing() const { return answer_timing_; }
  void refuse_next(int transactions) override { refuse_next_ = transactions; }
  int refusing() const { return refuse_next_; }

  // The view without what only the server knows (port, clients).
  TerminalView View() const;

 private:
  market::Market market_;
  std::wstring folder_;
  std::string day_problem_;     // why the kept day was not taken back
  std::uint64_t kept_day_ = 0;  // the fingerprint of the day last written
  bool day_pending_ = false;    // changed by a transaction or a walk step since
  ImageSync sync_;
  Journal journal_;
  std::string version_text_;
  int layout_;
  std::string layout_line_;
  bool library_link_up_ = true;
  bool server_up_ = true;
  AnswerTiming answer_timing_;
  int refuse_next_ = 0;
};

}  // namespace velkor::practice
