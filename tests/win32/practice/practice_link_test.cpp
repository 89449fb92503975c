// The practice trading library against a practice terminal in another process, under Wine: a
// thousand transactions arrive whole and in order, malformed texts are refused without harm, every
// link begins with the report of the orders and trades known already, the connection events
// follow the terminal's links, and a terminal that dies is noticed within a second without any
// call hanging.

#include <windows.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <condition_variable>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <utility>
#include <vector>

#include "gateway/trans2quik_api.h"
#include "practice/win32/port_file.h"
#include "practice/win32/text_codes.h"
#include "practice/win32/wire_text.h"
#include "terminal_process.h"

namespace {

using Clock = std::chrono::steady_clock;
using practice_test::Control;
using practice_test::TerminalProcess;

// The suite judges the library by the codes its calls return and by what it calls back. Four plain
// callbacks turn their arguments into one of these records, with unused fields left at zero, and
// hand it to the recorder, possibly on another thread. A case empties the recorder, acts on the
// library or the terminal, waits for a condition on the recorded events, then takes them and
// checks their order. Library, terminal and recorder are shared, so a case builds on the orders
// and the link left by the one before.
struct Event {
  // An order or trade of a first report (mode 1, or 2 for its end) is a kReport.
  enum Kind { kStatus, kReply, kOrder, kTrade, kReport } kind;
  std::int32_t value = 0;  // event code, result, or order status
  std::int32_t reply_code = 0;
  std::uint32_t trans_id = 0;
  double number = 0;  // order number
  std::string text;
  DWORD thread = 0;
  std::int32_t mode = 0;
  // Tells the two first reports apart, since orders and trades in them both have the kind kReport.
  bool trade = false;
};

// Everything the library called back, in the order it called.
class Recorder {
 public:
  // Runs on whichever thread the library calls from and notes that thread here, so the callbacks
  // need not fill it in.
  void Add(Event event) {
    event.thread = GetCurrentThreadId();
    {
      // Held in an inner block so that it is free again before the notification; a woken waiter
      // can then take it at once.
      const std::lock_guard lock(mutex_);
      events_.push_back(std::move(event));
    }
    changed_.notify_all();
  }
  // Waits until `done` holds for the events; false on timeout.
  bool WaitUntil(const std::function<bool(const std::vector<Event>&)>& done, int timeout_ms) {
    // The condition is tested before any waiting, so events recorded earlier count as well. It
    // runs with the lock held and therefore must not call the recorder itself.
    std::unique_lock lock(mutex_);
    return changed_.wait_for(lock, std::chrono::milliseconds(timeout_ms),
                             [&] { return done(events_); });
  }
  std::vector<Event> Take() {
    const std::lock_guard lock(mutex_);
    // Moves the events out and leaves an empty list. Cases also call it just to discard old
    // events, so that these can't satisfy the next wait.
    return std::exchange(events_, {});
  }

