// The library's callbacks on their way to the window thread: each one queued once, raised as its
// event in arrival order, and nothing queued or posted once the component is going.

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <iomanip>
#include <memory>
#include <mutex>
#include <set>
#include <sstream>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

#include "core/cp1251.h"
#include "unit/gateway/quik_fixture.h"

namespace velkor::testing {
namespace {

// Calls the fake library's callbacks directly, from the test's thread or from threads it starts,
// and checks what comes out of the gateway. A callback queues an item and posts a message to the
// headless window; running that window on the test's thread raises the events, which handlers
// write to a log or a vector. Handlers must therefore be assigned before the window runs, and
// results read after it. PendingReplyCount, checked at the end of most paths, shows whether items
// were left unfreed. Two special windows make a post fail or block, to reach moments that plain
// timing would rarely hit.
std::string Code(const char* text) {
  return text == nullptr ? "null" : text;
}

// Every event written down as one line, in the order raised.
class QuikReplies : public QuikFixture {
 protected:
  // Starting orders and trades is what gives the fake its order and trade callbacks. A test that
  // calls Create again has a component on which neither was started, so it should keep to the
  // status and reply callbacks.
  QuikReplies() {
    quik->StartOrders();
    quik->StartTrades();
  }

  // Writes the arguments in the order the event passes them, so a swapped pair shows up as a
  // different line.
  void RecordAll() {
    quik->OnStatus = [this](TQuik& sender, std::int32_t event, std::int32_t error,
                            const std::string& message) {
      Log(sender) << "status " << event << ' ' << error << " '" << message << "'";
    };
    quik->OnReply = [this](TQuik& sender, std::int32_t result, std::int32_t error,
                           std::int32_t reply_code, std::uint32_t trans_id, double order_num,
                           const std::string& message) {
      Log(sender) << "reply " << result << ' ' << error << ' ' << reply_code << ' ' << trans_id
                  << ' ' << order_num << " '" << message << "'";
    };
    quik->OnOrderReply = [this](TQuik& sender, std::int32_t mode, std::uint32_t trans_id,
                                double number, const char* class_code, const char* sec_code,
                                double price, std::int32_t balance, double value,
                                std::int32_t is_sell, std::int32_t status, std::int32_t descriptor,
                                const std::string& message) {
      Log(sender) << "order " << mode << ' ' << trans_id << ' ' << number << ' ' << Code(class_code)
                  << ' ' << Code(sec_code) << ' ' << price << ' ' << balance << ' ' << value << ' '
                  << is_sell << ' ' << status << ' ' << descriptor << " '" << message << "'";
    };
    // The event has is_sell before value, while the library's trade callback has value first:
    // 450.75, 8 going in is written as 8, 450.75.
    quik->OnTradeReply = [this](TQuik& sender, std::int32_t mode, double number,
                                double order_number, const char* class_code, const char* sec_code,
                                double price, std::int32_t qty, std::int32_t is_sell, double value,
                                std::int32_t descriptor, const std::string& message) {
      Log(sender) << "trade " << mode << ' ' << number << ' ' << order_number << ' '
                  << Code(class_code) << ' ' << Code(sec_code) << ' ' << price << ' ' << qty << ' '
                  << is_sell << ' ' << value << ' ' << descriptor << " '" << message << "'";
    };
  }

  // A fresh line of the log; the event must come from our component on the window thread.
  std::ostream& Log(TQuik& sender) {
    EXPECT_EQ(&sender, quik.get());
    EXPECT_EQ(std::this_thread::get_id(), window_thread);
    // The caller goes on writing to the stream after Log returns, so a line is complete only when
    // the next event starts or Lines is called. That is when it is stored.
    if (!line.str().empty()) log.push_back(line.str());
    line.str("");
    // With the default six digits, 1234567890123 would be written as 1.23457e+12 and lost digits
    // would go unseen.
    line << std::setprecision(15);
    return line;
  }
  // Stores the last line too, which no later event has closed.
  std::vector<std::string> Lines() {
    if (!line.str().empty()) log.push_back(line.str());
    line.str("");
    return log;
  }

