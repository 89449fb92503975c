#pragma once
// The practice trading library's side of its link to the practice terminal. CONNECT finds the
// terminal through the port file in the folder it is given and shakes hands with it on the
// caller's thread, within a timeout. From then on a thread of the library's own reads the
// terminal's messages and makes every callback: replies, order and trade notifications, and the
// connection events (10/11 for the library's link to the terminal, 8/9 for the terminal's link to
// its server). When the link breaks, that thread reports it, and the link stays lost until the
// program calls CONNECT again. Once a subscription's callback is started, the orders (trades)
// known already are reported first in each link, with the first report's mode (1) and its end
// (mode 2), then the new ones (mode 0). No call on the caller's thread waits without a timeout.

#include <cstdint>
#include <memory>
#include <mutex>
#include <string>
#include <string_view>
#include <vector>

#include "gateway/trans2quik_api.h"
#include "practice/win32/wire_protocol.h"

namespace velkor::practice {

// Result codes of the library's functions, beyond the connection states 8 to 11.
inline constexpr std::int32_t kResultSuccess = kTrans2QuikSuccess;
inline constexpr std::int32_t kResultFailed = 1;
inline constexpr std::int32_t kResultTerminalNotFound = 2;

// Where a call leaves its extended error code and its message, as the caller handed them over;
// either may be null.
struct CallMessage {
  std::int32_t* error_code = nullptr;
  char* buffer = nullptr;
  std::uint32_t size = 0;

  // Stores the code and the UTF-8 message, in the ANSI code page, cut to the buffer.
  void Set(std::int32_t code, std::string_view utf8) const;
};

class LibrarySession;

class LibraryLink {
 public:
  // The one link of the process.
  static LibraryLink& Instance();

  void SetStatusCallback(Trans2QuikStatusCallback callback);
  void SetReplyCallback(Trans2QuikReplyCallback callback);

  // `folder` in the ANSI code page.
  std::int32_t Connect(const char* folder, const CallMessage& message);
  std::int32_t Disconnect(const CallMessage& message);
  std::int32_t DllState(const CallMessage& message) const;
  std::int32_t QuikState(const CallMessage& message) const;
  // `text` in the ANSI code page.
  std::int32_t Send(const char* text, const CallMessage& message);

  // Class code and a list of security codes (separated by '|', ',' or blanks; none: all of the
  // class), in the ANSI code page; each call adds to what was subscribed before.
  void SubscribeOrders(const char* class_code, const char* sec_codes);
  void SubscribeTrades(const char* class_code, const char* sec_codes);
  void StartOrders(Trans2QuikOrderCallback callback);
  void StartTrades(Trans2QuikTradeCallback callback);

 private:
  // The session of the moment; the lock is held only to copy it.
  std::shared_ptr<LibrarySession> CurrentSession() const;
  LibraryLink();

  // Serialises CONNECT and DISCONNECT; the waits under it are bounded.
  std::mutex connect_mutex_;
  mutable std::mutex mutex_;  // guards session_ while it is replaced; never held across a wait
  std::shared_ptr<LibrarySession> session_;
  std::shared_ptr<struct LibraryCallbacks> callbacks_;
};

}  // namespace velkor::practice
