// A small trading library of our own for the gateway's test under Wine: it exports the eleven
// functions by their decorated stdcall names and calls each callback back from a thread of its
// own, with fixed values the test checks one by one. Its types are spelled out here on their
// own, so that a wrong convention or parameter list in the program's declarations does not slip
// through by being shared: the checks at the end compare the two.

#include <windows.h>

#include <atomic>
#include <cstdint>
#include <cstring>
#include <functional>
#include <memory>
#include <string>
#include <type_traits>

#include "gateway/trans2quik_api.h"
#include "test_values.h"

#define STDCALL __attribute__((stdcall))

using StatusCallback = void(STDCALL*)(std::int32_t, std::int32_t, const char*);
using ReplyCallback = void(STDCALL*)(std::int32_t, std::int32_t, std::int32_t, std::uint32_t,
                                     double, const char*);
using OrderCallback = void(STDCALL*)(std::int32_t, std::uint32_t, double, const char*, const char*,
                                     double, std::int32_t, double, std::int32_t, std::int32_t,
                                     std::int32_t);
using TradeCallback = void(STDCALL*)(std::int32_t, double, double, const char*, const char*, double,
                                     std::int32_t, double, std::int32_t, std::int32_t);

namespace {

std::atomic<StatusCallback> status_callback{nullptr};
std::atomic<ReplyCallback> reply_callback{nullptr};
std::atomic<bool> connected{false};

void Answer(std::int32_t* error_code, char* message, std::uint32_t size, const char* text,
            std::int32_t code) {
  std::strncpy(message, text, size - 1);
  *error_code = code;
}

DWORD WINAPI RunCallBack(LPVOID parameter) {
  const std::unique_ptr<std::function<void()>> call(static_cast<std::function<void()>*>(parameter));
  (*call)();
  return 0;
}

// The library answers from a thread of its own, as the real one may. The thread is the system's
// own: one made by std::thread in this library and detached sometimes never started under Wine
// on a loaded two-core machine (one in about four runs of five repeats), and its callback then
// never came, although the program had lost nothing.
void CallBackLater(std::function<void()> fn) {
  auto call = std::make_unique<std::function<void()>>(std::move(fn));
  const HANDLE thread = CreateThread(nullptr, 0, &RunCallBack, call.get(), 0, nullptr);
  if (thread == nullptr) return;
  call.release();
  CloseHandle(thread);
}

}  // namespace

namespace test = velkor::test_values;

