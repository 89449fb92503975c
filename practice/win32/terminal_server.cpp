#include "practice/win32/terminal_server.h"

#include <algorithm>
#include <variant>

#include "practice/control/control_commands.h"
#include "practice/market/market_day.h"
#include "practice/win32/port_file.h"

namespace velkor::practice {
namespace {

using Clock = std::chrono::steady_clock;

// select() takes at most FD_SETSIZE sockets, the listener among them.
constexpr std::size_t kMaxClients = FD_SETSIZE - 1;
// A client that lets this much pile up unread is not reading at all.
constexpr std::size_t kMaxPendingOut = 64u << 20;
// Bytes read from one client before the others get their turn.
constexpr std::size_t kReadBudget = 1u << 20;
constexpr auto kSliceWait = std::chrono::milliseconds(50);
constexpr auto kViewEvery = std::chrono::milliseconds(100);
// A changed day is written once nothing has been asked for this long (the file of a long day
// takes a while, and a program's answer to a notification, such as a stop after a cancel, comes
// within a few tens of ms), and after this long in any case.
constexpr auto kDayQuiet = std::chrono::milliseconds(100);
constexpr auto kDayAtLatest = std::chrono::seconds(1);
constexpr auto kGoodbyeWait = std::chrono::seconds(1);
constexpr auto kClosingWait = std::chrono::seconds(2);

// A Reply gives an empty line, which Broadcast skips: it can be encoded only with the sequence
// number of its transaction, which HandleLibraryLine has.
std::string EncodeEvent(const market::Notification& event) {
  if (const auto* order = std::get_if<market::OrderEvent>(&event)) return EncodeOrder(*order);
  if (const auto* trade = std::get_if<market::TradeEvent>(&event)) return EncodeTrade(*trade);
  return {};
}

}  // namespace

TerminalServer::TerminalServer(TerminalCore& core, std::wstring folder, ServerOptions options,
                               ViewBoard& board)
    : core_(core), folder_(std::move(folder)), options_(options), board_(board) {}

TerminalServer::~TerminalServer() {
  // The file is removed only while it still names this port; if another terminal has since written
  // its own port there, that file stays.
  if (port_ != 0 && ReadPortFile(folder_) == port_) RemovePortFile(folder_);
}

bool TerminalServer::Listen(std::string& why) {
  auto listener = LoopbackSocket::Listen(port_);
  if (!listener) {
    why = "cannot listen on a loopback port";
    return false;
  }
  listener_ = std::move(*listener);
  // Written once the socket listens, so whoever finds the port in the file can connect to it.
  if (!WritePortFile(folder_, port_)) {
    why = "cannot write the port file";
    return false;
  }
  return true;
}

void TerminalServer::Run(const std::atomic<bool>& stop) {
  Serve(stop);
  // Goodbye to every library link, then a short wait for the answers to go out.
  listener_ = LoopbackSocket{};
  for (Client& client : clients_) {
    if (client.role == Role::kLibrary && !client.closing) SayGoodbye(client);
    client.close_when_flushed = true;
  }
  // From here on only WriteTo runs: nothing more is read, and answers still held or delayed are
  // not passed on. A client that is dead or has nothing left to send does not prolong the wait.
  const auto deadline = Clock::now() + kGoodbyeWait;
  while (Clock::now() < deadline) {
    bool pending = false;
    for (Client& client : clients_) {
      WriteTo(client);
      pending = pending || (!client.dead && !client.out.empty());
    }
    if (!pending) break;
    Sleep(10);
  }
  clients_.clear();
  // Comes after the list is emptied, so the last view shows no library links.
  PublishView();
}

void TerminalServer::Serve(const std::atomic<bool>& stop) {
  auto next_walk = Clock::now() + std::chrono::milliseconds(options_.walk_ms);
  auto next_view = Clock::now();
  // The last time the day was kept (or had nothing to keep), and the last time anything came.
  auto day_kept = Clock::now();
  auto last_asked = Clock::now();
  while (!stop && !exit_requested_) {
    fd_set readable;
    fd_set writable;
    FD_ZERO(&readable);
    FD_ZERO(&writable);
    FD_SET(listener_.handle(), &readable);
    for (const Client& client : clients_) {
      FD_SET(client.socket.handle(), &readable);
      if (!client.out.empty()) FD_SET(client.socket.handle(), &writable);
    }
    auto wait = kSliceWait;
    if (options_.walk_ms > 0)
      wait = std::clamp(
          std::chrono::duration_cast<std::chrono::milliseconds>(next_walk - Clock::now()),
          std::chrono::milliseconds(0), wait);
    if (core_.DayPending()) wait = std::min(wait, kDayQuiet);
    timeval timeout{0, static_cast<long>(wait.count() * 1000)};
    if (select(0, &readable, &writable, nullptr, &timeout) > 0) last_asked = Clock::now();
    const auto now = Clock::now();
    if (!core_.DayPending() || now - last_asked >= kDayQuiet || now - day_kept >= kDayAtLatest) {
      core_.KeepPendingDay();
      day_kept = Clock::now();
    }

    if (FD_ISSET(listener_.handle(), &readable)) AcceptAll();
    for (Client& client : clients_) {
      if (FD_ISSET(client.socket.handle(), &readable)) ReadFrom(client);
      PassAnswers(client);
      WriteTo(client);
      if (client.closing && Clock::now() - client.closing_since > kClosingWait) client.dead = true;
      if (client.close_when_flushed && client.out.empty()) client.dead = true;
    }
    clients_.remove_if([this](const Client& client) {
      if (client.dead) view_dirty_ = true;
      return client.dead;
    });

    if (options_.walk_ms > 0 && Clock::now() >= next_walk) {
      next_walk = Clock::now() + std::chrono::milliseconds(options_.walk_ms);
      const market::Notifications events = core_.Walk();
      Broadcast(events);
      view_dirty_ = true;
    }
    if (view_dirty_ && Clock::now() >= next_view) {
      PublishView();
      next_view = Clock::now() + kViewEvery;
    }
  }
}

void TerminalServer::AcceptAll() {
  while (auto socket = listener_.Accept()) {
    if (clients_.size() >= kMaxClients) continue;  // closed at once
    Client& client = clients_.emplace_back();
    client.socket = std::move(*socket);
    view_dirty_ = true;
  }
}

void TerminalServer::ReadFrom(Client& client) {
  std::string chunk(64 * 1024, '\0');
  std::size_t total = 0;
  // Past the budget of 1 MiB, 16 full chunks, the rest stays in the socket, and select() reports
  // it readable again on the next pass.
  while (!client.dead && total < kReadBudget) {
    std::size_t received = 0;
    const auto receipt = client.socket.ReceiveNow(chunk.data(), chunk.size(), received);
    // Nothing more to read for now; the client lives on.
    if (receipt == LoopbackSocket::Receipt::kTimeout) break;
    if (receipt != LoopbackSocket::Receipt::kData) {
      // The peer has closed or failed. Lines completed by earlier chunks have been handled
      // already, but unsent output is dropped.
      client.dead = true;
      break;
    }
    total += received;
    client.lines.Append(chunk.data(), received);
    // Checked for each line, because handling one can overfill `out` and mark this client dead.
    while (!client.dead) {
      const auto line = client.lines.Next();
      if (!line) break;
      HandleLine(client, *line);
    }
    if (client.lines.Overflowed()) client.dead = true;
  }
}

void TerminalServer::WriteTo(Client& client) {
  if (client.dead || client.out.empty()) return;
  const auto sent = client.socket.SendNow(client.out);
  if (!sent) {
    client.dead = true;
    return;
  }
  // The socket may take only a part; the rest keeps its order for the next pass.
  client.out.erase(0, *sent);
}

void TerminalServer::Send(Client& client, const std::string& line) {
  client.out += line;
  client.out += '\n';
  if (client.out.size() > kMaxPendingOut) client.dead = true;
}

void TerminalServer::HandleLine(Client& client, const std::string& line) {
  // After a goodbye or a refused greeting, lines already in the buffer are not carried out.
  if (client.close_when_flushed) return;
  if (client.role == Role::kUnknown) {
    if (IsHelloLine(line)) {
      client.role = Role::kLibrary;
      if (!core_.library_link_up()) {
        Send(client, EncodeRefused({"связь с библиотекой отключена"}));
        client.close_when_flushed = true;
        return;
      }
      Send(client, EncodeWelcome({core_.server_up()}));
      view_dirty_ = true;
      return;
    }
    // No return here: the line that settles the role is itself a command and is handled below.
    client.role = Role::kControl;
  }
  if (client.role == Role::kLibrary) {
    HandleLibraryLine(client, line);
  } else {
    HandleControlLine(client, line);
  }
}

void TerminalServer::HandleLibraryLine(Client& client, const std::string& line) {
  const auto message = DecodeLibraryLine(line);
  if (!message) return;
  if (std::holds_alternative<Bye>(*message)) {
    client.close_when_flushed = true;
    return;
  }
  if (const auto* report = std::get_if<ReportRequest>(&*message)) {
    if (client.closing) return;
    const market::Market& market = core_.market();
    for (const market::Notification& event :
         report->orders ? market::InitialOrderReport(market) : market::InitialTradeReport(market))
      Answer(client, EncodeEvent(event));
    return;
  }
  const auto& transaction = std::get<Transaction>(*message);
  market::Notifications events = core_.Transact(transaction.text, client.closing);
  view_dirty_ = true;
  if (events.empty() || !std::holds_alternative<market::Reply>(events.front())) return;
  Answer(client, EncodeReply({transaction.seq, std::get<market::Reply>(events.front())}));
  events.erase(events.begin());
  Broadcast(events);
}

void TerminalServer::HandleControlLine(Client& client, const std::string& line) {
  core_.KeepPendingDay();
  const ControlOutcome outcome = RunControlCommand(core_, line);
  for (const std::string& answer : outcome.lines)
    Send(client, answer);
  Broadcast(outcome.events);
  view_dirty_ = true;
  switch (outcome.action) {
    case LinkAction::kDropLibrary:
      for (Client& other : clients_)
        if (other.role == Role::kLibrary && !other.closing && !other.close_when_flushed)
          SayGoodbye(other);
      break;
    case LinkAction::kDropServer:
    case LinkAction::kRestoreServer:
      for (Client& other : clients_)
        if (other.role == Role::kLibrary && !other.closing && !other.close_when_flushed)
          Send(other, EncodeServerState({core_.server_up()}));
      break;
    case LinkAction::kExit:
      exit_requested_ = true;
      break;
    case LinkAction::kRestoreLibrary:
    case LinkAction::kNone:
      break;
  }
}

void TerminalServer::SayGoodbye(Client& client) {
  // Goes past the `answers` queue, and PassAnswers skips closing links, so answers still waiting
  // there are never sent.
  Send(client, EncodeBye());
  client.closing = true;
  client.closing_since = Clock::now();
}

void TerminalServer::Broadcast(const market::Notifications& events) {
  for (const market::Notification& event : events) {
    const std::string line = EncodeEvent(event);
    if (line.empty()) continue;
    for (Client& client : clients_)
      if (client.role == Role::kLibrary && !client.closing && !client.close_when_flushed)
        Answer(client, line);
  }
}

void TerminalServer::Answer(Client& client, const std::string& line) {
  const AnswerTiming& timing = core_.answer_timing();
  // An empty queue is required too: if the delay drops to 0 while older answers wait, a new one
  // sent at once would overtake them.
  if (!timing.held && timing.delay.count() == 0 && client.answers.empty()) {
    Send(client, line);
    return;
  }
  client.answers.emplace_back(Clock::now(), line);
}

void TerminalServer::PassAnswers(Client& client) {
  const AnswerTiming& timing = core_.answer_timing();
  if (timing.held || client.closing || client.close_when_flushed) return;
  const auto now = Clock::now();
  // The delay is read now, not when the answer was made, so a change applies to answers already
  // waiting. One made at 1000 ms with a delay of 300 goes out in the first pass from 1300 on, and
  // the first that is not due holds back those behind it.
  while (!client.answers.empty() && client.answers.front().first + timing.delay <= now) {
    Send(client, client.answers.front().second);
    client.answers.pop_front();
  }
}

void TerminalServer::PublishView() {
  TerminalView view = core_.View();
  view.port = port_;
  view.library_clients =
      static_cast<int>(std::count_if(clients_.begin(), clients_.end(), [](const Client& c) {
        // Links that were refused or are on their way out are not counted, the same test Broadcast
        // uses.
        return c.role == Role::kLibrary && !c.closing && !c.close_when_flushed;
      }));
  board_.Publish(std::move(view));
  view_dirty_ = false;
}

}  // namespace velkor::practice
