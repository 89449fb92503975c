#include "gateway/quik.h"

#include <algorithm>
#include <array>
#include <atomic>
#include <stdexcept>
#include <thread>
#include <type_traits>
#include <utility>

#include "core/filled_text.h"
#include "gateway/gateway_messages.h"

namespace velkor {
namespace {

// Exists from the unit's initialisation to the end of the process.
TReplyQueue ReplyQueue;
// The window the callbacks post to; null while there is none, and then they drop everything.
std::atomic<platform::Window*> ReplyWindow{nullptr};
// Callbacks that found ReplyWindow set and may still queue or post. Once ReplyWindow is cleared
// no callback enters anew, and the component waits for this to reach zero before its window
// and the queue's contents go: no callback then posts into a destroyed window or queues an item
// nobody will free.
std::atomic<int> CallbacksInFlight{0};

// Whether a WM_QUIKREPLY is on its way to the window. A callback posts only when none is, and
// the window thread takes the flag down before it drains the queue, so every notification is
// followed by a message that drains it, and however many come while the window thread is busy
// they never fill its message queue: a post refused for a full queue would leave the last of
// them waiting for a notification that might never come.
std::atomic<bool> ReplyPosted{false};

// Woken straight from the library's thread: the engine by every reply, order and trade
// notification, the poller by every order and trade notification. Neither may wait for the
// window thread, which may be busy with a press.
platform::WakeRelay NotificationWake;
platform::WakeRelay PositionWake;

// Posts unless a message is on its way; a refused post leaves it to the next notification.
void PostUnlessOnItsWay(platform::Window& window) {
  if (ReplyPosted.exchange(true)) return;
  if (!window.Post(WM_QUIKREPLY)) ReplyPosted = false;
}

class InFlight {
 public:
  InFlight() { CallbacksInFlight.fetch_add(1); }
  ~InFlight() { CallbacksInFlight.fetch_sub(1); }
  InFlight(const InFlight&) = delete;
  InFlight& operator=(const InFlight&) = delete;
};

// Copies one notification into the queue and tells the window. Runs on the library's threads and
// must never throw into them: a notification that cannot be stored is lost.
template <typename Fields>
void QueueNotification(const char* text, const Fields& fields) noexcept {
  if (ReplyWindow.load() == nullptr) return;
  const InFlight in_flight;
  // Loaded again after counting in: a window seen now outlives this call.
  platform::Window* const window = ReplyWindow.load();
  if (window == nullptr) return;
  try {
    ReplyQueue.Add(TReplyQueueItem{text != nullptr ? std::string(text) : std::string(), fields});
    if (ReplyWindow.load() == window) PostUnlessOnItsWay(*window);
    if constexpr (!std::is_same_v<Fields, TStatusFields>) NotificationWake.Wake();
    if constexpr (std::is_same_v<Fields, TOrderFields> || std::is_same_v<Fields, TTradeFields>)
      PositionWake.Wake();
  } catch (...) {
  }
}

void VELKOR_STDCALL StatusCallback(std::int32_t event, std::int32_t ext_error,
                                   const char* info) noexcept {
  QueueNotification(info, TStatusFields{event, ext_error});
}

void VELKOR_STDCALL ReplyCallback(std::int32_t result, std::int32_t ext_error,
                                  std::int32_t reply_code, std::uint32_t trans_id, double order_num,
                                  const char* message) noexcept {
  QueueNotification(message, TReplyFields{result, ext_error, reply_code, trans_id, order_num});
}

// The security code is dropped; the class code travels as the item's text.
void VELKOR_STDCALL OrderCallback(std::int32_t mode, std::uint32_t trans_id, double number,
                                  const char* class_code, const char* /*sec_code*/, double price,
                                  std::int32_t balance, double value, std::int32_t is_sell,
                                  std::int32_t status, std::int32_t order_descriptor) noexcept {
  QueueNotification(class_code, TOrderFields{mode, trans_id, number, price, balance, value, is_sell,
                                             status, order_descriptor});
}

void VELKOR_STDCALL TradeCallback(std::int32_t mode, double number, double order_number,
                                  const char* class_code, const char* /*sec_code*/, double price,
                                  std::int32_t qty, double value, std::int32_t is_sell,
                                  std::int32_t trade_descriptor) noexcept {
  QueueNotification(class_code, TTradeFields{mode, number, order_number, price, qty, is_sell, value,
                                             trade_descriptor});
}

// An empty text is handed to the library as no text at all.
const char* OrNull(const std::string& text) {
  return text.empty() ? nullptr : text.c_str();
}

}  // namespace

// A fresh zero-filled buffer and error code for one library call.
struct TQuik::MessageBuffer {
  std::array<char, kTrans2QuikMessageSize> text{};
  std::int32_t error_code = 0;

