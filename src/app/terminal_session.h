#pragma once
// The terminal's life cycle in one object: the library's link (connected at start-up, connected
// again off the window thread whenever it is lost), and the configured folder's terminal (found,
// used, lost, watched, found again, each find a generation of its own so that nothing is read in
// another terminal's memory). It keeps a small status that the window turns into its captions
// and red lines; what the window does when a terminal comes or goes it is told through hooks.
//
// Window thread only, but for the reconnecting worker: after Open, every call of the library's
// link (CONNECT, the subscriptions and starts, the two state queries) is made by that worker,
// one at a time, so they never run beside each other; transactions go on from any thread.

#include <condition_variable>
#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <thread>

#include "platform/system.h"
#include "platform/window.h"
#include "reader/known_builds.h"
#include "reader/terminal_discovery.h"
#include "state/journal.h"
#include "state/shared_state.h"

namespace velkor {

class TQuik;
class Terminal;

// Posted to the main window by the reconnecting worker when it has finished a try.
inline constexpr std::uint32_t WM_SESSIONLINK = platform::kWmUser + 40;

struct SessionStatus {
  enum class Search {
    kNotRunning,       // no terminal at all
    kElsewhere,        // terminals run, none from the configured folder
    kVersionMismatch,  // the folder's terminal, of a build that cannot be read
    kLayoutRefused,    // the folder's terminal, but the layout file's layout does not fit it
    kReady,            // being read
  };
  Search search = Search::kNotRunning;
  // A terminal was read and went; it is being looked for again.
  bool lost = false;
  platform::FileVersion version;  // of the folder's executable, once found
  std::string layout_refusal;     // why the layout file's layout was refused
  // The library's link to the terminal and the terminal's to its server, as last said.
  bool library_link = false;
  bool server_link = false;
  // A CONNECT is under way off the window thread.
  bool reconnecting = false;
};

class TerminalSession {
 public:
  struct Hooks {
    // Why a found terminal may not be read by its layout; nothing when it may, and then `found`
    // may have been narrowed to the tables its check took.
    std::function<std::optional<std::string>(FoundTerminal&)> refusal;
    // Why a terminal of a build whose version text does not match is refused by a layout of
    // the file's, in the layout's own words; nothing for any other mismatch.
    std::function<std::optional<std::string>(const FoundTerminal&)> mismatch;
    // The terminal is read from now on (it is published already): look the instrument up.
    std::function<void(const FoundTerminal&)> found;
    // The terminal went (nothing is published any more).
    std::function<void()> lost;
    // A search found no terminal to read: show why.
    std::function<void()> searched;
    // The links' states changed: show them.
    std::function<void()> links;
  };

  // `quik`, `state`, `layouts` and `journal` outlive the session; `library_loaded` says whether
  // the library's functions are there at all (without them nothing is connected again).
  TerminalSession(platform::System& system, platform::Window& window, TQuik& quik,
                  SharedState& state, const BuildLayouts& layouts, Journal& journal,
                  bool library_loaded, Hooks hooks);
  // Waits for a CONNECT under way: the gateway goes after the session.
  ~TerminalSession();
  TerminalSession(const TerminalSession&) = delete;
  TerminalSession& operator=(const TerminalSession&) = delete;

  // At start-up, on the window thread: connects the library, subscribes to the orders and
  // trades of the class and reads both link states.
  void Open();
  // Looks for the terminal now; true when one is read afterwards.
  bool Find();
  // Every second: a terminal that ended or stopped answering is lost and looked for again; a
  // library that lost its link is connected again, off the window thread.
  void Watch();
  // A reading failed: whether the terminal is still there is checked at once, not at the next
  // watch, so that a terminal gone looks gone the moment it is noticed.
  void CheckNow();
  // The library's connection events (8 to 11).
  void OnLinkEvent(std::int32_t event);

  const SessionStatus& Status() const { return status_; }
  // A new generation, for the terminal being read when it is made anew with other tables.
  std::uint64_t NextGeneration() { return ++generations_; }

 private:
  struct LinkTry {
    std::uint64_t events_seen = 0;  // link events delivered when the try began
    bool connected = false;         // CONNECT was called and succeeded
    bool states_read = false;       // the two states below were read
    bool library_link = false;
    bool server_link = false;
    std::string message;
  };

  void Use(const FoundTerminal& found);
  void Lose();
  void ReadLinkStates();
  void Subscribe();
  // The worker's body and one try of it.
  void RunWorker();
  LinkTry TryLink(std::uint64_t events_seen);
  // On the window thread: what the worker's try found.
  void TakeLinkTry();

  platform::System& system_;
  platform::Window& window_;
  TQuik& quik_;
  SharedState& state_;
  const BuildLayouts& layouts_;
  Journal& journal_;
  const bool library_loaded_;
  Hooks hooks_;
  SessionStatus status_;
  std::uint64_t generations_ = 0;
  // Link events delivered to the window thread so far: a try that began before one of them
  // says nothing about the link now.
  std::uint64_t link_events_ = 0;

  std::mutex worker_mutex_;
  std::condition_variable worker_wake_;
  bool try_wanted_ = false;
  bool ending_ = false;
  std::optional<std::uint64_t> try_events_;  // the wanted try's
  std::optional<LinkTry> finished_try_;
  std::thread worker_;  // started at the first try
};

}  // namespace velkor