 private:
  std::mutex mutex_;
  std::condition_variable changed_;
  std::vector<Event> events_;
};

// Global because the callbacks are plain functions with no argument through which an object could
// be passed.
Recorder recorder;

void VELKOR_STDCALL OnStatus(std::int32_t event, std::int32_t, const char* info) {
  // A null text becomes an empty one, as a std::string can't be built from a null pointer.
  recorder.Add({Event::kStatus, event, 0, 0, 0, info ? info : ""});
}
void VELKOR_STDCALL OnReply(std::int32_t result, std::int32_t, std::int32_t reply_code,
                            std::uint32_t trans_id, double order_num, const char* message) {
  recorder.Add({Event::kReply, result, reply_code, trans_id, order_num, message ? message : ""});
}
void VELKOR_STDCALL OnOrder(std::int32_t mode, std::uint32_t trans_id, double number, const char*,
                            const char*, double, std::int32_t, double, std::int32_t,
                            std::int32_t status, std::int32_t) {
  // Mode 0 marks something new, any other mode a part of the first report. The mode is kept so
  // that the end of the report, 2, can be recognised.
  recorder.Add({mode == 0 ? Event::kOrder : Event::kReport, status, 0, trans_id, number, "", 0,
                mode, false});
}
void VELKOR_STDCALL OnTrade(std::int32_t mode, double, double order_number, const char*,
                            const char*, double, std::int32_t, double, std::int32_t, std::int32_t) {
  // The number stored is that of the order the trade belongs to, not the trade's own.
  recorder.Add(
      {mode == 0 ? Event::kTrade : Event::kReport, 0, 0, 0, order_number, "", 0, mode, true});
}

// Both first reports of a link have ended.
bool ReportsEnded(const std::vector<Event>& events) {
  // One end comes from the orders and one from the trades, hence two. The count covers all
  // recorded events, so ends left from an earlier link must be taken out first.
  return std::count_if(events.begin(), events.end(),
                       [](const Event& e) { return e.kind == Event::kReport && e.mode == 2; }) == 2;
}

std::size_t Count(const std::vector<Event>& events, Event::Kind kind) {
  return static_cast<std::size_t>(std::count_if(events.begin(), events.end(),
                                                [kind](const Event& e) { return e.kind == kind; }));
}

// Tells whether the code came at some point since the last Take, not whether it is the latest
// state.
bool HasStatus(const std::vector<Event>& events, std::int32_t code) {
  return std::any_of(events.begin(), events.end(), [code](const Event& e) {
    return e.kind == Event::kStatus && e.value == code;
  });
}

// The library as the program uses it.
struct Library {
  velkor::Trans2QuikApi api;
  std::string message;

  std::int32_t Connect(const std::wstring& folder) {
    // An ANSI code page may need two bytes for a character, hence the double size, plus one byte
    // for the terminator that the length of -1 includes. The string keeps its spare zeros, so it
    // is passed on by c_str.
    std::string ansi(folder.size() * 2 + 1, '\0');
    WideCharToMultiByte(CP_ACP, 0, folder.c_str(), -1, ansi.data(), static_cast<int>(ansi.size()),
                        nullptr, nullptr);
    return Call([&](std::int32_t* e, char* m) { return api.Connect(ansi.c_str(), e, m, 256); });
  }
  std::int32_t Send(const std::string& text) {
    return Call([&](std::int32_t* e, char* m) {
      return api.SendAsyncTransaction(text.c_str(), e, m, 256);
    });
  }
  // Answers 10 while the library is linked to the terminal and 11 when it is not.
  std::int32_t DllState() {
    return Call([&](auto e, auto m) { return api.IsDllConnected(e, m, 256); });
  }
  // Answers 8 while the terminal has its server and 9 when it has not, or when the terminal itself
  // can't be reached.
  std::int32_t QuikState() {
    return Call([&](auto e, auto m) { return api.IsQuikConnected(e, m, 256); });
  }
  std::int32_t Disconnect() {
    return Call([&](auto e, auto m) { return api.Disconnect(e, m, 256); });
  }

