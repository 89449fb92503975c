#pragma once
// The terminal's trading library as the program sees it: the four callback types it calls and
// the eleven functions the program calls, held in one table of function pointers. On Windows the
// table is filled from TRANS2QUIK.DLL beside the executable; native tests fill it with fakes.

#include <cstdint>
#include <functional>
#include <memory>
#include <string>

#include "platform/dynamic_library.h"

// The library's functions and callbacks use the stdcall convention, which only 32-bit x86 has.
#if defined(__i386__)
#define VELKOR_STDCALL __attribute__((stdcall))
#else
#define VELKOR_STDCALL
#endif

namespace velkor {

// Connection state changes.
using Trans2QuikStatusCallback = void(VELKOR_STDCALL*)(std::int32_t event, std::int32_t ext_error,
                                                       const char* info);
// The reply to one sent transaction.
using Trans2QuikReplyCallback = void(VELKOR_STDCALL*)(std::int32_t result, std::int32_t ext_error,
                                                      std::int32_t reply_code,
                                                      std::uint32_t trans_id, double order_num,
                                                      const char* message);
// An order of the subscription appeared or changed.
using Trans2QuikOrderCallback = void(VELKOR_STDCALL*)(std::int32_t mode, std::uint32_t trans_id,
                                                      double number, const char* class_code,
                                                      const char* sec_code, double price,
                                                      std::int32_t balance, double value,
                                                      std::int32_t is_sell, std::int32_t status,
                                                      std::int32_t order_descriptor);
// A trade of the subscription.
using Trans2QuikTradeCallback = void(VELKOR_STDCALL*)(std::int32_t mode, double number,
                                                      double order_number, const char* class_code,
                                                      const char* sec_code, double price,
                                                      std::int32_t qty, double value,
                                                      std::int32_t is_sell,
                                                      std::int32_t trade_descriptor);

// Result codes the program gives a meaning.
inline constexpr std::int32_t kTrans2QuikSuccess = 0;
inline constexpr std::int32_t kTrans2QuikQuikConnected = 8;
inline constexpr std::int32_t kTrans2QuikQuikDisconnected = 9;
inline constexpr std::int32_t kTrans2QuikDllConnected = 10;
inline constexpr std::int32_t kTrans2QuikDllDisconnected = 11;
// The reply code of a transaction the terminal carried out; every other code refuses it.
inline constexpr std::int32_t kTrans2QuikReplyCarriedOut = 3;

// Every message buffer handed to the library has this size.
inline constexpr std::uint32_t kTrans2QuikMessageSize = 256;

// Why a table has no functions.
enum class Trans2QuikProblem {
  kNone,
  kMissing,      // no library file where it was looked for
  kNotLoadable,  // the file is there but the system would not load it as a library
  kIncomplete,   // the library lacks one of the eleven functions
};

struct Trans2QuikApi {
  using SetStatusCallbackFn = std::int32_t(VELKOR_STDCALL*)(Trans2QuikStatusCallback callback,
                                                            std::int32_t* error_code, char* message,
                                                            std::uint32_t message_size);
  using SetReplyCallbackFn = std::int32_t(VELKOR_STDCALL*)(Trans2QuikReplyCallback callback,
                                                           std::int32_t* error_code, char* message,
                                                           std::uint32_t message_size);
  using ConnectFn = std::int32_t(VELKOR_STDCALL*)(const char* quik_folder, std::int32_t* error_code,
                                                  char* message, std::uint32_t message_size);
  using QueryFn = std::int32_t(VELKOR_STDCALL*)(std::int32_t* error_code, char* message,
                                                std::uint32_t message_size);
  using SendAsyncTransactionFn = std::int32_t(VELKOR_STDCALL*)(const char* transaction,
                                                               std::int32_t* error_code,
                                                               char* message,
                                                               std::uint32_t message_size);
  using SubscribeFn = std::int32_t(VELKOR_STDCALL*)(const char* class_code, const char* sec_codes);
  using StartOrdersFn = std::int32_t(VELKOR_STDCALL*)(Trans2QuikOrderCallback callback);
  using StartTradesFn = std::int32_t(VELKOR_STDCALL*)(Trans2QuikTradeCallback callback);

  SetStatusCallbackFn SetConnectionStatusCallback = nullptr;
  SetReplyCallbackFn SetTransactionsReplyCallback = nullptr;
  ConnectFn Connect = nullptr;
  QueryFn Disconnect = nullptr;
  QueryFn IsDllConnected = nullptr;
  QueryFn IsQuikConnected = nullptr;
  SendAsyncTransactionFn SendAsyncTransaction = nullptr;
  SubscribeFn SubscribeOrders = nullptr;
  StartOrdersFn StartOrders = nullptr;
  SubscribeFn SubscribeTrades = nullptr;
  StartTradesFn StartTrades = nullptr;

  // Keeps the library the pointers point into loaded for as long as a copy of the table exists.
  std::shared_ptr<const platform::DynamicLibrary> library;
  // Set by the loading when the table came out empty.
  Trans2QuikProblem problem = Trans2QuikProblem::kNone;

  // True when all eleven functions are there; a table with a gap is used as no library at all.
  bool Complete() const;
};

// Where each function is exported: its decorated stdcall name, such as "_TRANS2QUIK_CONNECT@16".
// `lookup` returns the address exported under a name, or null. One missing name gives the empty
// table (no function at all).
using Trans2QuikSymbolLookup = std::function<platform::DynamicLibrary::Symbol(const std::string&)>;
Trans2QuikApi BindTrans2QuikApi(const Trans2QuikSymbolLookup& lookup);

// Loads the library file at `dll_path` (UTF-8) and binds its functions; the empty table, with its
// problem, when the file cannot be loaded or lacks one of the functions. Only the Windows build
// has it.
Trans2QuikApi LoadTrans2QuikApi(const std::string& dll_path);

}  // namespace velkor
