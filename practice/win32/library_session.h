#pragma once
// One connection of the practice trading library to a terminal folder, from CONNECT to
// DISCONNECT (or to the next CONNECT): the socket, the thread that reads it and makes the
// callbacks, and the transactions waiting for their replies. Once the link breaks the session
// stays without one.

#include <windows.h>

#include <atomic>
#include <cstdint>
#include <deque>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "gateway/trans2quik_api.h"
#include "practice/win32/loopback_socket.h"
#include "practice/win32/wire_protocol.h"
#include "practice/win32/wire_text.h"

namespace velkor::practice {

struct Subscription {
  std::string class_code;              // empty: every class
  std::vector<std::string> sec_codes;  // empty: every security of the class
};

// What the library's caller registered; shared by every session. Texts are UTF-8.
struct LibraryCallbacks {
  std::atomic<Trans2QuikStatusCallback> status{nullptr};
  std::atomic<Trans2QuikReplyCallback> reply{nullptr};
  std::atomic<Trans2QuikOrderCallback> orders{nullptr};
  std::atomic<Trans2QuikTradeCallback> trades{nullptr};

  void Subscribe(bool orders_side, Subscription subscription);
  bool Wanted(bool orders_side, const std::string& class_code, const std::string& sec_code);

 private:
  std::mutex mutex_;
  std::vector<Subscription> order_subscriptions_;
  std::vector<Subscription> trade_subscriptions_;
};

class LibrarySession : public std::enable_shared_from_this<LibrarySession> {
 public:
  // Connects to the terminal of `folder` and shakes hands; null with the reason (UTF-8) when
  // that fails.
  static std::shared_ptr<LibrarySession> Open(std::wstring folder,
                                              std::shared_ptr<LibraryCallbacks> callbacks,
                                              std::string& why);
  ~LibrarySession();
  LibrarySession(const LibrarySession&) = delete;
  LibrarySession& operator=(const LibrarySession&) = delete;

  // Starts the reading thread; false when no thread could be made.
  bool Start();
  // Says goodbye to the terminal and ends the thread, waiting for it up to the timeout; false
  // when it is still running then (it ends by itself once the callback it is in returns). No
  // callback is made after the thread has seen the request.
  bool Stop(int timeout_ms);

  bool LinkUp() const { return link_up_.load(); }
  bool ServerUp() const { return server_up_.load(); }

  // Asks the terminal, once for each side in the session's life, for the orders (trades) of
  // the day, which come with the first report's mode and its end, before what happens next.
  void RequestReport(bool orders);

  // Hands a UTF-8 text to the terminal. 0 when it went out (its reply follows through the reply
  // callback); otherwise a failure code with the reason, and no reply will follow.
  std::int32_t Send(const std::string& utf8_text, std::string& why);

 private:
  LibrarySession(std::wstring folder, std::shared_ptr<LibraryCallbacks> callbacks);

  struct Waiting {
    std::uint64_t seq;
    std::uint32_t trans_id;
  };

  static DWORD WINAPI ThreadMain(void* self);
  void Run();
  // Reads one slice of the socket; false when the link ended.
  bool ReadSlice();
  void Handle(const TerminalMessage& message);
  // The terminal closes the link: goodbye, then the replies still on the way.
  void AnswerBye();
  void EndLink();
  // Finds the terminal through the folder's port file, connects and shakes hands; on success the
  // link is up with its socket and the lines that came after the welcome.
  bool Handshake(std::string& why);
  void ReportState();
  bool Stopping() const { return WaitForSingleObject(stop_event_, 0) == WAIT_OBJECT_0; }

  const std::wstring folder_;
  const std::shared_ptr<LibraryCallbacks> callbacks_;
  HANDLE stop_event_ = nullptr;
  HANDLE thread_ = nullptr;

  // Held for a send and while the link is put up or taken down; waits inside it are bounded.
  std::mutex send_mutex_;
  LoopbackSocket socket_;  // replaced only by the reading thread, under send_mutex_
  std::uint64_t next_seq_ = 0;
  std::atomic<bool> link_up_{false};
  std::atomic<bool> server_up_{false};
  bool orders_reported_ = false;  // asked for, under send_mutex_
  bool trades_reported_ = false;
  LineBuffer lines_{kMaxWireLine};  // the reading thread's

  std::mutex waiting_mutex_;
  std::deque<Waiting> waiting_;  // sent, reply not yet seen; oldest first

  // The states last reported through the status callback (reading thread only).
  std::int32_t reported_dll_ = kTrans2QuikDllDisconnected;
  std::int32_t reported_quik_ = kTrans2QuikQuikDisconnected;
};

}  // namespace velkor::practice
