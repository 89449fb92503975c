// The eleven functions of the practice TRANS2QUIK.DLL, stdcall, exported under their decorated
// names (see trans2quik.def). Their types are the ones the program imports them by, checked
// below, so the library and its caller cannot drift apart. No exception leaves a function.

#include <type_traits>

#include "gateway/trans2quik_api.h"
#include "practice/win32/library_link.h"

using velkor::Trans2QuikApi;
using velkor::Trans2QuikOrderCallback;
using velkor::Trans2QuikReplyCallback;
using velkor::Trans2QuikStatusCallback;
using velkor::Trans2QuikTradeCallback;
using velkor::practice::CallMessage;
using velkor::practice::kResultFailed;
using velkor::practice::LibraryLink;

namespace {

// Runs the body of an exported function and turns an exception into kResultFailed, since one must
// not cross into a caller that may be built with another compiler or language. The call runs
// before Guarded returns, so the lambdas may capture the exported function's parameters by
// reference.
template <typename Call>
std::int32_t Guarded(const CallMessage& message, Call call) noexcept {
  try {
    return call();
  } catch (...) {
    // Filling in the message may throw as well. Without this inner try the exception would hit
    // noexcept and end the whole process; with it the caller still gets the result code, though
    // perhaps no text.
    try {
      message.Set(kResultFailed, "Внутренняя ошибка библиотеки");
    } catch (...) {
    }
    return kResultFailed;
  }
}

}  // namespace

extern "C" {

// The three trailing parameters are the caller's places for the error code and the text;
// CallMessage bundles them so that the body and Guarded's failure path write to the same place.
std::int32_t VELKOR_STDCALL TRANS2QUIK_SET_CONNECTION_STATUS_CALLBACK(
    Trans2QuikStatusCallback callback, std::int32_t* error_code, char* message,
    std::uint32_t message_size) {
  const CallMessage out{error_code, message, message_size};
  return Guarded(out, [&] {
    LibraryLink::Instance().SetStatusCallback(callback);
    // Set comes after the link has taken the callback, so success is not reported for a call that
    // threw on the way.
    out.Set(0, "");
    return 0;
  });
}

// Works as the status callback's function does, but hands the link the callback for replies. If
// Set throws after that, the result is kResultFailed although the link already has the callback.
std::int32_t VELKOR_STDCALL TRANS2QUIK_SET_TRANSACTIONS_REPLY_CALLBACK(
    Trans2QuikReplyCallback callback, std::int32_t* error_code, char* message,
    std::uint32_t message_size) {
  const CallMessage out{error_code, message, message_size};
  return Guarded(out, [&] {
    LibraryLink::Instance().SetReplyCallback(callback);
    out.Set(0, "");
    return 0;
  });
}

std::int32_t VELKOR_STDCALL TRANS2QUIK_CONNECT(const char* folder, std::int32_t* error_code,
                                               char* message, std::uint32_t message_size) {
  const CallMessage out{error_code, message, message_size};
  // Connect gets the same message object as Guarded and its result is returned unchanged. Only an
  // exception replaces that result.
  return Guarded(out, [&] { return LibraryLink::Instance().Connect(folder, out); });
}

std::int32_t VELKOR_STDCALL TRANS2QUIK_DISCONNECT(std::int32_t* error_code, char* message,
                                                  std::uint32_t message_size) {
  const CallMessage out{error_code, message, message_size};
  return Guarded(out, [&] { return LibraryLink::Instance().Disconnect(out); });
}

std::int32_t VELKOR_STDCALL TRANS2QUIK_IS_DLL_CONNECTED(std::int32_t* error_code, char* message,
                                                        std::uint32_t message_size) {
  const CallMessage out{error_code, message, message_size};
  // Here the answer is the returned code itself, so DllState's value must pass through untouched;
  // a 0 put in its place, as in the callback setters, would lose the state.
  return Guarded(out, [&] { return LibraryLink::Instance().DllState(out); });
}

std::int32_t VELKOR_STDCALL TRANS2QUIK_IS_QUIK_CONNECTED(std::int32_t* error_code, char* message,
                                                         std::uint32_t message_size) {
  const CallMessage out{error_code, message, message_size};
  return Guarded(out, [&] { return LibraryLink::Instance().QuikState(out); });
}

std::int32_t VELKOR_STDCALL TRANS2QUIK_SEND_ASYNC_TRANSACTION(const char* transaction,
                                                              std::int32_t* error_code,
                                                              char* message,
                                                              std::uint32_t message_size) {
  const CallMessage out{error_code, message, message_size};
  // The returned code is what Send gives back for this call. The transaction text is passed on as
  // the caller's own pointer, with no check or copy at this level.
  return Guarded(out, [&] { return LibraryLink::Instance().Send(transaction, out); });
}

std::int32_t VELKOR_STDCALL TRANS2QUIK_SUBSCRIBE_ORDERS(const char* class_code,
                                                        const char* sec_codes) {
  // This function has no error code or text parameters, so Guarded gets an empty CallMessage and a
  // failure shows only in the returned kResultFailed. A 0 means no more than that SubscribeOrders
  // returned without throwing.
  return Guarded({}, [&] {
    LibraryLink::Instance().SubscribeOrders(class_code, sec_codes);
    return 0;
  });
}

std::int32_t VELKOR_STDCALL TRANS2QUIK_START_ORDERS(Trans2QuikOrderCallback callback) {
  // As with the subscription, the callback goes to the link and an exception can be reported only
  // by the result.
  return Guarded({}, [&] {
    LibraryLink::Instance().StartOrders(callback);
    return 0;
  });
}

std::int32_t VELKOR_STDCALL TRANS2QUIK_SUBSCRIBE_TRADES(const char* class_code,
                                                        const char* sec_codes) {
  return Guarded({}, [&] {
    LibraryLink::Instance().SubscribeTrades(class_code, sec_codes);
    return 0;
  });
}

std::int32_t VELKOR_STDCALL TRANS2QUIK_START_TRADES(Trans2QuikTradeCallback callback) {
  return Guarded({}, [&] {
    LibraryLink::Instance().StartTrades(callback);
    return 0;
  });
}

}  // extern "C"