 private:
  template <typename F>
  std::int32_t Call(F call) {
    // Zeroed, so the message is empty when the library writes none. The size must match the 256
    // that each caller passes on. The message of the previous call is overwritten even when this
    // one succeeds.
    char buffer[256] = {};
    std::int32_t error = 0;
    const std::int32_t result = call(&error, buffer);
    message = buffer;
    return result;
  }
};

Library library;

// NewOrder(7, false, 140070) gives an order to buy one contract at 140070 with TRANS_ID=7. The
// journal check compares whole texts, so the order of the keys matters there.
std::string NewOrder(int trans_id, bool sell, int price) {
  return "TRANS_ID=" + std::to_string(trans_id) +
         ";ACTION=NEW_ORDER;CLASSCODE=SPBFUT;SECCODE=RIZ1;ACCOUNT=SPBFUT;OPERATION=" +
         (sell ? "S" : "B") + ";PRICE=" + std::to_string(price) + ";QUANTITY=1;TYPE=L;";
}

// The order number a reply's message gives in the form "words: N, words: M", as the program
// reads it when the number itself is missing; -1 when the message has no such form.
long long NumberInMessage(const std::string& message) {
  // From "order: 15, rest: 20" it cuts "15" between the first colon and the comma, and "20" after
  // the next colon. When there is no colon, the search for the comma starts at npos and finds
  // nothing, so the one check below covers both.
  const std::size_t colon = message.find(':');
  const std::size_t comma = message.find(',', colon);
  if (colon == std::string::npos || comma == std::string::npos) return -1;
  const std::size_t second = message.find(':', comma);
  if (second == std::string::npos) return -1;
  std::string first = message.substr(colon + 1, comma - colon - 1);
  std::string last = message.substr(second + 1);
  const auto trim = [](std::string& s) {
    // A part made of spaces alone is erased whole here, and the next line then works on an empty
    // string without harm.
    s.erase(0, s.find_first_not_of(' '));
    s.erase(s.find_last_not_of(' ') + 1);
  };
  trim(first);
  trim(last);
  const auto number = velkor::practice::ParseInt64(first);
  // Both parts must be numbers, although just the first is returned: "order: 15, rest: none" gives
  // -1.
  if (!number || !velkor::practice::ParseInt64(last)) return -1;
  return *number;
}

// One terminal and one connection to it for the whole suite; the cases run in order, the last
// one ends the terminal.
class PracticeLink : public testing::Test {
 public:
  static void SetUpTestSuite() {
    // The callbacks and subscriptions are set before connecting, so the events and first reports
    // of the first link are not lost. A failure can't stop the suite from here; it leaves the
    // connection result at -1 for SetUp to find.
    library.api = velkor::LoadTrans2QuikApi(
        velkor::practice::WideToUtf8(velkor::practice::ModuleFolder() + L"TRANS2QUIK.DLL"));
    if (!library.api.Complete()) return;
    char buffer[256];
    std::int32_t error = 0;
    library.api.SetConnectionStatusCallback(OnStatus, &error, buffer, 256);
    library.api.SetTransactionsReplyCallback(OnReply, &error, buffer, 256);
    library.api.SubscribeOrders("SPBFUT", nullptr);
    library.api.StartOrders(OnOrder);
    library.api.SubscribeTrades("SPBFUT", nullptr);
    library.api.StartTrades(OnTrade);
    terminal_ = std::make_unique<TerminalProcess>(practice_test::NewFolder(L"practice-link"),
                                                  L"--paused --walk-ms 0");
    // Connects only to a terminal that reported itself ready; after a timeout the result stays at
    // -1.
    if (terminal_->WaitReady(20000)) connected_ = library.Connect(terminal_->folder());
  }
  // Lets the terminal go at the end of the suite instead of at the destruction of static objects
  // after main.
  static void TearDownTestSuite() { terminal_.reset(); }

 protected:
  void SetUp() override {
    // A fatal failure in SetUp keeps the body of the case from running. That is what makes
    // terminal() valid there: a connection result of 0 implies that the process object exists.
    ASSERT_TRUE(library.api.Complete()) << "TRANS2QUIK.DLL has every function";
    ASSERT_EQ(connected_, 0) << "no terminal to connect to: " << library.message;
  }
  static TerminalProcess& terminal() { return *terminal_; }