  char* data() { return text.data(); }
  // The bytes up to the first zero byte, at most the whole buffer.
  std::string Message() const {
    return std::string(text.begin(), std::find(text.begin(), text.end(), '\0'));
  }
};

TQuik::TQuik(const Trans2QuikApi& api, std::unique_ptr<platform::Window> window,
             platform::System& system, Journal* journal)
    : api_(api),
      loaded_(api.Complete()),
      system_(system),
      window_(std::move(window)),
      journal_(journal ? *journal : no_journal_) {
  if (!window_) throw std::invalid_argument("TQuik needs a window");
  window_->SetHandler(WM_QUIKREPLY, [this](std::uintptr_t, std::intptr_t) { WMQuikReply(); });
  platform::Window* none = nullptr;
  if (!ReplyWindow.compare_exchange_strong(none, window_.get())) {
    throw std::logic_error("Only one TQuik can exist at a time");
  }
  ReplyPosted = false;
  if (loaded_) {
    // Their results and messages are of no use: a library that refuses them cannot be helped.
    MessageBuffer status;
    api_.SetConnectionStatusCallback(StatusCallback, &status.error_code, status.data(),
                                     kTrans2QuikMessageSize);
    MessageBuffer reply;
    api_.SetTransactionsReplyCallback(ReplyCallback, &reply.error_code, reply.data(),
                                      kTrans2QuikMessageSize);
  }
}

TQuik::~TQuik() {
  platform::Window* ours = window_.get();
  ReplyWindow.compare_exchange_strong(ours, nullptr);
  // Only callbacks that saw the window before it was cleared are counted; each leaves soon.
  while (CallbacksInFlight.load() != 0)
    std::this_thread::yield();
  if (IsDllConnected()) Disconnect();
  window_->BeginDestroy();
  // No callback can queue any more; what is queued is of no use to anybody now.
  ReplyQueue.Clear();
}

void TQuik::Store(const MessageBuffer& buffer) {
  Store(system_.FromAnsi(buffer.Message()), buffer.error_code);
}

void TQuik::Store(std::string message, std::int32_t error_code) {
  std::lock_guard lock(last_lock_);
  last_message_ = std::move(message);
  last_error_code_ = error_code;
}

void TQuik::StoreNoLibrary() {
  Store(std::string(kLibraryNotLoaded), kNoTrans2Quik);
}

std::string TQuik::LastMessage() const {
  std::lock_guard lock(last_lock_);
  return last_message_;
}

std::int32_t TQuik::LastErrorCode() const {
  std::lock_guard lock(last_lock_);
  return last_error_code_;
}

std::int32_t TQuik::Query(Trans2QuikApi::QueryFn function) {
  if (!loaded_) {
    StoreNoLibrary();
    return kNoTrans2Quik;
  }
  MessageBuffer buffer;
  const std::int32_t result = function(&buffer.error_code, buffer.data(), kTrans2QuikMessageSize);
  Store(buffer);
  return result;
}

bool TQuik::Connect() {
  if (!system_.FileExists(QuikPath + "\\info.exe")) {
    Store(std::string(kInfoExeMissing), 2);
    return false;
  }
  if (!loaded_) {
    StoreNoLibrary();
    return false;
  }
  const std::string folder = system_.ToAnsi(QuikPath);
  MessageBuffer buffer;
  const std::int32_t result =
      api_.Connect(folder.c_str(), &buffer.error_code, buffer.data(), kTrans2QuikMessageSize);
  Store(buffer);
  return result == kTrans2QuikSuccess;
}

bool TQuik::Disconnect() {
  return Query(api_.Disconnect) == kTrans2QuikSuccess;
}

bool TQuik::IsDllConnected() {
  return Query(api_.IsDllConnected) == kTrans2QuikDllConnected;
}

bool TQuik::IsQuikConnected() {
  return Query(api_.IsQuikConnected) == kTrans2QuikQuikConnected;
}

std::int32_t TQuik::SubscribeOrders(const std::string& class_code, const std::string& sec_codes) {
  if (!loaded_) return kNoTrans2Quik;
  const std::string classes = system_.ToAnsi(class_code);
  const std::string securities = system_.ToAnsi(sec_codes);
  return api_.SubscribeOrders(OrNull(classes), OrNull(securities));
}

std::int32_t TQuik::StartOrders() {
  return loaded_ ? api_.StartOrders(OrderCallback) : kNoTrans2Quik;
}

std::int32_t TQuik::SubscribeTrades(const std::string& class_code, const std::string& sec_codes) {
  if (!loaded_) return kNoTrans2Quik;
  const std::string classes = system_.ToAnsi(class_code);
  const std::string securities = system_.ToAnsi(sec_codes);
  return api_.SubscribeTrades(OrNull(classes), OrNull(securities));
}

std::int32_t TQuik::StartTrades() {
  return loaded_ ? api_.StartTrades(TradeCallback) : kNoTrans2Quik;
}

std::int32_t TQuik::SendTransaction(const Transaction& transaction) {
  journal_.Record({JournalKind::kSent, transaction.words, transaction.text});
  const auto not_passed = [&](std::int32_t result, const std::string& message) {
    journal_.Record({kNotPassed.kind,
                     Filled(kNotPassed.words, {transaction.id, std::to_string(result)}), message});
  };
  if (!loaded_) {
    StoreNoLibrary();
    not_passed(kNoTrans2Quik, LastMessage());
    return kNoTrans2Quik;
  }
  const std::string text = system_.ToAnsi(transaction.text);
  MessageBuffer buffer;
  const std::int32_t result = api_.SendAsyncTransaction(text.c_str(), &buffer.error_code,
                                                        buffer.data(), kTrans2QuikMessageSize);
  Store(buffer);
  if (result != kTrans2QuikSuccess) not_passed(result, system_.FromAnsi(buffer.Message()));
  return result;
}

void TQuik::ReportReply(const TReplyFields& f, const std::string& message) {
  const bool failed = f.aResult != kTrans2QuikSuccess;
  const JournalMessage& said = failed                                       ? kReplyFailed
                               : f.aReplyCode == kTrans2QuikReplyCarriedOut ? kReplyCarriedOut
                                                                            : kReplyRefused;
  journal_.Record({said.kind,
                   Filled(said.words, {std::to_string(f.aTransactionId),
                                       std::to_string(f.aReplyCode), std::to_string(f.aResult)}),
                   message});
}

void TQuik::WMQuikReply() {
  // Taken down first (an exchange, so that it sees every item queued before the flag went up):
  // a notification queued from now on posts again.
  ReplyPosted.exchange(false);
  // The queue's lock is held only inside TakeFirst; an item is freed when it goes out of scope,
  // also when its handler throws; the rest then come with the next message, posted here.
  try {
    while (const std::optional<TReplyQueueItem> item = ReplyQueue.TakeFirst())
      Raise(*item);
  } catch (...) {
    if (ReplyQueue.Count() > 0) PostUnlessOnItsWay(*window_);
    throw;
  }
}

void TQuik::Raise(const TReplyQueueItem& item) {
  struct Visitor {
    TQuik& self;
    const std::string& text;

    std::string Message() const { return self.system_.FromAnsi(text); }

    void operator()(const TStatusFields& f) const {
      if (self.OnStatus) self.OnStatus(self, f.aEvent, f.aExtendedErrorCode, Message());
    }
    void operator()(const TReplyFields& f) const {
      const std::string message = Message();
      // Journaled first: a handler that throws does not keep a reply from the journal.
      self.ReportReply(f, message);
      if (self.OnReply) {
        self.OnReply(self, f.aResult, f.aExtendedErrorCode, f.aReplyCode, f.aTransactionId,
                     f.aOrderNum, message);
      }
    }
    void operator()(const TOrderFields& f) const {
      if (self.OnOrderReply) {
        self.OnOrderReply(self, f.nMode, f.dwTransID, f.dNumber, nullptr, nullptr, f.dPrice,
                          f.nBalance, f.dValue, f.nIsSell, f.nStatus, f.nOrderDescriptor,
                          Message());
      }
    }
    void operator()(const TTradeFields& f) const {
      if (self.OnTradeReply) {
        self.OnTradeReply(self, f.nMode, f.dNumber, f.dONumber, nullptr, nullptr, f.dPrice, f.nQty,
                          f.IsSell, f.dValue, f.nOrderDescriptor, Message());
      }
    }
  };
  std::visit(Visitor{*this, item.Text}, item.Fields);
}

void TQuik::SetNotificationWake(platform::Wakeable* target) {
  NotificationWake.Set(target);
}

void TQuik::SetPositionWake(platform::Wakeable* target) {
  PositionWake.Set(target);
}

std::size_t PendingReplyCount() {
  return ReplyQueue.Count();
}

}  // namespace velkor
