/*
 * Backs the library's function table with free functions that all work on one process-wide object,
 * since plain function pointers carry no context of their own. Calls that take a message buffer
 * answer through one shared helper, apart from the echoing transaction call, while the subscribe
 * and start calls record their arguments and return a preset result. A test sets results on the
 * object, hands the table to the gateway, then reads what was recorded or invokes a kept callback.
 * A reset swaps the whole object, so presets, records and callbacks go together.
 */
#include "support/fake_trans2quik.h"

#include <algorithm>
#include <chrono>
#include <cstring>
#include <memory>

namespace velkor::testing {
namespace {

// Held by pointer because its mutexes and atomics make the object impossible to assign, so
// returning to the defaults means building a new one.
std::unique_ptr<FakeTrans2Quik> instance = std::make_unique<FakeTrans2Quik>();

// Keeps a null pointer apart from an empty string, and copies the text so the record outlives the
// caller's buffer.
std::optional<std::string> Text(const char* text) {
  return text == nullptr ? std::nullopt : std::optional<std::string>(text);
}

// Checks the buffer as it arrived and answers into it as the library would; `result` is read
// under the same lock.
std::int32_t Answer(std::int32_t* error_code, char* message, std::uint32_t size,
                    const std::string& text, std::int32_t code,
                    const std::int32_t* result = nullptr) {
  FakeTrans2Quik& f = Fake();
  std::lock_guard lock(f.answer_lock);
  f.buffer_sizes.push_back(size);
  // Has to run before the copy below, or the answer's own bytes would raise the flag. Nothing here
  // lowers it again, so one dirty buffer among many still shows.
  if (std::any_of(message, message + size, [](char c) { return c != 0; })) {
    f.buffer_not_clean = true;
  }
  // Bounded by the buffer and adds no terminator: with size 4, "abcdef" leaves "abcd". A shorter
  // text ends at the zeros the caller put there.
  std::memcpy(message, text.data(), std::min<std::size_t>(text.size(), size));
  *error_code = code;
  return result ? *result : 0;
}

std::int32_t VELKOR_STDCALL SetStatusCallback(Trans2QuikStatusCallback callback,
                                              std::int32_t* error_code, char* message,
                                              std::uint32_t size) {
  Fake().status_callback = callback;
  Answer(error_code, message, size, Fake().message, Fake().error_code);
  return 0;
}

std::int32_t VELKOR_STDCALL SetReplyCallback(Trans2QuikReplyCallback callback,
                                             std::int32_t* error_code, char* message,
                                             std::uint32_t size) {
  Fake().reply_callback = callback;
  Answer(error_code, message, size, Fake().message, Fake().error_code);
  return 0;
}

std::int32_t VELKOR_STDCALL Connect(const char* folder, std::int32_t* error_code, char* message,
                                    std::uint32_t size) {
  ++Fake().connect_calls;
  Fake().connect_folder = folder;
  Fake().connect_thread = std::this_thread::get_id();
  // Raised only after the count, folder and thread are stored, so a test that waits for this
  // atomic can then read those plain fields.
  ++Fake().connects_entered;
  // Waits before answer_lock is taken, so the other calls still get their answers while a connect
  // is held.
  while (Fake().hold_connect.load())
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
  Answer(error_code, message, size, Fake().message, Fake().error_code);
  return Fake().connect_result;
}

std::int32_t VELKOR_STDCALL Disconnect(std::int32_t* error_code, char* message,
                                       std::uint32_t size) {
  ++Fake().disconnect_calls;
  Answer(error_code, message, size, Fake().message, Fake().error_code);
  return Fake().disconnect_result;
}

std::int32_t VELKOR_STDCALL IsDllConnected(std::int32_t* error_code, char* message,
                                           std::uint32_t size) {
  // Passes the address of the result, not its value, so the read waits until the helper holds
  // answer_lock.
  return Answer(error_code, message, size, Fake().message, Fake().error_code,
                &Fake().dll_connected_result);
}

std::int32_t VELKOR_STDCALL IsQuikConnected(std::int32_t* error_code, char* message,
                                            std::uint32_t size) {
  return Answer(error_code, message, size, Fake().message, Fake().error_code,
                &Fake().quik_connected_result);
}

// Called from several threads at once: what it records is kept under the lock.
std::int32_t VELKOR_STDCALL SendAsyncTransaction(const char* transaction, std::int32_t* error_code,
                                                 char* message, std::uint32_t size) {
  FakeTrans2Quik& f = Fake();
  // Held to the end of the call, with answer_lock taken inside it when not echoing. Code needing
  // both must take them in this order, or two threads could deadlock.
  std::lock_guard lock(f.sent_lock);
  if (f.echo_transaction) {
    // Leaves the last byte alone: "ABC" with size 3 copies "AB" and reports 2. The size must be at
    // least 1, because 0 - 1 wraps in unsigned arithmetic.
    const std::size_t length = std::min<std::size_t>(std::strlen(transaction), size - 1);
    std::memcpy(message, transaction, length);
    *error_code = static_cast<std::int32_t>(length);
  } else {
    Answer(error_code, message, size, f.message, f.error_code);
  }
  // Recorded whatever send_result is, so refused transactions are listed too.
  f.sent.emplace_back(transaction);
  return f.send_result;
}

std::int32_t VELKOR_STDCALL SubscribeOrders(const char* class_code, const char* sec_codes) {
  Fake().order_subscriptions.push_back({Text(class_code), Text(sec_codes)});
  return Fake().subscribe_result;
}

std::int32_t VELKOR_STDCALL SubscribeTrades(const char* class_code, const char* sec_codes) {
  Fake().trade_subscriptions.push_back({Text(class_code), Text(sec_codes)});
  return Fake().subscribe_result;
}

std::int32_t VELKOR_STDCALL StartOrders(Trans2QuikOrderCallback callback) {
  Fake().order_callback = callback;
  return Fake().start_result;
}

std::int32_t VELKOR_STDCALL StartTrades(Trans2QuikTradeCallback callback) {
  Fake().trade_callback = callback;
  return Fake().start_result;
}

}  // namespace

FakeTrans2Quik& Fake() {
  return *instance;
}

// Destroys the previous object, so references taken from Fake() earlier dangle, and no thread may
// still be inside one of the calls.
void ResetFake() {
  instance = std::make_unique<FakeTrans2Quik>();
}

// The functions look the object up on each call, so a table taken before a reset goes on working
// with the new object.
Trans2QuikApi FakeApi() {
  Trans2QuikApi api;
  api.SetConnectionStatusCallback = SetStatusCallback;
  api.SetTransactionsReplyCallback = SetReplyCallback;
  api.Connect = Connect;
  api.Disconnect = Disconnect;
  api.IsDllConnected = IsDllConnected;
  api.IsQuikConnected = IsQuikConnected;
  api.SendAsyncTransaction = SendAsyncTransaction;
  api.SubscribeOrders = SubscribeOrders;
  api.StartOrders = StartOrders;
  api.SubscribeTrades = SubscribeTrades;
  api.StartTrades = StartTrades;
  return api;
}

}  // namespace velkor::testing