 private:
  static inline std::unique_ptr<TerminalProcess> terminal_;
  static inline std::int32_t connected_ = -1;
};

TEST_F(PracticeLink, ConnectsToTheTerminal) {
  EXPECT_EQ(library.DllState(), 10);
  EXPECT_EQ(library.QuikState(), 8);
}

TEST_F(PracticeLink, AThousandTransactionsArriveWholeAndInOrder) {
  // Removes the events of the connection made for the suite, which would otherwise mix with the
  // replies.
  recorder.Take();
  constexpr int kCount = 1000;
  std::vector<std::string> texts;
  // Odd identifiers buy at up to 140490 and even ones sell at 160000 or more, so the orders can't
  // match each other: the first buys at 140010, the second sells at 160020.
  for (int i = 1; i <= kCount; ++i)
    texts.push_back(i % 2 ? NewOrder(i, false, 140000 + 10 * (i % 50))
                          : NewOrder(i, true, 160000 + 10 * (i % 50)));
  const auto start = Clock::now();
  int refused_calls = 0;
  // Sent back to back without waiting for replies, so that the order under load is tested. The
  // comparison adds 1 for each call that is refused.
  for (const std::string& text : texts)
    refused_calls += library.Send(text) != 0;
  EXPECT_EQ(refused_calls, 0);
  // Waits for both kinds, since a reply and the status of its order are separate callbacks.
  const bool all = recorder.WaitUntil(
      [&](const std::vector<Event>& e) {
        return Count(e, Event::kReply) == kCount && Count(e, Event::kOrder) == kCount;
      },
      60000);
  EXPECT_TRUE(all) << "every reply and order status arrived";
  std::printf(
      "  %d transactions answered in %lld ms\n", kCount,
      static_cast<long long>(
          std::chrono::duration_cast<std::chrono::milliseconds>(Clock::now() - start).count()));
  const std::vector<Event> events = recorder.Take();

  std::uint32_t expected_id = 1;
  double last_number = 0;
  std::vector<int> seen(kCount + 1, 0);  // 1: replied, 2: its order status followed
  for (const Event& e : events) {
    EXPECT_NE(e.thread, GetCurrentThreadId()) << "callbacks come from the library's own thread";
    if (e.kind == Event::kReply) {
      // Replies must come in the order of sending: the expected identifier starts at 1 and rises
      // by one with each reply, to end at 1001.
      EXPECT_EQ(e.trans_id, expected_id);
      EXPECT_EQ(e.value, 0);
      // Code 3 stands for an accepted transaction; the refusals in the next case must carry
      // another one.
      EXPECT_EQ(e.reply_code, 3);
      EXPECT_TRUE(e.number > last_number) << "order numbers rise: " << e.text;
      // The number in the text and the one passed as a double must agree; a double holds whole
      // numbers exactly up to 2^53.
      EXPECT_EQ(static_cast<double>(NumberInMessage(e.text)), e.number);
      last_number = e.number;
      // The bound keeps an unexpected identifier from writing outside the table; the check above
      // has already reported it.
      if (e.trans_id <= kCount) seen[e.trans_id] = 1;
      ++expected_id;
    } else if (e.kind == Event::kOrder && e.trans_id >= 1 && e.trans_id <= kCount) {
      // Also catches a status that comes twice, as the second would find 2 here.
      EXPECT_EQ(seen[e.trans_id], 1) << "the reply comes before its order's status";
      EXPECT_EQ(e.value, 1);
      seen[e.trans_id] = 2;
    }
  }
  EXPECT_EQ(expected_id, static_cast<std::uint32_t>(kCount + 1));

  const auto journal = practice_test::ReadLines(terminal().folder() + L"journal.txt");
  // Fatal, because the comparison below reads the value.
  ASSERT_TRUE(journal.has_value()) << "the journal reads";
  EXPECT_EQ(*journal, texts) << "the journal holds every text, in order";
}

TEST_F(PracticeLink, MalformedTextsAreRefusedWithoutHarm) {
  struct Case {
    const char* name;
    std::string text;
  };
  // The position in the list matters: the text with a line break must stay third from the end,
  // where the journal check below looks for it.
  const std::vector<Case> cases = {
      {"a missing key", "TRANS_ID=2001;ACTION=NEW_ORDER;CLASSCODE=SPBFUT;SECCODE=RIZ1;"},
      {"garbage bytes", "TRANS_ID=2002;\x01\xff\xfe=;;==\x7f\x80 \x98"},
      {"no pairs at all", "hello"},
      {"an empty text", ""},
      {"a line break inside", "TRANS_ID=2005;ACTION=NEW_ORDER\r\n;CLASSCODE=SPBFUT;"},
      {"a price off the step", NewOrder(2006, false, 140005)},
      {"a 1 MB line", "TRANS_ID=2007;ACTION=NEW_ORDER;" + std::string(1u << 20, 'A')},
  };
  const auto before = practice_test::ReadLines(terminal().folder() + L"journal.txt");
  for (const Case& c : cases) {
    recorder.Take();
    EXPECT_EQ(library.Send(c.text), 0) << "sent: " << c.name;
    // Even the empty text and the one without pairs must be answered. The wait ends at the first
    // reply, so the recorder is emptied before each text to keep replies from being credited to
    // the wrong one.
    const bool replied = recorder.WaitUntil(
        [](const std::vector<Event>& e) { return Count(e, Event::kReply) == 1; }, 10000);
    EXPECT_TRUE(replied) << "one reply to " << c.name;
    const std::vector<Event> events = recorder.Take();
    for (const Event& e : events) {
      if (e.kind != Event::kReply) continue;
      EXPECT_TRUE(e.reply_code != 3 && !e.text.empty()) << "refused with a reason: " << c.name;
    }
  }
  const auto after = practice_test::ReadLines(terminal().folder() + L"journal.txt");
  EXPECT_TRUE(before && after) << "the journal reads";
  if (before && after) {
    EXPECT_EQ(after->size(), before->size() + cases.size()) << "each malformed text is one line";
    // Guards the subtraction: the size is unsigned, and 2 - 3 would wrap to a huge index.
    if (after->size() >= 3) {
      // The line break is stored as the visible characters \r\n, which keeps one journal line for
      // one text.
      EXPECT_EQ(after->at(after->size() - 3),
                "TRANS_ID=2005;ACTION=NEW_ORDER\\r\\n;CLASSCODE=SPBFUT;");
    }
  }

  // Too long for the library to pass on at all: refused by the call itself, no reply follows.
  EXPECT_NE(library.Send(std::string(3u << 20, 'B')), 0) << "a 3 MB text is refused by the call";

  // The terminal still trades.
  recorder.Take();
  EXPECT_EQ(library.DllState(), 10);
  EXPECT_EQ(library.Send(NewOrder(2100, false, 140000)), 0);
  EXPECT_TRUE(recorder.WaitUntil(
      [](const std::vector<Event>& e) {
        // Looks for the identifier 2100, so a late reply to one of the malformed texts can't pass
        // for this one.
        return std::any_of(e.begin(), e.end(), [](const Event& x) {
          return x.kind == Event::kReply && x.trans_id == 2100 && x.reply_code == 3;
        });
      },
      5000));
}

TEST_F(PracticeLink, EveryLinkBeginsWithTheOrdersAndTradesKnownAlready) {
  Control control(terminal().folder());
  ASSERT_TRUE(control.connected());
  // The report of a link that breaks before it is out (the answers held back, then the link
  // dropped) is lost; the next link reports everything again, whole.
  EXPECT_EQ(control.Command("replies hold").back(), "OK");
  // The link is made anew while answers are held back, so that its first report is pending when
  // the link is dropped.
  EXPECT_EQ(library.Disconnect(), 0);
  EXPECT_EQ(library.Connect(terminal().folder()), 0);
  recorder.Take();
  EXPECT_EQ(control.Command("dll drop").back(), "OK");
  EXPECT_TRUE(
      recorder.WaitUntil([](const std::vector<Event>& e) { return HasStatus(e, 11); }, 2000));
  EXPECT_EQ(control.Command("replies release").back(), "OK");
  EXPECT_EQ(control.Command("dll restore").back(), "OK");
  // Everything recorded since the drop is taken here, so the loop starts with an empty recorder
  // and the ends counted there belong to its own links.
  EXPECT_FALSE(ReportsEnded(recorder.Take()));

  // The first pass connects after a dropped link, the second after an orderly disconnect; both
  // must bring the full report.
  for (int link = 0; link < 2; ++link) {
    if (link == 1) {
      EXPECT_EQ(library.Disconnect(), 0);
    }
    EXPECT_EQ(library.Connect(terminal().folder()), 0);
    ASSERT_TRUE(recorder.WaitUntil(ReportsEnded, 20000)) << "link " << link;
    const std::vector<Event> events = recorder.Take();
    // Every order of the thousand, once, in number order, with its identifier; then the end.
    std::vector<int> seen(1001, 0);
    double last = 0;
    bool order_end = false;
    bool trade_end = false;
    for (const Event& e : events) {
      if (e.kind != Event::kReport) continue;
      if (e.trade) {
        EXPECT_FALSE(trade_end) << "nothing after the trades' end";
        // Once set it stays set, so a trade or a second end after it fails the check above.
        trade_end = trade_end || e.mode == 2;
        continue;
      }
      EXPECT_FALSE(order_end) << "nothing after the orders' end";
      if (e.mode == 2) {
        // The end is a marker without an order, hence number 0; it must not enter the rising
        // sequence below.
        EXPECT_EQ(e.number, 0);
        order_end = true;
        continue;
      }
      EXPECT_EQ(e.mode, 1);
      // Strictly greater, so an order repeated in the report fails too.
      EXPECT_GT(e.number, last);
      last = e.number;
      // The report also holds orders from other cases, such as 2100; only the thousand are
      // counted.
      if (e.trans_id >= 1 && e.trans_id <= 1000) ++seen[e.trans_id];
    }
    // Counts the entries that are exactly 1, so both a missing and a repeated order lower the
    // result. Index 0 is skipped, as identifiers start at 1.
    EXPECT_EQ(std::count(seen.begin() + 1, seen.end(), 1), 1000) << "link " << link;
    EXPECT_EQ(Count(events, Event::kOrder), 0u) << "nothing new meanwhile";
  }
}

TEST_F(PracticeLink, ConnectionEventsFollowTheTerminalsLinks) {
  Control control(terminal().folder());
  EXPECT_TRUE(control.connected());
  // Looks at everything since the last Take, so the recorder is emptied before a change whose
  // event is awaited.
  const auto state_within = [](std::int32_t code, int ms) {
    return recorder.WaitUntil([code](const std::vector<Event>& e) { return HasStatus(e, code); },
                              ms);
  };

  recorder.Take();
  EXPECT_EQ(control.Command("dll drop").back(), "OK");
  EXPECT_TRUE(state_within(11, 2000)) << "event 11 when the library's link is dropped";
  EXPECT_EQ(library.DllState(), 11);
  EXPECT_EQ(library.QuikState(), 9);
  const auto send_start = Clock::now();
  // The refusal comes from the call itself, with the same code that the state call gives, and not
  // as a later reply.
  EXPECT_EQ(library.Send(NewOrder(3001, false, 140000)), 11);
  EXPECT_TRUE(Clock::now() - send_start < std::chrono::milliseconds(100)) << "no wait to refuse";

  recorder.Take();
  EXPECT_EQ(control.Command("dll restore").back(), "OK");
  // A lost link stays lost until the program connects again.
  EXPECT_FALSE(state_within(10, 1000)) << "no event 10 without a new CONNECT";
  EXPECT_EQ(library.DllState(), 11);
  EXPECT_EQ(library.Connect(terminal().folder()), 0);
  // This event and the 8 after it are looked for in the same list, so it doesn't matter if both
  // came before the first wait.
  EXPECT_TRUE(state_within(10, 3000)) << "event 10 once connected again";
  EXPECT_TRUE(state_within(8, 1000));
  EXPECT_EQ(library.DllState(), 10);
  EXPECT_EQ(library.QuikState(), 8);

  recorder.Take();
  EXPECT_EQ(control.Command("server drop").back(), "OK");
  EXPECT_TRUE(state_within(9, 2000)) << "event 9 when the server's link is dropped";
  EXPECT_EQ(library.QuikState(), 9);
  // Losing the server leaves the link between library and terminal alone, so just the second state
  // changes.
  EXPECT_EQ(library.DllState(), 10);
  recorder.Take();
  // Unlike the send over a dropped link, this one is accepted by the call, since the terminal is
  // still there; the refusal follows as a reply with a code other than 3.
  EXPECT_EQ(library.Send(NewOrder(3002, false, 140000)), 0);
  EXPECT_TRUE(recorder.WaitUntil(
      [](const std::vector<Event>& e) {
        return std::any_of(e.begin(), e.end(), [](const Event& x) {
          return x.kind == Event::kReply && x.trans_id == 3002 && x.reply_code != 3;
        });
      },
      3000))
      << "no trading without the server";
  EXPECT_EQ(control.Command("server restore").back(), "OK");
  EXPECT_TRUE(state_within(8, 2000)) << "event 8 when it is restored";
  EXPECT_EQ(library.QuikState(), 8);
}

// Has to be the last case, because it ends the terminal that the others share.
TEST_F(PracticeLink, ATerminalThatEndedIsNoticedWithinASecond) {
  recorder.Take();
  const auto killed = Clock::now();
  terminal().Kill();
  bool down = false;
  // Asks every 10 ms instead of waiting for the event, since the state call must notice the loss
  // as well; the event is checked separately afterwards.
  while (Clock::now() - killed < std::chrono::milliseconds(1000)) {
    if (library.DllState() == 11) {
      down = true;
      break;
    }
    Sleep(10);
  }
  EXPECT_TRUE(down) << "IS_DLL_CONNECTED answers 11 within a second of the terminal's end";
  EXPECT_TRUE(
      recorder.WaitUntil([](const std::vector<Event>& e) { return HasStatus(e, 11); }, 1000));
  EXPECT_EQ(library.QuikState(), 9);
  const auto send_start = Clock::now();
  EXPECT_NE(library.Send(NewOrder(4001, false, 140000)), 0);
  EXPECT_TRUE(Clock::now() - send_start < std::chrono::milliseconds(100)) << "a send does not wait";

  // A terminal started again in the folder is not found by the library itself: the program
  // connects again.
  TerminalProcess again(terminal().folder(), L"--paused");
  EXPECT_TRUE(again.WaitReady(20000));
  // Waits the full second when all is well, as the absence of an event can't be seen sooner. No
  // event 10 has been recorded since the start of the case, so none needs removing.
  EXPECT_FALSE(
      recorder.WaitUntil([](const std::vector<Event>& e) { return HasStatus(e, 10); }, 1000))
      << "no reconnecting by itself";
  EXPECT_EQ(library.DllState(), 11);
  EXPECT_EQ(library.Connect(terminal().folder()), 0);
  EXPECT_TRUE(
      recorder.WaitUntil([](const std::vector<Event>& e) { return HasStatus(e, 10); }, 3000))
      << "connected again to the new terminal";
  EXPECT_EQ(library.DllState(), 10);

  const auto disconnect_start = Clock::now();
  EXPECT_EQ(library.Disconnect(), 0);
  EXPECT_TRUE(Clock::now() - disconnect_start < std::chrono::milliseconds(1000))
      << "disconnect is quick";
  EXPECT_EQ(library.DllState(), 11);

  // A folder whose terminal is gone: CONNECT fails at once.
  again.Kill();
  const auto connect_start = Clock::now();
  // The folder is the one that worked a moment ago, so the failure must come from the missing
  // process, and well before any long timeout.
  EXPECT_NE(library.Connect(terminal().folder()), 0);
  EXPECT_TRUE(Clock::now() - connect_start < std::chrono::milliseconds(1500))
      << "connect gives up quickly";
  EXPECT_EQ(library.DllState(), 11);
}

}  // namespace
