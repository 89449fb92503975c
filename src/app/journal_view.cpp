#include "app/journal_view.h"

#include "app/window_messages.h"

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

// Velkor's own words over the two lines: up to the first colon, and after it.
void SplitWords(const std::string& words, std::string (&lines)[2]) {
  if (const auto colon = words.find(": "); colon != std::string::npos) {
    lines[0] = OneLine(words.substr(0, colon + 1));
    lines[1] = OneLine(words.substr(colon + 2));
  } else {
    lines[0] = OneLine(words);
    lines[1].clear();
  }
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
    if (entries_.size() > c_.JournalList.Capacity()) entries_.pop_back();
    // While a standing message stands, only a press's own refusal takes the lines from it.
    if ((entry.kind == JournalKind::kRefused || entry.kind == JournalKind::kRisk) &&
        standing_[0].empty())
      ShowRefusal(entry);
    last_number_ = entry.number;
  }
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
    refusal_[0] = std::string(kRefusedLine) + OneLine(entry.words);
    refusal_[1] = OneLine(entry.detail);
  } else {
    SplitWords(entry.words, refusal_);
  }
  press_refusal_ = entry.kind == JournalKind::kRefused;
  Show(refusal_[0], refusal_[1]);
}

void JournalView::ShowPressRefusal(const std::string& words) {
  SplitWords(words, refusal_);
  press_refusal_ = true;
  Show(refusal_[0], refusal_[1]);
}

void JournalView::Show(std::string first, std::string second) {
  if (c_.MessageLine1.Caption() != first) c_.MessageLine1.SetCaption(first);
  if (c_.MessageLine2.Caption() != second) c_.MessageLine2.SetCaption(second);
}

void JournalView::SetStanding(const std::string& words) {
  std::string lines[2];
  if (!words.empty()) SplitWords(words, lines);
  const bool showing = !standing_[0].empty() && c_.MessageLine1.Caption() == standing_[0] &&
                       c_.MessageLine2.Caption() == standing_[1];
  if (lines[0] == standing_[0] && lines[1] == standing_[1] && (words.empty() || showing)) return;
  if (words.empty()) {
    if (showing) Show("", "");
    standing_[0].clear();
    standing_[1].clear();
    return;
  }
  standing_[0] = lines[0];
  standing_[1] = lines[1];
  ShowStanding();
}

void JournalView::ShowStanding() {
  // A press's refusal is read first; the standing message comes back with the next press. The
  // limits' other words give way to it.
  if (standing_[0].empty()) return;
  if (press_refusal_ && !refusal_[0].empty() && c_.MessageLine1.Caption() == refusal_[0] &&
      c_.MessageLine2.Caption() == refusal_[1])
    return;
  Show(standing_[0], standing_[1]);
}

bool JournalView::ShowsRefusal() const {
  const auto shows = [this](const std::string(&lines)[2]) {
    return !lines[0].empty() && c_.MessageLine1.Caption() == lines[0] &&
           c_.MessageLine2.Caption() == lines[1];
  };
  // The standing message holds the lines as a refusal does: nothing else is put over it.
  return shows(refusal_) || shows(standing_);
}

void JournalView::ClearRefusal() {
  if (!refusal_[0].empty()) {
    if (c_.MessageLine1.Caption() == refusal_[0] && c_.MessageLine2.Caption() == refusal_[1])
      Show("", "");
    refusal_[0].clear();
    refusal_[1].clear();
  }
  ShowStanding();
}

}  // namespace velkor
