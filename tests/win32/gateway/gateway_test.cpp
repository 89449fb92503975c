// The gateway against a real library file under Windows: the eleven functions resolve by their
// decorated names, and each of the four callbacks, called from the library's own thread, reaches
// its event on the window thread with every argument intact. A mistake in a calling convention
// or a parameter list corrupts the values or the stack here.

#include <windows.h>

#include <gtest/gtest.h>

#include <chrono>
#include <functional>
#include <memory>
#include <string>

#include "gateway/quik.h"
#include "gateway/trans2quik_api.h"
#include "platform/headless/fake_system.h"
#include "platform/headless/headless_window.h"
#include "test_values.h"

namespace {

namespace test = velkor::test_values;
using velkor::TQuik;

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

TEST(Win32Gateway, MissingLibraryGivesATableThatSendsNothing) {
  const velkor::Trans2QuikApi api = velkor::LoadTrans2QuikApi(ExecutableFolder() + "NONE.DLL");
  EXPECT_FALSE(api.Complete());
  platform::FakeSystem system;
  TQuik quik(api, std::make_unique<platform::HeadlessWindow>(), system);
  EXPECT_FALSE(quik.IsDllConnected());
  EXPECT_EQ(quik.SendTransaction({"TRANS_ID=1;", "", "1"}), velkor::kNoTrans2Quik);
}

TEST(Win32Gateway, EveryCallAndCallbackCarriesItsArgumentsIntact) {
  const velkor::Trans2QuikApi api =
      velkor::LoadTrans2QuikApi(ExecutableFolder() + "TRANS2QUIK.DLL");
  ASSERT_TRUE(api.Complete()) << "all eleven functions resolve by their decorated names";

  platform::FakeSystem system;
  system.files.insert(std::string(test::kFolder) + "\\info.exe");
  auto owned = std::make_unique<platform::HeadlessWindow>();
  platform::HeadlessWindow& window = *owned;
  auto quik = std::make_unique<TQuik>(api, std::move(owned), system);

  bool status = false, reply = false, order = false, trade = false;
  quik->OnStatus = [&](TQuik&, std::int32_t event, std::int32_t error, const std::string& text) {
    status = true;
    EXPECT_EQ(event, test::kStatusEvent);
    EXPECT_EQ(error, test::kStatusError);
    EXPECT_EQ(text, test::kStatusText);
  };
  quik->OnReply = [&](TQuik&, std::int32_t result, std::int32_t error, std::int32_t code,
                      std::uint32_t trans_id, double order_num, const std::string& text) {
    reply = true;
    EXPECT_EQ(result, test::kReplyResult);
    EXPECT_EQ(error, test::kReplyError);
    EXPECT_EQ(code, test::kReplyCode);
    EXPECT_EQ(trans_id, test::kReplyTransId);
    EXPECT_EQ(order_num, test::kReplyOrderNum);
    EXPECT_EQ(text, "TRANS_ID=1;ACTION=NEW_ORDER;");
  };
  quik->OnOrderReply = [&](TQuik&, std::int32_t mode, std::uint32_t trans_id, double number,
                           const char* class_code, const char* sec_code, double price,
                           std::int32_t balance, double value, std::int32_t is_sell,
                           std::int32_t order_status, std::int32_t descriptor,
                           const std::string& text) {
    order = true;
    EXPECT_EQ(mode, test::kOrderMode);
    EXPECT_EQ(trans_id, test::kOrderTransId);
    EXPECT_EQ(number, test::kOrderNumber);
    EXPECT_EQ(class_code, nullptr);
    EXPECT_EQ(sec_code, nullptr);
    EXPECT_EQ(price, test::kOrderPrice);
    EXPECT_EQ(balance, test::kOrderBalance);
    EXPECT_EQ(value, test::kOrderValue);
    EXPECT_EQ(is_sell, test::kOrderIsSell);
    EXPECT_EQ(order_status, test::kOrderStatus);
    EXPECT_EQ(descriptor, test::kOrderDescriptor);
    EXPECT_EQ(text, test::kClassCode);
  };
  quik->OnTradeReply = [&](TQuik&, std::int32_t mode, double number, double order_number,
                           const char* class_code, const char* sec_code, double price,
                           std::int32_t qty, std::int32_t is_sell, double value,
                           std::int32_t descriptor, const std::string& text) {
    trade = true;
    EXPECT_EQ(mode, test::kTradeMode);
    EXPECT_EQ(number, test::kTradeNumber);
    EXPECT_EQ(order_number, test::kTradeOrderNumber);
    EXPECT_EQ(class_code, nullptr);
    EXPECT_EQ(sec_code, nullptr);
    EXPECT_EQ(price, test::kTradePrice);
    EXPECT_EQ(qty, test::kTradeQty);
    EXPECT_EQ(is_sell, test::kTradeIsSell);
    EXPECT_EQ(value, test::kTradeValue);
    EXPECT_EQ(descriptor, test::kTradeDescriptor);
    EXPECT_EQ(text, test::kClassCode);
  };

  // Connect hands the folder over and keeps the library's message and code.
  quik->QuikPath = test::kFolder;
  EXPECT_TRUE(quik->Connect());
  EXPECT_EQ(quik->LastMessage(), test::kConnectMessage);
  EXPECT_EQ(quik->LastErrorCode(), test::kConnectErrorCode);
  // An empty security list goes as no list, a list as its text.
  EXPECT_EQ(quik->SubscribeOrders(test::kClassCode, ""), test::kNoList);
  EXPECT_EQ(quik->SubscribeTrades(test::kClassCode, test::kSecCode), test::kAList);
  quik->StartOrders();
  quik->StartTrades();
  EXPECT_EQ(quik->SendTransaction({"TRANS_ID=1;ACTION=NEW_ORDER;", "", "1"}), test::kSendResult);
  EXPECT_TRUE(RunUntil(window, [&] { return status && reply && order && trade; }))
      << "status " << status << ", reply " << reply << ", order " << order << ", trade " << trade;

  quik.reset();  // disconnects, since the library says it is connected
  std::int32_t error = 0;
  char message[velkor::kTrans2QuikMessageSize] = {};
  EXPECT_EQ(api.IsDllConnected(&error, message, sizeof message),
            velkor::kTrans2QuikDllDisconnected);
}

}  // namespace