  // Taken when the fixture is built, on the same thread that later runs the window.
  const std::thread::id window_thread = std::this_thread::get_id();
  std::vector<std::string> log;
  std::ostringstream line;
};

// A null message arrives as an empty text, and transaction id 4000000000 would turn negative if it
// passed through a signed 32-bit value. For orders and trades both code pointers arrive null and
// the class code comes as the message.
TEST_F(QuikReplies, EachCallbackRaisesItsEventWithEveryValueInPlace) {
  RecordAll();
  Fake().status_callback(10, -3, Utf8ToCp1251("Связь есть").c_str());
  Fake().status_callback(11, 0, nullptr);
  Fake().reply_callback(3, 4, 5, 4000000000u, 1234567890123.0, "OK");
  Fake().order_callback(1, 930151, 98765, "SPBFUT", "RIZ1", 150.5, 7, 1054.5, 9, 2, 42);
  Fake().trade_callback(6, 555, 98765, "SPBFUT", "RIZ1", 150.25, 3, 450.75, 8, 77);
  window->RunUntilIdle();
  EXPECT_EQ(Lines(), (std::vector<std::string>{
                         "status 10 -3 'Связь есть'",
                         "status 11 0 ''",
                         "reply 3 4 5 4000000000 1234567890123 'OK'",
                         "order 1 930151 98765 null null 150.5 7 1054.5 9 2 42 'SPBFUT'",
                         "trade 6 555 98765 null null 150.25 3 8 450.75 77 'SPBFUT'",
                     }));
  EXPECT_EQ(PendingReplyCount(), 0u);
}

// The counts are checked before the window runs, so the wakes must come from within the callbacks.
// Four callbacks wake the engine three times in all; the order and the trade account for the
// position reader's two.
TEST_F(QuikReplies, NotificationsWakeTheEngineAndThePositionsReaderBeforeTheWindowThreadRuns) {
  struct Woken : platform::Wakeable {
    // Atomic because a wake is made on whichever thread the callback runs on.
    std::atomic<int> wakes{0};
    void Wake() override { ++wakes; }
  } engine, position;
  TQuik::SetNotificationWake(&engine);
  TQuik::SetPositionWake(&position);
  Fake().status_callback(10, 0, "");
  Fake().reply_callback(3, 4, 5, 6, 7, "OK");
  EXPECT_EQ(position.wakes, 0) << "a reply or a status moves no position";
  Fake().order_callback(1, 930151, 98765, "SPBFUT", "RIZ1", 150.5, 7, 1054.5, 9, 2, 42);
  Fake().trade_callback(6, 555, 98765, "SPBFUT", "RIZ1", 150.25, 3, 450.75, 8, 77);
  EXPECT_EQ(engine.wakes, 3);
  EXPECT_EQ(position.wakes, 2);
  // The wake targets are set through static calls and outlast this component, while both objects
  // are locals of this test. They must be taken out before the test returns; the next trade then
  // shows that nothing is woken.
  TQuik::SetNotificationWake(nullptr);
  TQuik::SetPositionWake(nullptr);
  Fake().trade_callback(6, 556, 98765, "SPBFUT", "RIZ1", 150.25, 3, 450.75, 8, 77);
  EXPECT_EQ(engine.wakes, 3);
  EXPECT_EQ(position.wakes, 2);
  window->RunUntilIdle();
}

TEST_F(QuikReplies, ManyQueuedBeforeTheWindowRunsPostOneMessageThatBringsThemAll) {
  // However many come while the window thread is busy, one message is on its way: they can
  // never fill the thread's message queue.
  std::vector<int> seen;
  quik->OnStatus = [&](TQuik&, std::int32_t event, std::int32_t, const std::string&) {
    seen.push_back(event);
  };
  for (int i = 0; i < 20000; ++i)
    Fake().status_callback(i, 0, "x");
  EXPECT_EQ(window->Pending(), 1u);
  // One message handled, yet all 20000 items are delivered: the handler drains the queue rather
  // than taking one item per message.
  EXPECT_EQ(window->RunUntilIdle(), 1);
  ASSERT_EQ(seen.size(), 20000u);
  for (int i = 0; i < 20000; ++i)
    ASSERT_EQ(seen[i], i);
  // Once drained, the next notification posts again.
  Fake().status_callback(7, 0, "x");
  EXPECT_EQ(window->Pending(), 1u);
}

// A window whose message queue refuses posts while `full` is set, as a full one does.
class FullQueueWindow : public platform::HeadlessWindow {
 public:
  // Returns false without recording anything, so Pending stays at zero for a refused post.
  bool Post(std::uint32_t message, std::uintptr_t wparam, std::intptr_t lparam) override {
    if (full) return false;
    return HeadlessWindow::Post(message, wparam, lparam);
  }
  bool full = false;
};

// Item 11 is queued although its post fails. The gateway must not take that message as being on
// its way, or item 12 would post nothing and both would stay queued. The next successful post
// brings 11 and then 12.
TEST_F(QuikReplies, APostRefusedByAFullQueueLeavesNothingBehindOnceAPostGoes) {
  auto owned = std::make_unique<FullQueueWindow>();
  // Ownership moves to the component on the next line; the reference stays good because the window
  // itself does not move.
  FullQueueWindow& full_window = *owned;
  Create(FakeApi(), std::move(owned));
  std::vector<std::uint32_t> replies;
  quik->OnReply = [&](TQuik&, std::int32_t, std::int32_t, std::int32_t, std::uint32_t trans_id,
                      double, const std::string&) { replies.push_back(trans_id); };
  full_window.full = true;
  Fake().reply_callback(0, 0, 3, 11, 0, "refused post");
  EXPECT_EQ(full_window.Pending(), 0u);
  full_window.full = false;
  Fake().reply_callback(0, 0, 3, 12, 0, "posted");
  full_window.RunUntilIdle();
  EXPECT_EQ(replies, (std::vector<std::uint32_t>{11, 12}));
  EXPECT_EQ(PendingReplyCount(), 0u);
}

// The reply comes first on purpose: an item without a handler must be dropped without holding up
// the status behind it.
TEST_F(QuikReplies, AnItemOfAnUnassignedEventIsFreedWithoutACall) {
  quik->OnStatus = [this](TQuik& sender, std::int32_t event, std::int32_t, const std::string&) {
    Log(sender) << "status " << event;
  };
  Fake().reply_callback(0, 0, 3, 5, 1, "no handler");
  Fake().status_callback(8, 0, "");
  window->RunUntilIdle();
  EXPECT_EQ(Lines(), std::vector<std::string>{"status 8"});
  EXPECT_EQ(PendingReplyCount(), 0u);
}

// The exception ends the handling of the first message, so items 2 and 3 need another one. The
// window catches the exception and keeps its text in errors, once, as only event 1 throws.
TEST_F(QuikReplies, AThrowingHandlerFreesItsItemAndTheRestComeWithTheNextMessage) {
  std::vector<int> seen;
  quik->OnStatus = [&](TQuik&, std::int32_t event, std::int32_t, const std::string&) {
    seen.push_back(event);
    if (event == 1) throw std::runtime_error("handler failed");
  };
  for (int i = 1; i <= 3; ++i)
    Fake().status_callback(i, 0, "");
  window->RunUntilIdle();
  EXPECT_EQ(seen, (std::vector<int>{1, 2, 3}));
  EXPECT_EQ(window->errors, std::vector<std::string>{"handler failed"});
  EXPECT_EQ(PendingReplyCount(), 0u);
}

TEST_F(QuikReplies, TextsArriveWholeWhateverTheirSizeOrBytes) {
  std::vector<std::string> messages;
  quik->OnReply = [&](TQuik&, std::int32_t, std::int32_t, std::int32_t, std::uint32_t, double,
                      const std::string& message) { messages.push_back(message); };
  const std::string huge(1 << 20, 'A');
  std::string bytes;
  // Starts at 1 because the library passes C strings, which end at a zero byte.
  for (int b = 1; b < 256; ++b)
    bytes += static_cast<char>(b);
  Fake().reply_callback(0, 0, 3, 1, 1, huge.c_str());
  Fake().reply_callback(0, 0, 3, 2, 2, bytes.c_str());
  window->RunUntilIdle();
  ASSERT_EQ(messages.size(), 2u);
  EXPECT_EQ(messages[0], huge);
  EXPECT_EQ(messages[1], Cp1251ToUtf8(bytes));
}

TEST_F(QuikReplies, NothingIsQueuedOnceDestructionHasBegun) {
  RecordAll();
  // Copies of the callbacks, so that they can still be called once the component is gone, as a
  // library thread that was late would do.
  const auto status = Fake().status_callback;
  const auto reply = Fake().reply_callback;
  const auto order = Fake().order_callback;
  const auto trade = Fake().trade_callback;
  Fake().status_callback(10, 0, "queued, never delivered");
  quik.reset();  // the window goes with it: a post into it now would touch freed memory
  status(8, 0, "late");
  reply(0, 0, 3, 1, 1, "late");
  order(1, 1, 1, "SPBFUT", "RIZ1", 1, 1, 1, 0, 1, 1);
  trade(1, 1, 1, "SPBFUT", "RIZ1", 1, 1, 1, 0, 1);
  // Covers both sides: the item queued before destruction was freed, and the four late calls added
  // none.
  EXPECT_EQ(PendingReplyCount(), 0u);
  EXPECT_TRUE(Lines().empty());
}

// The library's threads at full speed, with the window thread draining as they go.
TEST_F(QuikReplies, AStormFromFourThreadsArrivesOnTheWindowThreadOnceAndInOrder) {
  constexpr int kThreads = 4;
  constexpr int kEach = 25'000;
  // Filled and read on the window thread alone, as is total, so neither needs a lock.
  std::vector<std::vector<int>> seen(kThreads);
  int total = 0;
  // The status event's two numbers carry the thread's index and its sequence number, and the text
  // repeats the index, so a text paired with the wrong item is caught.
  quik->OnStatus = [&](TQuik&, std::int32_t thread, std::int32_t sequence,
                       const std::string& text) {
    EXPECT_EQ(std::this_thread::get_id(), window_thread);
    EXPECT_EQ(text, std::to_string(thread));
    seen.at(thread).push_back(sequence);
    ++total;
  };
  const Trans2QuikStatusCallback callback = Fake().status_callback;
  std::vector<std::thread> threads;
  for (int t = 0; t < kThreads; ++t) {
    threads.emplace_back([callback, t] {
      const std::string text = std::to_string(t);
      for (int i = 0; i < kEach; ++i)
        callback(t, i, text.c_str());
    });
  }
  // A lost item would keep the loop waiting for ever; the deadline turns that into a failed count.
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(60);
  while (total < kThreads * kEach && std::chrono::steady_clock::now() < deadline) {
    window->RunFor(std::chrono::milliseconds(10));
  }
  for (std::thread& thread : threads)
    thread.join();
  // After the joins no callback can add anything, so this run takes whatever is left.
  window->RunUntilIdle();
  EXPECT_EQ(total, kThreads * kEach);
  // Order is promised within one thread's calls, not between threads, so each sequence is checked
  // by itself.
  for (int t = 0; t < kThreads; ++t) {
    ASSERT_EQ(seen[t].size(), static_cast<std::size_t>(kEach));
    for (int i = 0; i < kEach; ++i)
      ASSERT_EQ(seen[t][i], i) << "thread " << t;
  }
  EXPECT_EQ(PendingReplyCount(), 0u);
  EXPECT_EQ(window->Pending(), 0u);
}

// Callbacks keep coming while the component and its window are destroyed: none may post into
// the destroyed window (the sanitizer builds catch it), and none is left blocked.
TEST_F(QuikReplies, CallbacksRacingTheDestructionNeverTouchTheDestroyedWindow) {
  const Trans2QuikStatusCallback status = Fake().status_callback;
  const Trans2QuikTradeCallback trade = Fake().trade_callback;
  std::atomic<bool> stop{false};
  // Counts rounds of one status and one trade, not single callbacks.
  std::atomic<int> calls{0};
  std::vector<std::thread> threads;
  for (int t = 0; t < 4; ++t) {
    threads.emplace_back([&, t] {
      while (!stop.load()) {
        status(t, 0, "racing");
        trade(1, 1, 1, "SPBFUT", "RIZ1", 1, 1, 1, 0, 1);
        ++calls;
      }
    });
  }
  // Nobody drains: the queue grows only for as long as this takes.
  while (calls.load() < 1000)
    std::this_thread::yield();
  // By now at least 1000 rounds have run and the threads are still calling, so destruction meets
  // callbacks at arbitrary points.
  quik.reset();
  const int at_destruction = calls.load();
  // Another 1000 rounds must finish after destruction, which shows that callbacks still return.
  // The joins below then show that no single thread is stuck.
  while (calls.load() < at_destruction + 1000)
    std::this_thread::yield();
  stop = true;
  for (std::thread& thread : threads)
    thread.join();
  EXPECT_EQ(PendingReplyCount(), 0u);
}

// A window whose Post holds the posting thread until the test lets it go, and which tells
// whether it was destroyed while a post was still inside it.
class GatedWindow : public platform::HeadlessWindow {
 public:
  // Shared by the test and the window, because the test reads the flags after the window is gone.
  // All of them are guarded by lock.
  struct Gate {
    std::mutex lock;
    std::condition_variable changed;
    bool entered = false;
    bool released = false;
    bool destroyed = false;
    bool destroyed_while_posting = false;
  };
  explicit GatedWindow(std::shared_ptr<Gate> gate) : gate_(std::move(gate)) {}
  ~GatedWindow() override {
    std::lock_guard lock(gate_->lock);
    gate_->destroyed = true;
    // Entered but not released means a thread is still waiting inside Post.
    gate_->destroyed_while_posting = gate_->entered && !gate_->released;
  }
  bool Post(std::uint32_t message, std::uintptr_t wparam, std::intptr_t lparam) override {
    {
      // The lock is given up before the post is passed on. Once released is set it stays set, so
      // later posts go straight through.
      std::unique_lock lock(gate_->lock);
      gate_->entered = true;
      gate_->changed.notify_all();
      gate_->changed.wait(lock, [this] { return gate_->released; });
    }
    return HeadlessWindow::Post(message, wparam, lparam);
  }