// The type of a function's address holds its parameters, its result and, on 32-bit x86, its
// calling convention. There a stdcall function removes its own arguments from the stack, so a
// mismatch with the caller would upset the stack; these checks turn it into a build error.
static_assert(std::is_same_v<decltype(&TRANS2QUIK_SET_CONNECTION_STATUS_CALLBACK),
                             Trans2QuikApi::SetStatusCallbackFn>);
static_assert(std::is_same_v<decltype(&TRANS2QUIK_SET_TRANSACTIONS_REPLY_CALLBACK),
                             Trans2QuikApi::SetReplyCallbackFn>);
static_assert(std::is_same_v<decltype(&TRANS2QUIK_CONNECT), Trans2QuikApi::ConnectFn>);
// Disconnect and the two state queries share one type, as do the two subscriptions below. The
// checks therefore cannot tell such functions apart if their names are mixed up.
static_assert(std::is_same_v<decltype(&TRANS2QUIK_DISCONNECT), Trans2QuikApi::QueryFn>);
static_assert(std::is_same_v<decltype(&TRANS2QUIK_IS_DLL_CONNECTED), Trans2QuikApi::QueryFn>);
static_assert(std::is_same_v<decltype(&TRANS2QUIK_IS_QUIK_CONNECTED), Trans2QuikApi::QueryFn>);
static_assert(std::is_same_v<decltype(&TRANS2QUIK_SEND_ASYNC_TRANSACTION),
                             Trans2QuikApi::SendAsyncTransactionFn>);
static_assert(std::is_same_v<decltype(&TRANS2QUIK_SUBSCRIBE_ORDERS), Trans2QuikApi::SubscribeFn>);
static_assert(std::is_same_v<decltype(&TRANS2QUIK_START_ORDERS), Trans2QuikApi::StartOrdersFn>);
static_assert(std::is_same_v<decltype(&TRANS2QUIK_SUBSCRIBE_TRADES), Trans2QuikApi::SubscribeFn>);
static_assert(std::is_same_v<decltype(&TRANS2QUIK_START_TRADES), Trans2QuikApi::StartTradesFn>);
