#pragma once
// TQuik: the program's one link to the terminal's trading library. Its methods wrap the library's
// connection, subscription and transaction calls; the library's four callbacks, which arrive on
// threads of the library, are queued and raised as four events on the window thread.
//
// There is one TQuik per process: the callbacks carry no context and reach the queue and the
// component's window through two variables of this unit.
//
// Every transaction handed on, every failure of the library to take one and every reply is
// reported to the component's journal: the words, the transaction text, the codes and the
// terminal's message.

#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <string>

#include "gateway/reply_queue.h"
#include "gateway/trans2quik_api.h"
#include "gateway/transaction_sink.h"
#include "platform/system.h"
#include "platform/wake_relay.h"
#include "platform/window.h"
#include "state/journal.h"

namespace velkor {

// Posted to the component's window when a notification is queued and none is on its way.
inline constexpr std::uint32_t WM_QUIKREPLY = platform::kWmUser + 1;

// The result of a call that could not reach the library because it is not loaded.
inline constexpr std::int32_t kNoTrans2Quik = -1;

class TQuik;

using TOnStatusEvent =
    std::function<void(TQuik& Sender, std::int32_t aEvent, std::int32_t aExtendedErrorCode,
                       const std::string& aMessage)>;
using TOnReplyEvent = std::function<void(
    TQuik& Sender, std::int32_t aResult, std::int32_t aExtendedErrorCode, std::int32_t aReplyCode,
    std::uint32_t aTransactionId, double aOrderNum, const std::string& aMessage)>;
// lpstrClassCode and lpstrSecCode are always null; aMessage holds the order's class code.
using TOnOrderReplyEvent = std::function<void(
    TQuik& Sender, std::int32_t nMode, std::uint32_t dwTransID, double dNumber,
    const char* lpstrClassCode, const char* lpstrSecCode, double dPrice, std::int32_t nBalance,
    double dValue, std::int32_t nIsSell, std::int32_t nStatus, std::int32_t nOrderDescriptor,
    const std::string& aMessage)>;
// lpstrClassCode and lpstrSecCode are always null; aMessage holds the trade's class code.
using TOnTradeReplyEvent = std::function<void(
    TQuik& Sender, std::int32_t nMode, double dNumber, double dONumber, const char* lpstrClassCode,
    const char* lpstrSecCode, double dPrice, std::int32_t nQty, std::int32_t IsSell, double dValue,
    std::int32_t nOrderDescriptor, const std::string& aMessage)>;

class TQuik : public TransactionSink {
 public:
  // Registers the status and reply callbacks with the library and starts receiving on `window`,
  // which the component owns from now on. `system` converts texts to and from the library's
  // code page and tells whether the terminal's program file exists. With an incomplete `api`
  // every call fails as with a library that is not connected. `journal`, when given, must
  // outlive the component.
  TQuik(const Trans2QuikApi& api, std::unique_ptr<platform::Window> window,
        platform::System& system, Journal* journal = nullptr);
  // Drops every notification from now on, disconnects when the library reports itself
  // connected, and lets the window go.
  ~TQuik() override;
  TQuik(const TQuik&) = delete;
  TQuik& operator=(const TQuik&) = delete;

  // The terminal's folder (UTF-8); the window thread sets it before Connect.
  std::string QuikPath;

  TOnStatusEvent OnStatus;
  TOnReplyEvent OnReply;
  TOnOrderReplyEvent OnOrderReply;
  TOnTradeReplyEvent OnTradeReply;

  // The link's calls, Connect to StartTrades: one thread at a time makes them (the window
  // thread at start-up, then the terminal session's worker, and the window thread again once
  // that has ended, for the destructor), never two at once; each hands the library buffers of
  // its own and stores its message under the component's lock. QuikPath is set before the
  // first of them and not changed afterwards.
  //
  // True when the library connected to the terminal in QuikPath. Without QuikPath\info.exe the
  // library is not called.
  bool Connect();
  bool Disconnect();
  bool IsDllConnected();
  bool IsQuikConnected();
  // An empty `sec_codes` is handed on as no list at all. The library's result, unchanged.
  std::int32_t SubscribeOrders(const std::string& class_code, const std::string& sec_codes);
  std::int32_t StartOrders();
  std::int32_t SubscribeTrades(const std::string& class_code, const std::string& sec_codes);
  std::int32_t StartTrades();
  // Any thread: the window thread and the engine send at the same time. The transaction is
  // journaled, in its words and as its text, before the library gets it, so that its reply can
  // never come first.
  std::int32_t SendTransaction(const Transaction& transaction) override;

  // Woken on the library's thread by every reply, order and trade notification, before the
  // window thread raises its event; null for none. Once this returns the old one is never
  // woken again.
  static void SetNotificationWake(platform::Wakeable* target);
  // Woken on the library's thread by every order and trade notification, after the one above:
  // what reads the position looks again at once. Replies and status notifications do not wake
  // it. Null for none; once this returns the old one is never woken again.
  static void SetPositionWake(platform::Wakeable* target);

  // The message of the last call (UTF-8) and its extended error code; any thread.
  std::string LastMessage() const;
  std::int32_t LastErrorCode() const;

 private:
  struct MessageBuffer;
  void Store(const MessageBuffer& buffer);
  void Store(std::string message, std::int32_t error_code);
  void StoreNoLibrary();
  std::int32_t Query(Trans2QuikApi::QueryFn function);
  // Takes the queued notifications out one by one and raises their events.
  void WMQuikReply();
  void Raise(const TReplyQueueItem& item);
  void ReportReply(const TReplyFields& reply, const std::string& message);

  const Trans2QuikApi api_;
  const bool loaded_;
  platform::System& system_;
  std::unique_ptr<platform::Window> window_;
  NullJournal no_journal_;
  Journal& journal_;

  mutable std::mutex last_lock_;
  std::string last_message_;
  std::int32_t last_error_code_ = 0;
};

// How many notifications wait for the window thread.
std::size_t PendingReplyCount();

}  // namespace velkor