 private:
  const std::shared_ptr<Gate> gate_;
};

TEST_F(QuikReplies, DestructionWaitsForACallbackThatIsStillPosting) {
  auto gate = std::make_shared<GatedWindow::Gate>();
  Create(FakeApi(), std::make_unique<GatedWindow>(gate));
  std::thread library([status = Fake().status_callback] { status(10, 0, "posting"); });
  {
    std::unique_lock lock(gate->lock);
    // Destruction must not start before the library's thread is inside Post, or there would be
    // nothing to wait for.
    gate->changed.wait(lock, [&] { return gate->entered; });
  }
  std::thread destroyer([this] { quik.reset(); });
  // Gives a destructor that does not wait time to reach the window. If the pause is too short on a
  // slow machine, the check may miss a failure but cannot report a false one.
  std::this_thread::sleep_for(std::chrono::milliseconds(50));
  {
    std::lock_guard lock(gate->lock);
    EXPECT_FALSE(gate->destroyed);
    gate->released = true;
    gate->changed.notify_all();
  }
  // The destroyer can finish only after the gate is released, so joining it any earlier would hang
  // the test.
  destroyer.join();
  library.join();
  EXPECT_TRUE(gate->destroyed);
  EXPECT_FALSE(gate->destroyed_while_posting);
  EXPECT_EQ(PendingReplyCount(), 0u);
}

// The window thread and the engine send at once: every text arrives whole, and the message and
// code kept afterwards belong to one and the same call.
TEST_F(QuikReplies, TransactionsSentFromTwoThreadsAtOnceKeepTheirOwnBuffers) {
  // The fake answers with the transaction's own text as the message and its length as the code,
  // which the last two checks rely on.
  Fake().echo_transaction = true;
  constexpr int kEach = 2000;
  const auto send = [this](char tag) {
    for (int i = 0; i < kEach; ++i) {
      // Tag and number make each text unique, and the length varies from call to call. The
      // longest, for i = 1999, is 200 + 1 + 4 = 205 bytes, which fits the 256-byte message buffer.
      quik->SendTransaction(TextOnly(std::string(1 + i % 200, tag) + ";" + std::to_string(i)));
      const std::string message = quik->LastMessage();
      // The other thread may have sent in between, so the message need not be this call's own;
      // only its presence can be checked here.
      EXPECT_FALSE(message.empty());
    }
  };
  std::thread engine(send, 'E');
  send('W');
  engine.join();
  std::set<std::string> sent(Fake().sent.begin(), Fake().sent.end());
  // Texts mixed up between the threads would produce duplicates or strange entries; 4000 different
  // ones are expected.
  EXPECT_EQ(sent.size(), 2u * kEach);
  EXPECT_EQ(sent.count(quik->LastMessage()), 1u);
  // If message and code came from different calls, the length would not match the code.
  EXPECT_EQ(static_cast<std::size_t>(quik->LastErrorCode()), quik->LastMessage().size());
}

}  // namespace
}  // namespace velkor::testing