extern "C" {

std::int32_t STDCALL TRANS2QUIK_SET_CONNECTION_STATUS_CALLBACK(StatusCallback callback,
                                                               std::int32_t* error_code,
                                                               char* message, std::uint32_t size) {
  status_callback = callback;
  Answer(error_code, message, size, "", 0);
  return 0;
}

std::int32_t STDCALL TRANS2QUIK_SET_TRANSACTIONS_REPLY_CALLBACK(ReplyCallback callback,
                                                                std::int32_t* error_code,
                                                                char* message, std::uint32_t size) {
  reply_callback = callback;
  Answer(error_code, message, size, "", 0);
  return 0;
}

std::int32_t STDCALL TRANS2QUIK_CONNECT(const char* folder, std::int32_t* error_code, char* message,
                                        std::uint32_t size) {
  if (size != 256u || std::string(folder) != test::kFolder) {
    Answer(error_code, message, size, "wrong arguments", 1);
    return 1;
  }
  connected = true;
  Answer(error_code, message, size, test::kConnectMessage, test::kConnectErrorCode);
  CallBackLater(
      [] { status_callback.load()(test::kStatusEvent, test::kStatusError, test::kStatusText); });
  return 0;
}

std::int32_t STDCALL TRANS2QUIK_DISCONNECT(std::int32_t* error_code, char* message,
                                           std::uint32_t size) {
  connected = false;
  Answer(error_code, message, size, "", 0);
  return 0;
}

std::int32_t STDCALL TRANS2QUIK_IS_DLL_CONNECTED(std::int32_t* error_code, char* message,
                                                 std::uint32_t size) {
  Answer(error_code, message, size, "", 0);
  return connected ? 10 : 11;
}

std::int32_t STDCALL TRANS2QUIK_IS_QUIK_CONNECTED(std::int32_t* error_code, char* message,
                                                  std::uint32_t size) {
  Answer(error_code, message, size, "", 0);
  return connected ? 8 : 9;
}

std::int32_t STDCALL TRANS2QUIK_SEND_ASYNC_TRANSACTION(const char* transaction,
                                                       std::int32_t* error_code, char* message,
                                                       std::uint32_t size) {
  Answer(error_code, message, size, "", 0);
  const std::string text = transaction;
  CallBackLater([text] {
    reply_callback.load()(test::kReplyResult, test::kReplyError, test::kReplyCode,
                          test::kReplyTransId, test::kReplyOrderNum, text.c_str());
  });
  return test::kSendResult;
}

// The result tells the test whether the security list arrived as no list at all.
std::int32_t STDCALL TRANS2QUIK_SUBSCRIBE_ORDERS(const char* class_code, const char* sec_codes) {
  if (class_code == nullptr || std::string(class_code) != test::kClassCode) return -1;
  return sec_codes == nullptr ? test::kNoList : test::kAList;
}

std::int32_t STDCALL TRANS2QUIK_SUBSCRIBE_TRADES(const char* class_code, const char* sec_codes) {
  return TRANS2QUIK_SUBSCRIBE_ORDERS(class_code, sec_codes);
}

std::int32_t STDCALL TRANS2QUIK_START_ORDERS(OrderCallback callback) {
  CallBackLater([callback] {
    callback(test::kOrderMode, test::kOrderTransId, test::kOrderNumber, test::kClassCode,
             test::kSecCode, test::kOrderPrice, test::kOrderBalance, test::kOrderValue,
             test::kOrderIsSell, test::kOrderStatus, test::kOrderDescriptor);
  });
  return 0;
}

std::int32_t STDCALL TRANS2QUIK_START_TRADES(TradeCallback callback) {
  CallBackLater([callback] {
    callback(test::kTradeMode, test::kTradeNumber, test::kTradeOrderNumber, test::kClassCode,
             test::kSecCode, test::kTradePrice, test::kTradeQty, test::kTradeValue,
             test::kTradeIsSell, test::kTradeDescriptor);
  });
  return 0;
}

}  // extern "C"

// Each export, callbacks included, has exactly the type the program calls it through.
using Api = velkor::Trans2QuikApi;
static_assert(
    std::is_same_v<decltype(&TRANS2QUIK_SET_CONNECTION_STATUS_CALLBACK), Api::SetStatusCallbackFn>);
static_assert(
    std::is_same_v<decltype(&TRANS2QUIK_SET_TRANSACTIONS_REPLY_CALLBACK), Api::SetReplyCallbackFn>);
static_assert(std::is_same_v<decltype(&TRANS2QUIK_CONNECT), Api::ConnectFn>);
static_assert(std::is_same_v<decltype(&TRANS2QUIK_DISCONNECT), Api::QueryFn>);
static_assert(std::is_same_v<decltype(&TRANS2QUIK_IS_DLL_CONNECTED), Api::QueryFn>);
static_assert(std::is_same_v<decltype(&TRANS2QUIK_IS_QUIK_CONNECTED), Api::QueryFn>);
static_assert(
    std::is_same_v<decltype(&TRANS2QUIK_SEND_ASYNC_TRANSACTION), Api::SendAsyncTransactionFn>);
static_assert(std::is_same_v<decltype(&TRANS2QUIK_SUBSCRIBE_ORDERS), Api::SubscribeFn>);
static_assert(std::is_same_v<decltype(&TRANS2QUIK_SUBSCRIBE_TRADES), Api::SubscribeFn>);
static_assert(std::is_same_v<decltype(&TRANS2QUIK_START_ORDERS), Api::StartOrdersFn>);
static_assert(std::is_same_v<decltype(&TRANS2QUIK_START_TRADES), Api::StartTradesFn>);
