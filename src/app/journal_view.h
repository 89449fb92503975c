#pragma once
// The journal on the main window (window thread only): the journal tab, newest first, with the
// whole of the selected event (or of the newest) in the box below the list; and the first tab's
// two red message lines, which show the latest refusal, or the latest limit that acted, until
// the next press. A standing message (the kill switch that has not finished) holds them against
// the limits' other words while it stands; a press's refusal still shows until the next press.

#include <cstdint>
#include <deque>
#include <string>

#include "app/main_controls.h"
#include "journal/trade_journal.h"

namespace velkor {

// Posted to the main window when the journal has something new.
inline constexpr std::uint32_t WM_JOURNAL = platform::kWmUser + 20;

class JournalView {
 public:
  JournalView(TradeJournal& journal, MainControls& controls);
  JournalView(const JournalView&) = delete;
  JournalView& operator=(const JournalView&) = delete;

  // Shows what the journal recorded since the last call.
  void Pull();
  // A press has come: the red lines let go of the refusal they still show. Other texts there
  // (the terminal not found, ...) stay.
  void ClearRefusal();
  // The red lines still show the latest refusal: what else would go there waits for the next
  // press, so that the trader can read why a press sent nothing.
  bool ShowsRefusal() const;
  // The red lines show `words` (split at the first ": ") while it stands, and again after each
  // press; empty lets them go.
  void SetStanding(const std::string& words);
  // A press that sends nothing says why on the red lines until the next press, over a standing
  // message too.
  void ShowPressRefusal(const std::string& words);

 private:
  void ShowDetail();
  void ShowRefusal(const JournalEntry& entry);
  // The red lines show these two.
  void Show(std::string first, std::string second);
  void ShowStanding();

  TradeJournal& journal_;
  MainControls& c_;
  std::uint64_t last_number_ = 0;
  std::deque<JournalEntry> entries_;  // as the list shows them, newest first
  std::string refusal_[2];            // what the red lines show of the latest refusal
  bool press_refusal_ = false;        // the latest refusal is a press's own, not a limit's
  std::string standing_[2];           // the standing message; empty while none stands
};

}  // namespace velkor
