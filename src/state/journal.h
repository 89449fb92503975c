#pragma once
// The trader's journal: what Velkor sent, what the terminal answered, what was refused and what
// the automatic exits did. The parts that act report to it; nothing decides from it. The journal
// stamps each event with the time it arrives and shows it on the window's journal tab and in the
// day's log file.

#include <string>
#include <string_view>

namespace velkor {

enum class JournalKind {
  kSent,     // a transaction handed to the terminal's library: words say what it does, detail
             // is the transaction text
  kReply,    // the terminal's reply to a transaction: words hold the code, detail its message
  kRefused,  // a transaction the terminal or the library refused, or that Velkor would not send
  kEngine,   // an action or a decision of the automatic exits
  kRisk,     // a limit that acted: a press cut, an exit side stopped, the kill switch, the lock
  kNotice,   // anything else the trader must know: the terminal found or lost, settings, ...
};

struct JournalEvent {
  JournalKind kind = JournalKind::kNotice;
  std::string words;   // in Russian, for the trader
  std::string detail;  // the transaction text or the terminal's message, as it stands
};

// One of the journal's fixed texts: the kind it is recorded as, and its words with a "…" for each
// thing the moment gives (a contract, a number, a price), filled in the order they stand.
struct JournalMessage {
  JournalKind kind = JournalKind::kNotice;
  std::string_view words;
  std::string_view when;  // what it means, in the trader's words
};

class Journal {
 public:
  virtual ~Journal() = default;
  // May be called from any thread; never waits for the window thread.
  virtual void Record(JournalEvent event) = 0;
};

// A journal that keeps nothing, for code that runs without one.
class NullJournal final : public Journal {
 public:
  void Record(JournalEvent) override {}
};

}  // namespace velkor
