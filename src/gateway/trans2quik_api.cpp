/*
 * Binds the trading library's exported names to a typed table of function pointers. The names come
 * through a caller's lookup, so a loaded library and a set of fakes are bound by the same code.
 * The result is all or nothing: one missing name yields the empty table.
 */
#include "gateway/trans2quik_api.h"

namespace velkor {
namespace {

// Fills `slot` with the function exported under `name`; false when there is none.
template <typename Fn>
bool Bind(const Trans2QuikSymbolLookup& lookup, const char* name, Fn& slot) {
  const auto address = lookup(name);
  if (address == nullptr) return false;
  // Nothing checks the cast: Fn must match the exported function's parameters and calling
  // convention exactly.
  slot = reinterpret_cast<Fn>(address);
  return true;
}

}  // namespace

bool Trans2QuikApi::Complete() const {
  return SetConnectionStatusCallback && SetTransactionsReplyCallback && Connect && Disconnect &&
         IsDllConnected && IsQuikConnected && SendAsyncTransaction && SubscribeOrders &&
         StartOrders && SubscribeTrades && StartTrades;
}

Trans2QuikApi BindTrans2QuikApi(const Trans2QuikSymbolLookup& lookup) {
  Trans2QuikApi api;
  // The chain stops at the first missing name and leaves api partly filled. The number after @ is
  // the size of the stdcall arguments in bytes: Connect takes four of 4 bytes, hence @16.
  const bool all =
      Bind(lookup, "_TRANS2QUIK_SET_CONNECTION_STATUS_CALLBACK@16",
           api.SetConnectionStatusCallback) &&
      Bind(lookup, "_TRANS2QUIK_SET_TRANSACTIONS_REPLY_CALLBACK@16",
           api.SetTransactionsReplyCallback) &&
      Bind(lookup, "_TRANS2QUIK_CONNECT@16", api.Connect) &&
      Bind(lookup, "_TRANS2QUIK_DISCONNECT@12", api.Disconnect) &&
      Bind(lookup, "_TRANS2QUIK_IS_DLL_CONNECTED@12", api.IsDllConnected) &&
      Bind(lookup, "_TRANS2QUIK_IS_QUIK_CONNECTED@12", api.IsQuikConnected) &&
      Bind(lookup, "_TRANS2QUIK_SEND_ASYNC_TRANSACTION@16", api.SendAsyncTransaction) &&
      Bind(lookup, "_TRANS2QUIK_SUBSCRIBE_ORDERS@8", api.SubscribeOrders) &&
      Bind(lookup, "_TRANS2QUIK_START_ORDERS@4", api.StartOrders) &&
      Bind(lookup, "_TRANS2QUIK_SUBSCRIBE_TRADES@8", api.SubscribeTrades) &&
      Bind(lookup, "_TRANS2QUIK_START_TRADES@4", api.StartTrades);
  return all ? api : Trans2QuikApi{};
}

}  // namespace velkor
