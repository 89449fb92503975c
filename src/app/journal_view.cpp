/*
 * Copies new journal entries to the list on the window and keeps its own deque in step, so that a
 * list index finds the full entry. Pull drives it: each fresh entry goes to the top of both, and
 * refusals and risk events also go to the red lines. The text last put there is remembered, which
 * is how the view tells its own message from one written over it.
 */
#include "app/journal_view.h"

namespace velkor {
namespace {

// The cast matters where char is signed: bytes of UTF-8 Cyrillic would be negative, pass the test
// and be blanked.
std::string OneLine(std::string text) {
  for (char& c : text) {
    if (static_cast<unsigned char>(c) < 0x20 || c == 0x7F) c = ' ';
  }
  return text;
}

}  // namespace

JournalView::JournalView(TradeJournal& journal, MainControls& controls)
    : journal_(journal), c_(controls) {
  // The handler holds a pointer to this view, so the view must live as long as the list can raise
  // OnChange.
  c_.JournalList.OnChange = [this] { ShowDetail(); };
}

void JournalView::Pull() {
  const std::vector<JournalEntry> fresh = journal_.EntriesAfter(last_number_);
  if (fresh.empty()) return;
  for (const JournalEntry& entry : fresh) {
    c_.JournalList.AddFirst(ViewLine(entry));
    entries_.push_front(entry);
    // Trimming to the list's capacity keeps both the same length at the old end.
    if (entries_.size() > c_.JournalList.Capacity()) entries_.pop_back();
    if (entry.kind == JournalKind::kRefused || entry.kind == JournalKind::kRisk) ShowRefusal(entry);
    last_number_ = entry.number;
  }
  // New entries shift the indexes, and with no selection the newest is shown, so the box is
  // refreshed after the whole batch.
  ShowDetail();
}

void JournalView::ShowDetail() {
  const int selected = c_.JournalList.ItemIndex();
  const std::size_t index = selected < 0 ? 0 : static_cast<std::size_t>(selected);
  c_.JournalDetail.SetText(index < entries_.size() ? ViewDetail(entries_[index]) : "");
}

void JournalView::ShowRefusal(const JournalEntry& entry) {
  // A refusal of the terminal's goes over both lines: what was refused, and the terminal's
  // message. One of Velkor's own says what was not sent up to its colon, and why after it.
  if (!entry.detail.empty()) {
    refusal_[0] = "Отказ: " + OneLine(entry.words);
    // The split is at the first ": ", so "a: b: c" becomes "a:" and "b: c".
    refusal_[1] = OneLine(entry.detail);
  } else if (const auto colon = entry.words.find(": "); colon != std::string::npos) {
    refusal_[0] = OneLine(entry.words.substr(0, colon + 1));
    refusal_[1] = OneLine(entry.words.substr(colon + 2));
  } else {
    refusal_[0] = OneLine(entry.words);
    refusal_[1].clear();
  }
  c_.Label15.SetCaption(refusal_[0]);
  c_.Label16.SetCaption(refusal_[1]);
}

bool JournalView::ShowsRefusal() const {
  // Both captions must match, since other code may have written to either label.
  return !refusal_[0].empty() && c_.Label15.Caption() == refusal_[0] &&
         c_.Label16.Caption() == refusal_[1];
}

void JournalView::ClearRefusal() {
  if (refusal_[0].empty()) return;
  if (c_.Label15.Caption() == refusal_[0] && c_.Label16.Caption() == refusal_[1]) {
    c_.Label15.SetCaption("");
    c_.Label16.SetCaption("");
  }
  // Forgotten even when another text has replaced it, so ShowsRefusal is false from here on.
  refusal_[0].clear();
  refusal_[1].clear();
}

}  // namespace velkor
