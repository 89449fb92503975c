#include "practice/win32/library_session.h"

#include <algorithm>
#include <chrono>
#include <optional>

#include "practice/win32/port_file.h"
#include "practice/win32/text_codes.h"

namespace velkor::practice {
namespace {

constexpr int kConnectTimeoutMs = 500;
constexpr int kHandshakeTimeoutMs = 1500;
constexpr int kSendTimeoutMs = 2000;
constexpr int kByeTimeoutMs = 300;
constexpr int kReadSliceMs = 50;
// While the link is up the session's thread waits this long for the terminal's next line: a stop
// or a failed send shuts the socket down, which ends the wait at once, so it need not look often.
constexpr int kListenSliceMs = 1000;
constexpr int kDrainMs = 2000;
constexpr std::size_t kReadChunk = 64 * 1024;

bool Matches(const std::vector<Subscription>& subscriptions, const std::string& class_code,
             const std::string& sec_code) {
  // One fitting subscription is enough, and an empty list fits nothing. Class A with codes X and Y
  // lets through A/X but not A/Z or B/X.
  return std::any_of(subscriptions.begin(), subscriptions.end(), [&](const Subscription& s) {
    if (!s.class_code.empty() && s.class_code != class_code) return false;
    return s.sec_codes.empty() ||
           std::find(s.sec_codes.begin(), s.sec_codes.end(), sec_code) != s.sec_codes.end();
  });
}

// The TRANS_ID of a text, for a reply the library has to make itself; 0 when it has none.
std::uint32_t TransIdOf(const std::string& text) {
  // The first match counts only at the start of the text or after ';' or a blank, so "XTRANS_ID=5"
  // gives 0. In "ACTION=NEW_ORDER; TRANS_ID=42;" the key is at 18, the digits run from 27 up to
  // 29, and "42" is parsed.
  const std::size_t key = text.find("TRANS_ID=");
  if (key == std::string::npos || (key > 0 && text[key - 1] != ';' && text[key - 1] != ' '))
    return 0;
  std::size_t end = key + 9;
  while (end < text.size() && text[end] >= '0' && text[end] <= '9')
    ++end;
  return ParseUint32(std::string_view(text).substr(key + 9, end - key - 9)).value_or(0);
}

int MillisecondsLeft(std::chrono::steady_clock::time_point deadline) {
  const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(
      deadline - std::chrono::steady_clock::now());
  // A deadline already past gives 0, since a negative wait must not reach the socket calls.
  return static_cast<int>(std::max<long long>(0, left.count()));
}

}  // namespace

// Entries are only added; a duplicate does no harm because Wanted asks whether at least one fits.
void LibraryCallbacks::Subscribe(bool orders_side, Subscription subscription) {
  const std::lock_guard lock(mutex_);
  (orders_side ? order_subscriptions_ : trade_subscriptions_).push_back(std::move(subscription));
}

bool LibraryCallbacks::Wanted(bool orders_side, const std::string& class_code,
                              const std::string& sec_code) {
  const std::lock_guard lock(mutex_);
  return Matches(orders_side ? order_subscriptions_ : trade_subscriptions_, class_code, sec_code);
}

// The event is manual-reset: once set it stays set, so every later Stopping check and the last
// wait in Run see the same request.
LibrarySession::LibrarySession(std::wstring folder, std::shared_ptr<LibraryCallbacks> callbacks)
    : folder_(std::move(folder)),
      callbacks_(std::move(callbacks)),
      stop_event_(CreateEventW(nullptr, TRUE, FALSE, nullptr)) {}

// Closing the handle does not end the thread. The thread holds a reference of its own, so this may
// run on the reading thread itself as it finishes.
LibrarySession::~LibrarySession() {
  if (thread_ != nullptr) CloseHandle(thread_);
  if (stop_event_ != nullptr) CloseHandle(stop_event_);
}

std::shared_ptr<LibrarySession> LibrarySession::Open(std::wstring folder,
                                                     std::shared_ptr<LibraryCallbacks> callbacks,
                                                     std::string& why) {
  // The constructor is private, out of reach of make_shared. The object must be owned by a
  // shared_ptr before Start calls shared_from_this.
  std::shared_ptr<LibrarySession> session(
      new LibrarySession(std::move(folder), std::move(callbacks)));
  if (session->stop_event_ == nullptr) {
    why = "Не удалось создать событие";
    return nullptr;
  }
  if (!session->Handshake(why)) return nullptr;
  return session;
}

bool LibrarySession::Handshake(std::string& why) {
  const auto port = ReadPortFile(folder_);
  if (!port) {
    why = "В папке не запущен терминал: нет файла practice.port";
    return false;
  }
  // The socket and the line buffer stay local until the welcome arrives, so a failed handshake
  // leaves the members as they were.
  auto socket = LoopbackSocket::Connect(*port, kConnectTimeoutMs);
  if (!socket) {
    why = "Терминал не отвечает";
    return false;
  }
  if (!socket->SendAll(HelloLine() + "\n", kConnectTimeoutMs)) {
    why = "Терминал не принял приветствие";
    return false;
  }
  LineBuffer lines(kMaxWireLine);
  const auto deadline =
      std::chrono::steady_clock::now() + std::chrono::milliseconds(kHandshakeTimeoutMs);
  std::string chunk(kReadChunk, '\0');
  while (true) {
    if (const auto line = lines.Next()) {
      const auto message = DecodeTerminalLine(*line);
      if (message && std::holds_alternative<Welcome>(*message)) {
        const std::lock_guard lock(send_mutex_);
        socket_ = std::move(*socket);
        // Bytes behind the welcome may have come in the same chunk, so the buffer moves along with
        // the socket.
        lines_ = std::move(lines);
        server_up_ = std::get<Welcome>(*message).server_connected;
        link_up_ = true;
        return true;
      }
      if (message && std::holds_alternative<Refused>(*message)) {
        why = "Терминал отказал в подключении: " + std::get<Refused>(*message).reason;
      } else {
        why = "Терминал ответил не по протоколу";
      }
      return false;
    }
    const int left = MillisecondsLeft(deadline);
    std::size_t received = 0;
    const auto receipt = socket->Receive(chunk.data(), chunk.size(), left, received);
    if (receipt == LoopbackSocket::Receipt::kData) {
      lines.Append(chunk.data(), received);
      continue;
    }
    // A timeout with time on the clock goes round once more: after a full wait of 1500 ms the next
    // pass has 0 left, takes a last look without waiting and then gives up.
    if (receipt == LoopbackSocket::Receipt::kTimeout && left > 0) continue;
    why = receipt == LoopbackSocket::Receipt::kTimeout ? "Терминал не ответил вовремя"
                                                       : "Терминал закрыл соединение";
    return false;
  }
}

bool LibrarySession::Start() {
  // The thread gets a shared pointer of its own on the heap, so the session outlives a Stop that
  // timed out and a caller that let go of it. If no thread is made, the unique_ptr frees it.
  auto self = std::make_unique<std::shared_ptr<LibrarySession>>(shared_from_this());
  thread_ = CreateThread(nullptr, 0, &LibrarySession::ThreadMain, self.get(), 0, nullptr);
  if (thread_ == nullptr) return false;
  self.release();  // the thread owns it now
  return true;
}

DWORD WINAPI LibrarySession::ThreadMain(void* self) {
  // Takes back the pointer Start released; the thread's reference is dropped when Run has
  // returned.
  const std::unique_ptr<std::shared_ptr<LibrarySession>> session(
      static_cast<std::shared_ptr<LibrarySession>*>(self));
  (*session)->Run();
  return 0;
}

bool LibrarySession::Stop(int timeout_ms) {
  // Set before the socket is shut down, so the reading thread takes the closed socket for a stop
  // and does not run EndLink with its failure replies. Waiting for send_mutex_ behind a send in
  // progress comes on top of timeout_ms.
  SetEvent(stop_event_);
  {
    const std::lock_guard lock(send_mutex_);
    // The exchange lets the goodbye go out at most once from here: a second Stop, or one after the
    // link broke, finds false and sends nothing.
    if (link_up_.exchange(false)) socket_.SendAll(EncodeBye() + "\n", kByeTimeoutMs);
    socket_.Shutdown();
  }
  if (thread_ == nullptr) return true;
  return WaitForSingleObject(thread_, static_cast<DWORD>(timeout_ms)) == WAIT_OBJECT_0;
}

std::int32_t LibrarySession::Send(const std::string& utf8_text, std::string& why) {
  // Held through the whole write, so lines of different threads do not mix and numbers go out in
  // rising order, from 1.
  const std::lock_guard lock(send_mutex_);
  if (!link_up_) {
    why = "Нет связи с терминалом";
    return kTrans2QuikDllDisconnected;
  }
  const std::uint64_t seq = ++next_seq_;
  {
    // Before the text goes out: the reply can come back at once.
    const std::lock_guard waiting(waiting_mutex_);
    waiting_.push_back({seq, TransIdOf(utf8_text)});
  }
  if (socket_.SendAll(EncodeTransaction({seq, utf8_text}) + "\n", kSendTimeoutMs)) return 0;
  {
    // The caller learns of the failure from the return value, so the entry must go before EndLink,
    // which needs send_mutex_ first, can answer it a second time.
    const std::lock_guard waiting(waiting_mutex_);
    waiting_.erase(std::remove_if(waiting_.begin(), waiting_.end(),
                                  [seq](const Waiting& w) { return w.seq == seq; }),
                   waiting_.end());
  }
  // Part of the line may have gone out: the stream is of no further use.
  link_up_ = false;
  socket_.Shutdown();
  why = "Не удалось передать транзакцию терминалу";
  return 1;
}

void LibrarySession::RequestReport(bool orders) {
  const std::lock_guard lock(send_mutex_);
  bool& asked = orders ? orders_reported_ : trades_reported_;
  if (!link_up_ || asked) return;
  asked = true;
  if (!socket_.SendAll(EncodeReportRequest({orders}) + "\n", kSendTimeoutMs)) {
    link_up_ = false;
    socket_.Shutdown();
  }
}

void LibrarySession::Run() {
  // The link is already up here, so this first report tells the program of the new connection.
  ReportState();
  // A link that broke stays broken: like the terminal's own library, this one does not connect
  // again by itself; the program calls CONNECT, which starts a new session.
  while (!Stopping() && link_up_) {
    // A read that failed because of Stop is no broken link and is not reported as one.
    if (!ReadSlice() && !Stopping()) EndLink();
  }
  // The thread stays parked, still holding its reference, until Stop sets the event.
  WaitForSingleObject(stop_event_, INFINITE);
}

bool LibrarySession::ReadSlice() {
  std::string chunk(kReadChunk, '\0');
  std::size_t received = 0;
  switch (socket_.Receive(chunk.data(), chunk.size(), kListenSliceMs, received)) {
    case LoopbackSocket::Receipt::kTimeout:
      return true;
    case LoopbackSocket::Receipt::kData:
      break;
    default:
      return false;
  }
  lines_.Append(chunk.data(), received);
  while (const auto line = lines_.Next()) {
    if (Stopping()) return true;
    const auto message = DecodeTerminalLine(*line);
    if (!message) continue;  // not ours to read; the replies we wait for have their own lines
    if (std::holds_alternative<Bye>(*message)) {
      AnswerBye();
      return false;
    }
    Handle(*message);
  }
  return !lines_.Overflowed();
}

void LibrarySession::Handle(const TerminalMessage& message) {
  if (const auto* r = std::get_if<SeqReply>(&message)) {
    {
      const std::lock_guard lock(waiting_mutex_);
      waiting_.erase(std::remove_if(waiting_.begin(), waiting_.end(),
                                    [&](const Waiting& w) { return w.seq == r->seq; }),
                     waiting_.end());
    }
    if (const auto callback = callbacks_->reply.load()) {
      const market::Reply& reply = r->reply;
      const std::string text = Utf8ToAnsi(reply.message);
      callback(reply.result, reply.ext_error, reply.reply_code, reply.trans_id, reply.order_num,
               text.c_str());
    }
  } else if (const auto* o = std::get_if<market::OrderEvent>(&message)) {
    // The end of the first report names no order: it goes to every subscriber.
    const auto callback = callbacks_->orders.load();
    if (callback && (o->mode == market::kModeInitialEnd ||
                     callbacks_->Wanted(true, o->class_code, o->sec_code))) {
      const std::string class_code = Utf8ToAnsi(o->class_code);
      const std::string sec_code = Utf8ToAnsi(o->sec_code);
      callback(o->mode, o->trans_id, o->number, class_code.c_str(), sec_code.c_str(), o->price,
               o->balance, o->value, o->is_sell, o->status, o->descriptor);
    }
  } else if (const auto* t = std::get_if<market::TradeEvent>(&message)) {
    const auto callback = callbacks_->trades.load();
    if (callback && (t->mode == market::kModeInitialEnd ||
                     callbacks_->Wanted(false, t->class_code, t->sec_code))) {
      const std::string class_code = Utf8ToAnsi(t->class_code);
      const std::string sec_code = Utf8ToAnsi(t->sec_code);
      callback(t->mode, t->number, t->order_number, class_code.c_str(), sec_code.c_str(), t->price,
               t->qty, t->value, t->is_sell, t->descriptor);
    }
  } else if (const auto* s = std::get_if<ServerState>(&message)) {
    server_up_ = s->connected;
    ReportState();
  }
}

void LibrarySession::AnswerBye() {
  {
    // No transaction goes out after our goodbye, so the terminal answers every one before it.
    const std::lock_guard lock(send_mutex_);
    link_up_ = false;
    socket_.SendAll(EncodeBye() + "\n", kByeTimeoutMs);
  }
  // The program hears of the lost link first, then gets the replies still arriving. The drain ends
  // on a stop request, a closed socket or after kDrainMs; what is still unanswered is left to
  // EndLink.
  ReportState();
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(kDrainMs);
  std::string chunk(kReadChunk, '\0');
  while (!Stopping() && MillisecondsLeft(deadline) > 0) {
    std::size_t received = 0;
    const auto receipt = socket_.Receive(chunk.data(), chunk.size(), kReadSliceMs, received);
    if (receipt == LoopbackSocket::Receipt::kTimeout) continue;
    if (receipt != LoopbackSocket::Receipt::kData) break;
    lines_.Append(chunk.data(), received);
    while (const auto line = lines_.Next()) {
      const auto message = DecodeTerminalLine(*line);
      if (message && !std::holds_alternative<Bye>(*message)) Handle(*message);
    }
  }
}

void LibrarySession::EndLink() {
  {
    // Senders use socket_ under the same lock, so none is in the middle of a write when it is
    // replaced.
    const std::lock_guard lock(send_mutex_);
    link_up_ = false;
    socket_ = LoopbackSocket{};
    lines_ = LineBuffer(kMaxWireLine);
  }
  std::deque<Waiting> unanswered;
  {
    const std::lock_guard lock(waiting_mutex_);
    // Swapped out so that the callbacks below run without the lock.
    unanswered.swap(waiting_);
  }
  // The terminal went before it answered these: each still gets its reply, a failure.
  const auto callback = callbacks_->reply.load();
  const std::string text = Utf8ToAnsi("Связь с терминалом прервалась до ответа на транзакцию");
  for (const Waiting& w : unanswered) {
    if (Stopping()) return;
    if (callback) callback(kTrans2QuikDllDisconnected, 0, 0, w.trans_id, 0, text.c_str());
  }
  // After AnswerBye the states are already reported, so this makes no second callback.
  ReportState();
}

void LibrarySession::ReportState() {
  const bool link = link_up_.load();
  const std::int32_t dll = link ? kTrans2QuikDllConnected : kTrans2QuikDllDisconnected;
  const std::int32_t quik =
      link && server_up_.load() ? kTrans2QuikQuikConnected : kTrans2QuikQuikDisconnected;
  const auto callback = callbacks_->status.load();
  const auto report = [&](std::int32_t& reported, std::int32_t now, const char* utf8) {
    // Only changes are reported. Both states start as disconnected, so a new link with the server
    // down makes one callback, and with the server up two.
    if (reported == now) return;
    // Stored even when no callback is set, so one registered later hears only of later changes.
    reported = now;
    if (callback == nullptr || Stopping()) return;
    const std::string text = Utf8ToAnsi(utf8);
    callback(now, 0, text.c_str());
  };
  report(reported_dll_, dll,
         link ? "Библиотека подключена к терминалу" : "Связь библиотеки с терминалом потеряна");
  report(reported_quik_, quik,
         quik == kTrans2QuikQuikConnected ? "Терминал подключен к серверу"
                                          : "Терминал не подключен к серверу");
}

}  // namespace velkor::practice
