#pragma once
// The practice terminal's loopback port: one thread that accepts the trading library's links and
// the control clients, reads their lines, carries them out on the terminal, and writes the
// answers and notifications back, never waiting on a slow reader. Between lines it moves the
// market's random walk on and publishes the view for the window.
//
// A connection whose first line is the library's greeting is a library link; any other first
// line is a control command, and so is every line after it.

#include <atomic>
#include <chrono>
#include <cstdint>
#include <deque>
#include <list>
#include <string>
#include <utility>

#include "practice/win32/loopback_socket.h"
#include "practice/win32/terminal_core.h"
#include "practice/win32/view_board.h"
#include "practice/win32/wire_protocol.h"
#include "practice/win32/wire_text.h"

namespace velkor::practice {

struct ServerOptions {
  int walk_ms = 500;  // how often the prices walk
};

class TerminalServer {
 public:
  TerminalServer(TerminalCore& core, std::wstring folder, ServerOptions options, ViewBoard& board);
  // Takes the port file away.
  ~TerminalServer();
  TerminalServer(const TerminalServer&) = delete;
  TerminalServer& operator=(const TerminalServer&) = delete;

  // Listens on a free loopback port and names it in the folder's port file.
  bool Listen(std::string& why);
  std::uint16_t port() const { return port_; }

  // Serves until `stop` is set or a control client asks the terminal to exit; then says goodbye
  // to every link and returns within about a second.
  void Run(const std::atomic<bool>& stop);
  bool exit_requested() const { return exit_requested_; }

 private:
  enum class Role { kUnknown, kLibrary, kControl };
  struct Client {
    LoopbackSocket socket;
    LineBuffer lines{kMaxWireLine};
    std::string out;
    Role role = Role::kUnknown;
    bool closing = false;             // a library link told goodbye, waiting for its own
    bool close_when_flushed = false;  // to be closed once its answers are out
    bool dead = false;
    std::chrono::steady_clock::time_point closing_since{};
    // A library link's answers held back or delayed, oldest first, each with when it was made.
    // They are lost with the link.
    std::deque<std::pair<std::chrono::steady_clock::time_point, std::string>> answers;
  };

  void Serve(const std::atomic<bool>& stop);
  void AcceptAll();
  void ReadFrom(Client& client);
  void WriteTo(Client& client);
  void HandleLine(Client& client, const std::string& line);
  void HandleLibraryLine(Client& client, const std::string& line);
  void HandleControlLine(Client& client, const std::string& line);
  void Broadcast(const market::Notifications& events);
  // An answer to a library link: a reply, an order or a trade report. It goes out now, or waits
  // as the terminal's answer timing says, behind the answers that wait already.
  void Answer(Client& client, const std::string& line);
  void PassAnswers(Client& client);
  void SayGoodbye(Client& client);
  void Send(Client& client, const std::string& line);
  void PublishView();

  TerminalCore& core_;
  const std::wstring folder_;
  const ServerOptions options_;
  ViewBoard& board_;
  LoopbackSocket listener_;
  std::uint16_t port_ = 0;
  std::list<Client> clients_;
  bool exit_requested_ = false;
  bool view_dirty_ = true;
};

}  // namespace velkor::practice
