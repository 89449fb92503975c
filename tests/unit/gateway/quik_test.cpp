// The gateway's calls into the library: what it hands over and what it makes of the answers.

#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <stdexcept>
#include <string>

#include "core/cp1251.h"
#include "unit/gateway/quik_fixture.h"

namespace velkor::testing {
namespace {

using QuikCalls = QuikFixture;

// The file present is info.ex, one letter short, so the check must be for the exact name. The
// message and code 2 are the gateway's own, as the library is not called.
TEST_F(QuikCalls, ConnectWithoutTheTerminalProgramLeavesTheLibraryAlone) {
  quik->QuikPath = "C:\\QUIK";
  system.files.insert("C:\\QUIK\\info.ex");
  EXPECT_FALSE(quik->Connect());
  EXPECT_EQ(Fake().connect_calls, 0);
  EXPECT_EQ(quik->LastMessage(), "Не задан путь к info.exe");
  EXPECT_EQ(quik->LastErrorCode(), 2);
}

// The file is looked up under its UTF-8 name, while the library gets the folder in CP1251 and its
// message is converted back. Code 7 is kept although Connect succeeds.
TEST_F(QuikCalls, ConnectHandsTheFolderInTheAnsiCodePageAndKeepsTheAnswer) {
  quik->QuikPath = "C:\\Квик";
  system.files.insert("C:\\Квик\\info.exe");
  Fake().message = Utf8ToCp1251("Соединение установлено");
  Fake().error_code = 7;
  EXPECT_TRUE(quik->Connect());
  EXPECT_EQ(Fake().connect_folder, Utf8ToCp1251("C:\\Квик"));
  EXPECT_EQ(quik->LastMessage(), "Соединение установлено");
  EXPECT_EQ(quik->LastErrorCode(), 7);
}

TEST_F(QuikCalls, EachStateCallIsTrueForItsOwnResultCodeOnly) {
  // QuikPath is not set here, so this is the name Connect looks for; without it Connect would fail
  // before asking the library.
  system.files.insert("\\info.exe");
  // One row per call: the fake's field that holds its answer, the gateway method to run, and the
  // expected result for each code.
  struct Case {
    const char* call;
    std::int32_t FakeTrans2Quik::*result;
    std::function<bool(TQuik&)> run;
    std::map<std::int32_t, bool> answers;
  };
  // Codes that mean yes to one call mean no to another: 8 is true for IsQuikConnected but false
  // for IsDllConnected, 10 the other way round, and 0 is a success only for the first two.
  const Case cases[] = {
      {"Connect", &FakeTrans2Quik::connect_result, &TQuik::Connect, {{0, true}, {1, false}}},
      {"Disconnect",
       &FakeTrans2Quik::disconnect_result,
       &TQuik::Disconnect,
       {{0, true}, {2, false}}},
      {"IsDllConnected",
       &FakeTrans2Quik::dll_connected_result,
       &TQuik::IsDllConnected,
       {{10, true}, {11, false}, {8, false}, {0, false}}},
      {"IsQuikConnected",
       &FakeTrans2Quik::quik_connected_result,
       &TQuik::IsQuikConnected,
       {{8, true}, {9, false}, {10, false}, {0, false}}},
  };
  for (const Case& c : cases) {
    for (const auto& [code, expected] : c.answers) {
      SCOPED_TRACE(std::string(c.call) + " answered " + std::to_string(code));
      Fake().*c.result = code;
      EXPECT_EQ(c.run(*quik), expected);
    }
  }
}

// A message that fills all 256 bytes has no zero at its end, so the gateway must stop at the
// buffer's size. Reading it as a C string would run past the end.
TEST_F(QuikCalls, EveryCallHandsAFreshBufferAndKeepsAMessageThatFillsIt) {
  system.files.insert("\\info.exe");
  Fake().message = std::string(300, 'x');  // the fake writes the first 256 bytes, no zero byte
  Fake().error_code = -5;
  quik->Connect();
  quik->Disconnect();
  quik->IsDllConnected();
  quik->IsQuikConnected();
  quik->SendTransaction(TextOnly("TRANS_ID=1;"));
  EXPECT_FALSE(Fake().buffer_not_clean);
  // The two registrations at construction and the five calls above.
  EXPECT_EQ(Fake().buffer_sizes, std::vector<std::uint32_t>(7, 256));
  EXPECT_EQ(quik->LastMessage(), std::string(256, 'x'));
  EXPECT_EQ(quik->LastErrorCode(), -5);
}

// An empty list reaches the library as no list at all, while a filled one is passed unchanged. The
// results -3 and 4 come back as they are, with no translation into success or failure.
TEST_F(QuikCalls, SubscriptionsHandAnEmptyListAsNoListAndReturnTheLibrarysResult) {
  Fake().subscribe_result = -3;
  Fake().start_result = 4;
  EXPECT_EQ(quik->SubscribeOrders("SPBFUT", ""), -3);
  EXPECT_EQ(quik->SubscribeTrades("SPBFUT", "RIZ1,LKZ1"), -3);
  EXPECT_EQ(quik->StartOrders(), 4);
  EXPECT_EQ(quik->StartTrades(), 4);
  ASSERT_EQ(Fake().order_subscriptions.size(), 1u);
  EXPECT_EQ(Fake().order_subscriptions[0].class_code, "SPBFUT");
  EXPECT_EQ(Fake().order_subscriptions[0].sec_codes, std::nullopt);
  ASSERT_EQ(Fake().trade_subscriptions.size(), 1u);
  EXPECT_EQ(Fake().trade_subscriptions[0].sec_codes, "RIZ1,LKZ1");
  EXPECT_NE(Fake().order_callback, nullptr);
  EXPECT_NE(Fake().trade_callback, nullptr);
}

TEST_F(QuikCalls, SendTransactionHandsTheTextInTheAnsiCodePage) {
  Fake().send_result = 6;
  const std::string text = "TRANS_ID=5;ACCOUNT=Счёт;";
  EXPECT_EQ(quik->SendTransaction(TextOnly(text)), 6);
  // An empty text is handed over like any other; the gateway does not filter it.
  EXPECT_EQ(quik->SendTransaction(TextOnly("")), 6);
  EXPECT_EQ(Fake().sent, (std::vector<std::string>{Utf8ToCp1251(text), ""}));
}

TEST_F(QuikCalls, DestructionDisconnectsOnceAndOnlyWhenConnected) {
  for (const auto& [state, disconnects] :
       {std::pair{kTrans2QuikDllConnected, 1}, std::pair{kTrans2QuikDllDisconnected, 0}}) {
    SCOPED_TRACE(state);
    ResetFake();
    Create(FakeApi());
    // Set after Create, which destroys the component before it. Set earlier, the fixture's own
    // component would disconnect as well in the first round and the count would be 2.
    Fake().dll_connected_result = state;
    quik.reset();
    EXPECT_EQ(Fake().disconnect_calls, disconnects);
  }
}

// The fixture already holds a component. The library's callbacks carry no argument that could tell
// two apart, which is why Create drops the old one first.
TEST_F(QuikCalls, OnlyOneComponentCanListenAtATime) {
  EXPECT_THROW(TQuik(FakeApi(), std::make_unique<platform::HeadlessWindow>(), system),
               std::logic_error);
}

// The second table lacks StartTrades alone, yet all the calls must fail: a partly loaded library
// counts as none.
TEST_F(QuikCalls, AMissingOrIncompleteLibraryMakesEveryCallFail) {
  Trans2QuikApi gap = FakeApi();
  gap.StartTrades = nullptr;
  for (const Trans2QuikApi& api : {Trans2QuikApi{}, gap}) {
    Create(api);
    // Clears the counts left by building this component and dropping the one before it.
    ResetFake();
    // The fake would answer "connected" and the program file exists, so a failure below can come
    // only from the gateway's own check of the table.
    Fake().dll_connected_result = kTrans2QuikDllConnected;
    Fake().quik_connected_result = kTrans2QuikQuikConnected;
    quik->QuikPath = "C:\\QUIK";
    system.files.insert("C:\\QUIK\\info.exe");
    EXPECT_FALSE(quik->Connect());
    EXPECT_FALSE(quik->IsDllConnected());
    EXPECT_FALSE(quik->IsQuikConnected());
    EXPECT_FALSE(quik->Disconnect());
    EXPECT_EQ(quik->SubscribeOrders("SPBFUT", ""), kNoTrans2Quik);
    EXPECT_EQ(quik->StartOrders(), kNoTrans2Quik);
    EXPECT_EQ(quik->SubscribeTrades("SPBFUT", ""), kNoTrans2Quik);
    EXPECT_EQ(quik->StartTrades(), kNoTrans2Quik);
    EXPECT_EQ(quik->SendTransaction(TextOnly("TRANS_ID=1;")), kNoTrans2Quik);
    EXPECT_EQ(quik->LastErrorCode(), kNoTrans2Quik);
    // The destructor must not disconnect either, though the fake says it is connected; the sum on
    // the next line includes it.
    quik.reset();
    EXPECT_EQ(Fake().connect_calls + Fake().disconnect_calls, 0);
    EXPECT_TRUE(Fake().sent.empty() && Fake().order_subscriptions.empty());
  }
}

TEST(Trans2QuikBinding, TakesAllElevenDecoratedNamesOrNone) {
  const Trans2QuikApi fake = FakeApi();
  using Symbol = platform::DynamicLibrary::Symbol;
  const auto symbol = [](auto function) { return reinterpret_cast<Symbol>(function); };
  // The number after @ is the size of the arguments in bytes under 32-bit stdcall, so a name with
  // the wrong size would not be found.
  const std::map<std::string, Symbol> exports = {
      {"_TRANS2QUIK_SET_CONNECTION_STATUS_CALLBACK@16", symbol(fake.SetConnectionStatusCallback)},
      {"_TRANS2QUIK_SET_TRANSACTIONS_REPLY_CALLBACK@16", symbol(fake.SetTransactionsReplyCallback)},
      {"_TRANS2QUIK_CONNECT@16", symbol(fake.Connect)},
      {"_TRANS2QUIK_DISCONNECT@12", symbol(fake.Disconnect)},
      {"_TRANS2QUIK_IS_DLL_CONNECTED@12", symbol(fake.IsDllConnected)},
      {"_TRANS2QUIK_IS_QUIK_CONNECTED@12", symbol(fake.IsQuikConnected)},
      {"_TRANS2QUIK_SEND_ASYNC_TRANSACTION@16", symbol(fake.SendAsyncTransaction)},
      {"_TRANS2QUIK_SUBSCRIBE_ORDERS@8", symbol(fake.SubscribeOrders)},
      {"_TRANS2QUIK_START_ORDERS@4", symbol(fake.StartOrders)},
      {"_TRANS2QUIK_SUBSCRIBE_TRADES@8", symbol(fake.SubscribeTrades)},
      {"_TRANS2QUIK_START_TRADES@4", symbol(fake.StartTrades)},
  };
  // Binds through a lookup that hides one export. A name that is not in the table hides nothing.
  const auto bind = [&](const std::string& missing) {
    return BindTrans2QuikApi([&](const std::string& name) -> Symbol {
      const auto it = exports.find(name);
      return it == exports.end() || name == missing ? nullptr : it->second;
    });
  };
  const Trans2QuikApi all = bind("");
  ASSERT_TRUE(all.Complete());
  EXPECT_EQ(all.Connect, fake.Connect);
  EXPECT_EQ(all.StartTrades, fake.StartTrades);
  EXPECT_EQ(all.SubscribeOrders, fake.SubscribeOrders);
  // Whichever export is missing, Connect must be null too: the whole table is given up, not just
  // the gap.
  for (const auto& [name, address] : exports) {
    SCOPED_TRACE(name);
    const Trans2QuikApi api = bind(name);
    EXPECT_FALSE(api.Complete());
    EXPECT_EQ(api.Connect, nullptr);
  }
}

}  // namespace
}  // namespace velkor::testing
