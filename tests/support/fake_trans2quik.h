#pragma once
// A stand-in for the terminal's trading library: it records what the gateway hands it, answers
// with the results a test sets, and keeps the callbacks so a test can call them as the library
// would, from any thread.

#include <atomic>
#include <cstdint>
#include <mutex>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "gateway/trans2quik_api.h"

namespace velkor::testing {

struct FakeTrans2Quik {
  // What the calls answer.
  std::int32_t connect_result = 0;
  std::int32_t disconnect_result = 0;
  // The link's state: asked from several threads (the kill switch asks it too), so a test that
  // changes it while one may ask holds answer_lock.
  std::int32_t dll_connected_result = kTrans2QuikDllDisconnected;
  std::int32_t quik_connected_result = kTrans2QuikQuikDisconnected;
  std::int32_t send_result = 0;
  std::int32_t subscribe_result = 0;
  std::int32_t start_result = 0;
  // What the calls with a message buffer write into it and into the error code. With
  // `echo_transaction` the transaction call writes its own text and length instead.
  std::string message;
  std::int32_t error_code = 0;
  bool echo_transaction = false;

  // CONNECT waits inside while this is set, as a real library's may for long.
  std::atomic<bool> hold_connect{false};

  // What the gateway handed over.
  int connect_calls = 0;
  std::atomic<int> connects_entered{0};  // counted after connect_calls and the thread
  std::thread::id connect_thread;        // of the last CONNECT
  int disconnect_calls = 0;
  std::string connect_folder;
  std::mutex answer_lock;  // the calls with a message buffer come from several threads
  std::vector<std::uint32_t> buffer_sizes;
  bool buffer_not_clean = false;  // a buffer arrived with a byte that was not zero
  struct Subscription {
    std::optional<std::string> class_code;  // nothing for a null pointer
    std::optional<std::string> sec_codes;
  };
  std::vector<Subscription> order_subscriptions;
  std::vector<Subscription> trade_subscriptions;
  Trans2QuikStatusCallback status_callback = nullptr;
  Trans2QuikReplyCallback reply_callback = nullptr;
  Trans2QuikOrderCallback order_callback = nullptr;
  Trans2QuikTradeCallback trade_callback = nullptr;

  std::mutex sent_lock;  // transactions arrive from several threads
  std::vector<std::string> sent;
};

// The one fake the table's functions work on; Reset puts it back to its defaults.
FakeTrans2Quik& Fake();
void ResetFake();
// A complete table of the fake's functions.
Trans2QuikApi FakeApi();

}  // namespace velkor::testing
