// The gateway against a real library file under Windows: the eleven functions resolve by their
// decorated names, and each of the four callbacks, called from the library's own thread, reaches
// its event on the window thread with every argument intact. A mistake in a calling convention
// or a parameter list corrupts the values or the stack here.

#include <windows.h>

#include <chrono>
#include <cstdio>
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "gateway/quik.h"
#include "gateway/trans2quik_api.h"
#include "platform/headless/fake_system.h"
#include "platform/headless/headless_window.h"
#include "test_values.h"

namespace {

namespace test = velkor::test_values;
using velkor::TQuik;

int passed = 0;
int failed = 0;

void Check(bool ok, const std::string& what) {
  if (ok) {
    ++passed;
  } else {
    ++failed;
    std::printf("FAILED: %s\n", what.c_str());
  }
}

// The folder of this program (UTF-8), with its trailing separator.
std::string ExecutableFolder() {
  wchar_t wide[MAX_PATH] = {};
  const DWORD length = GetModuleFileNameW(nullptr, wide, MAX_PATH);
  char utf8[4 * MAX_PATH] = {};
  WideCharToMultiByte(CP_UTF8, 0, wide, static_cast<int>(length), utf8, sizeof utf8, nullptr,
                      nullptr);
  const std::string module = utf8;
  const auto cut = module.find_last_of("\\/");
  return cut == std::string::npos ? std::string() : module.substr(0, cut + 1);
}

// Runs the window thread until `done` holds or five seconds have passed.
bool RunUntil(platform::HeadlessWindow& window, const std::function<bool()>& done) {
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(5);
  while (!done()) {
    if (std::chrono::steady_clock::now() > deadline) return false;
    window.RunFor(std::chrono::milliseconds(20));
  }
  return true;
}

void MissingLibrary() {
  const velkor::Trans2QuikApi api = velkor::LoadTrans2QuikApi(ExecutableFolder() + "NONE.DLL");
  Check(!api.Complete(), "a missing library gives the empty table");
  platform::FakeSystem system;
  TQuik quik(api, std::make_unique<platform::HeadlessWindow>(), system);
  Check(!quik.IsDllConnected() && quik.SendTransaction("TRANS_ID=1;") == velkor::kNoTrans2Quik,
        "the gateway on the empty table is not connected and sends nothing");
}

void RoundTrips(const velkor::Trans2QuikApi& api) {
  platform::FakeSystem system;
  system.files.insert(std::string(test::kFolder) + "\\info.exe");
  auto owned = std::make_unique<platform::HeadlessWindow>();
  platform::HeadlessWindow& window = *owned;
  auto quik = std::make_unique<TQuik>(api, std::move(owned), system);

  bool status = false, reply = false, order = false, trade = false;
  quik->OnStatus = [&](TQuik&, std::int32_t event, std::int32_t error, const std::string& text) {
    status = true;
    Check(event == test::kStatusEvent && error == test::kStatusError && text == test::kStatusText,
          "status callback arguments");
  };
  quik->OnReply = [&](TQuik&, std::int32_t result, std::int32_t error, std::int32_t code,
                      std::uint32_t trans_id, double order_num, const std::string& text) {
    reply = true;
    Check(result == test::kReplyResult && error == test::kReplyError && code == test::kReplyCode &&
              trans_id == test::kReplyTransId && order_num == test::kReplyOrderNum &&
              text == "TRANS_ID=1;ACTION=NEW_ORDER;",
          "reply callback arguments");
  };
  quik->OnOrderReply = [&](TQuik&, std::int32_t mode, std::uint32_t trans_id, double number,
                           const char* class_code, const char* sec_code, double price,
                           std::int32_t balance, double value, std::int32_t is_sell,
                           std::int32_t order_status, std::int32_t descriptor,
                           const std::string& text) {
    order = true;
    Check(mode == test::kOrderMode && trans_id == test::kOrderTransId &&
              number == test::kOrderNumber && class_code == nullptr && sec_code == nullptr &&
              price == test::kOrderPrice && balance == test::kOrderBalance &&
              value == test::kOrderValue && is_sell == test::kOrderIsSell &&
              order_status == test::kOrderStatus && descriptor == test::kOrderDescriptor &&
              text == test::kClassCode,
          "order callback arguments");
  };
  quik->OnTradeReply = [&](TQuik&, std::int32_t mode, double number, double order_number,
                           const char* class_code, const char* sec_code, double price,
                           std::int32_t qty, std::int32_t is_sell, double value,
                           std::int32_t descriptor, const std::string& text) {
    trade = true;
    Check(mode == test::kTradeMode && number == test::kTradeNumber &&
              order_number == test::kTradeOrderNumber && class_code == nullptr &&
              sec_code == nullptr && price == test::kTradePrice && qty == test::kTradeQty &&
              is_sell == test::kTradeIsSell && value == test::kTradeValue &&
              descriptor == test::kTradeDescriptor && text == test::kClassCode,
          "trade callback arguments");
  };

  quik->QuikPath = test::kFolder;
  Check(quik->Connect() && quik->LastMessage() == test::kConnectMessage &&
            quik->LastErrorCode() == test::kConnectErrorCode,
        "connect hands the folder over and keeps the library's message and code");
  Check(quik->SubscribeOrders(test::kClassCode, "") == test::kNoList &&
            quik->SubscribeTrades(test::kClassCode, test::kSecCode) == test::kAList,
        "an empty security list goes as no list, a list as its text");
  quik->StartOrders();
  quik->StartTrades();
  Check(quik->SendTransaction("TRANS_ID=1;ACTION=NEW_ORDER;") == test::kSendResult,
        "send returns the library's result");
  Check(RunUntil(window, [&] { return status && reply && order && trade; }),
        "all four callbacks arrive on the window thread");

  quik.reset();  // disconnects, since the library says it is connected
  std::int32_t error = 0;
  char message[velkor::kTrans2QuikMessageSize] = {};
  Check(api.IsDllConnected(&error, message, sizeof message) == velkor::kTrans2QuikDllDisconnected,
        "destroying the gateway disconnected it");
}

}  // namespace

int main() {
  MissingLibrary();
  const velkor::Trans2QuikApi api =
      velkor::LoadTrans2QuikApi(ExecutableFolder() + "TRANS2QUIK.DLL");
  Check(api.Complete(), "all eleven functions resolve by their decorated names");
  if (api.Complete()) RoundTrips(api);
  std::printf("gateway: %d passed, %d failed\n", passed, failed);
  return failed == 0 ? 0 : 1;
}
