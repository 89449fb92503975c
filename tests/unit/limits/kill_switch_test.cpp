// The kill switch and the day's loss limit over the practice terminal in this process, with the
// exit engine beside them: what they cancel and close; a dropped library link, a lost server,
// answers held back or lost and refusals at every step of their sequence, each ending flat with
// nothing of ours live once the fault is gone; pressed twice; a position above the largest order;
// closes that keep being cancelled; and the halt that lets nothing the engine decided before it
// place an order after it.

#include "trading/kill_switch.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <atomic>
#include <condition_variable>
#include <filesystem>
#include <functional>
#include <iostream>
#include <thread>

#include "platform/headless/headless_backend.h"
#include "trading/day_watch.h"
#include "unit/exits/exit_scenario.h"
#include "unit/limits/guard_folder.h"

namespace velkor::testing {
namespace {

using ::testing::Contains;
using ::testing::HasSubstr;
using ::testing::IsEmpty;

constexpr platform::WindowHandle kOwnWindow = 0x1234;
constexpr unsigned kF10 = 0x79;

// The switch's line to the terminal: it hands every transaction on, and after the one the test
// names, brings a fault on. The position after each is kept, to tell whether it ever went past
// flat.
class GuardLine final : public TransactionSink {
 public:
  explicit GuardLine(PracticeTerminal& terminal) : terminal_(terminal) {}

  std::int32_t SendTransaction(const Transaction& transaction) override {
    const std::int32_t result = terminal_.SendTransaction(transaction);
    std::function<void()> fault;
    {
      std::lock_guard lock(mutex_);
      positions_.push_back(terminal_.Position("RIZ1"));
      if (++sent_ == fault_after_) fault = std::move(fault_);
    }
    if (fault) fault();
    return result;
  }
  void FaultAfter(int sent, std::function<void()> fault) {
    std::lock_guard lock(mutex_);
    fault_after_ = sent;
    fault_ = std::move(fault);
  }
  std::vector<std::int64_t> Positions() const {
    std::lock_guard lock(mutex_);
    return positions_;
  }

 private:
  PracticeTerminal& terminal_;
  mutable std::mutex mutex_;
  int sent_ = 0;
  int fault_after_ = -1;
  std::function<void()> fault_;
  std::vector<std::int64_t> positions_;
};

class KillSwitchTest : public ::testing::Test, public ExitScenario {
 protected:
  KillSwitchTest() {
    lock.Load(kMonday);
    RiskLimits risk;
    risk.contracts = {{"RIZ1", 0, 100}, {"LKZ1", 0, 100}};
    risk.close_offset = 30;
    limits.Publish(std::make_shared<const RiskLimits>(risk));
    system.foreground = kOwnWindow;
    kill = std::make_unique<KillSwitch>(
        KillSwitch::Links{terminal.State(), limits, line, journal, own, lock, system,
                          [] { return kMonday; }, [this] { return terminal.LinkProblem(); },
                          nullptr, kOwnWindow, '.'},
        [this] { return backend.CreateThreadWindow(); }, [this] { ++exits_off; }, nullptr, kQuick);
    kill->SetEngine(&engine);
    own_orders = &own;
  }
  ~KillSwitchTest() override { kill.reset(); }
  void TearDown() override {
    PrintJournal(journal);
    if (!HasFailure()) return;
    for (const std::string& text : terminal.Received())
      std::cout << "  received: " << text << "\n";
  }
  // The transactions the kill switch and the loss limit sent, in a few words each.
  std::vector<std::string> GuardSent() const {
    std::vector<std::string> sent;
    for (const std::string& text : terminal.Received()) {
      const auto id = Pairs(text)["TRANS_ID"];
      if (id == "8" || id == "9" || (id == "1000" && text.find("KILL_ALL") != std::string::npos))
        sent.push_back(Pairs(text)["ACTION"] == "KILL_ALL_FUTURES_ORDERS"
                           ? "kill all " + Pairs(text)["BASE_CONTRACT"]
                           : Summary(text));
    }
    return sent;
  }
  int Count(const std::string& what) const {
    int count = 0;
    for (const std::string& sent : GuardSent())
      count += sent.starts_with(what) ? 1 : 0;
    return count;
  }
  // The journal is told a job is done just after the window is: it is waited for.
  bool JournaledSoon(const std::string& part) {
    return StepUntil([&] { return Journaled(part); });
  }
  bool Journaled(const std::string& part) const {
    for (const JournalEvent& event : journal.Events())
      if (event.words.find(part) != std::string::npos) return true;
    return false;
  }
  // Runs the window thread's part (engine cycles, the terminal's answers) until `done`, a few
  // seconds at most.
  bool StepUntil(const std::function<bool()>& done) {
    for (int i = 0; i < 400; ++i) {
      if (done()) return true;
      Step();
      std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    return done();
  }
  bool Finished() {
    kill->WaitIdle();  // what was posted to the switch has begun
    return StepUntil([this] { return !kill->View().active; });
  }
  // A sell the trader placed by hotkey, resting above the market: one of our own orders.
  void PlaceSell(std::int64_t price) {
    const TransactionValues values{"SPBFUT", "RIZ1", kAccount, "RTS", '.'};
    own.Sending({kPlaceSellTransId, values, Side::Sell, 1});
    terminal.SendTransaction(
        NewOrderText(values, kPlaceSellTransId, Side::Sell, static_cast<double>(price), 1));
    Step();
  }
  // Nothing of ours is left: no order in the terminal, none our books hold, the position flat.
  void ExpectNothingLeft() {
    EXPECT_EQ(terminal.Position("RIZ1"), 0);
    EXPECT_THAT(terminal.LiveOrders(), IsEmpty());
    EXPECT_FALSE(own.MayTrade("RIZ1"));
    EXPECT_THAT(engine.View().Orders, IsEmpty());
    EXPECT_THAT(terminal.Misfits(), IsEmpty());
  }
  // Every position the switch's transactions left lies on the same side of flat as `from`, or
  // at it: no close took it past flat.
  void ExpectNeverPastFlat(std::int64_t from) {
    for (const std::int64_t position : line.Positions())
      EXPECT_GE(position * from, 0) << "from " << from << " to " << position;
  }

  GuardFolder folder{"velkor-kill-"};
  DayLock lock{folder.LockPath()};
  SnapshotCell<RiskLimits> limits;
  OwnOrders own;
  GuardLine line{terminal};
  platform::HeadlessBackend backend;
  platform::FakeSystem& system = backend.system;
  int exits_off = 0;
  std::unique_ptr<KillSwitch> kill;
};

TEST_F(KillSwitchTest, WhileAnExitsPlacingAwaitsItsAnswerItStillCancelsAndFlattens) {
  BothOn();
  terminal.HoldAnswers(true);
  terminal.TraderBuys("RIZ1", 2);
  ASSERT_THAT(Step(), Contains("place RIZ1 S 2 at 150110"));
  ASSERT_TRUE(engine.View().Take.Pending);

  kill->Trip();
  kill->WaitIdle();
  EXPECT_EQ(GuardSent(), (std::vector<std::string>{"kill all RTS", "place RIZ1 S 2 at 149970"}));
  EXPECT_EQ(terminal.Position("RIZ1"), 0);
  EXPECT_THAT(LiveExits(), IsEmpty());
  EXPECT_TRUE(lock.Locked());
  EXPECT_EQ(lock.State().cause, LockCause::kKillSwitch);
  EXPECT_EQ(exits_off, 1);
  EXPECT_FALSE(engine.View().Take.Enabled);
  EXPECT_FALSE(engine.View().Stop.Enabled);

  // The answers come: the exits place nothing anew, nothing of ours is left, and the job is
  // done; the take-profit went by Velkor's own hand.
  terminal.HoldAnswers(false);
  EXPECT_TRUE(Finished());
  Settle();
  ExpectNothingLeft();
  EXPECT_EQ(GuardSent().size(), 2u);
  EXPECT_TRUE(
      JournaledSoon("Аварийное закрытие завершено: позиция закрыта, заявок Velkor не осталось"));
  EXPECT_TRUE(Journaled("Тейк-профит RIZ1: заявка 5000000002 снята Velkor: аварийное закрытие"));
  EXPECT_FALSE(Journaled("снята не Velkor"));
}

TEST_F(KillSwitchTest, TheKeyActsOnTheSwitchsOwnThreadAndOnlyWithOurWindowsInFront) {
  ASSERT_TRUE(kill->RegisterKey(kF10));
  terminal.TraderBuys("RIZ1", 1);
  system.foreground = 0x9999;  // a third program
  ASSERT_TRUE(system.PressHotkey(kKillSwitchHotkey));
  kill->WaitIdle();
  EXPECT_THAT(GuardSent(), IsEmpty());
  system.foreground = kOwnWindow;
  ASSERT_TRUE(system.PressHotkey(kKillSwitchHotkey));
  kill->WaitIdle();
  EXPECT_EQ(GuardSent(), (std::vector<std::string>{"kill all RTS", "place RIZ1 S 1 at 149970"}));
  EXPECT_EQ(terminal.Position("RIZ1"), 0);
  kill->UnregisterKey();
  EXPECT_FALSE(system.PressHotkey(kKillSwitchHotkey));
}

// While the keyboard's events tell when the kill key goes up nothing reads it, so the switch's
// thread sleeps; once they stop being live it reads the key again.
TEST_F(KillSwitchTest, WithTheKeyboardsEventsTheKeyIsReadOnlyOnceTheyStop) {
  system.key_events.SetLive();
  ASSERT_TRUE(kill->RegisterKey(kF10));
  terminal.TraderBuys("RIZ1", 1);
  std::this_thread::sleep_for(std::chrono::milliseconds(50));
  EXPECT_EQ(system.key_reads.load(), 0u);
  system.key_events.Deliver({kF10, true, 0});
  ASSERT_TRUE(system.PressHotkey(kKillSwitchHotkey));
  kill->WaitIdle();
  EXPECT_EQ(GuardSent(), (std::vector<std::string>{"kill all RTS", "place RIZ1 S 1 at 149970"}));
  EXPECT_TRUE(system.key_events.Live());
  EXPECT_EQ(system.key_reads.load(), 0u);
  system.key_events.Lost("the hook was dropped");
  EXPECT_TRUE(StepUntil([&] { return system.key_reads.load() > 0; }));
}

TEST_F(KillSwitchTest, ASecondTripClosesNothingTwiceAndWhatItCancelledIsClosedAnew) {
  terminal.TraderBuys("RIZ1", 2);
  // One lot at each bid level: the close takes the best bid's and rests with the other.
  terminal.Quotes("RIZ1", 150000, 150010, 1);
  RiskLimits risk = *limits.Snapshot();
  risk.close_offset = 0;
  limits.Publish(std::make_shared<const RiskLimits>(risk));
  kill->Trip();
  kill->Trip();  // a second press while the close rests: it cancels, and sends no second close
  kill->WaitIdle();
  EXPECT_EQ(GuardSent(),
            (std::vector<std::string>{"kill all RTS", "place RIZ1 S 2 at 150000", "kill all RTS"}));
  EXPECT_EQ(terminal.Position("RIZ1"), 1);
  // Once the window thread hears that the rest of the close was cancelled, it is closed anew.
  EXPECT_TRUE(Finished());
  EXPECT_EQ(terminal.Position("RIZ1"), 0);
  EXPECT_THAT(GuardSent(), Contains("place RIZ1 S 1 at 149990"));
  ExpectNeverPastFlat(2);
}

TEST_F(KillSwitchTest, ClosesThatKeepBeingCancelledStopAtThreeAndAskTheTrader) {
  terminal.TraderBuys("RIZ1", 1);
  // Every close rests above the market, and someone cancels it.
  RiskLimits risk = *limits.Snapshot();
  risk.close_offset = -300;
  limits.Publish(std::make_shared<const RiskLimits>(risk));
  kill->Trip();
  for (int close = 0; close < 3; ++close) {
    ASSERT_TRUE(StepUntil([&] { return Count("place") == close + 1; })) << close;
    ASSERT_TRUE(StepUntil([&] { return !terminal.LiveOrders().empty(); }));
    terminal.Cancel(terminal.LiveOrders().front().number);
  }
  EXPECT_TRUE(JournaledSoon("закройте её сами"));
  EXPECT_EQ(kill->View().unfinished,
            "Аварийное закрытие не завершено: позиция не закрыта после 3 заявок на закрытие: "
            "закройте её сами");
  // The trader closes it: the job is done.
  terminal.TraderSells("RIZ1", 1);
  EXPECT_TRUE(Finished());
  EXPECT_EQ(Count("place"), 3);
  ExpectNothingLeft();
}

TEST_F(KillSwitchTest, APositionAboveTheLargestOrderClosesInParts) {
  terminal.TraderSells("RIZ1", 5);
  kill->Trip();
  kill->WaitIdle();
  EXPECT_EQ(GuardSent(), (std::vector<std::string>{"kill all RTS", "place RIZ1 B 3 at 150040",
                                                   "place RIZ1 B 2 at 150040"}));
  EXPECT_EQ(terminal.Position("RIZ1"), 0);
  EXPECT_TRUE(Finished());
}

TEST_F(KillSwitchTest, WithoutAMarketTheCloseWaitsAndGoesOnceThereIsOne) {
  terminal.TraderBuys("RIZ1", 2);
  terminal.ShowNoMarket("RIZ1");
  kill->Trip();
  kill->WaitIdle();
  EXPECT_EQ(GuardSent(), std::vector<std::string>{"kill all RTS"});
  EXPECT_EQ(kill->View().unfinished,
            "Аварийное закрытие не завершено: нет котировки; закрою, когда она появится");
  terminal.Quotes("RIZ1", 149900, 149910);
  EXPECT_TRUE(Finished());
  EXPECT_EQ(terminal.Position("RIZ1"), 0);
  EXPECT_THAT(GuardSent(), Contains("place RIZ1 S 2 at 149870"));
  EXPECT_EQ(kill->View().unfinished, "");
}

// A fault of the link to the exchange, brought on at one step of the sequence and taken away
// later.
enum class Fault { kLinkDropped, kServerLost, kAnswersHeld, kAnswersLost, kRefusals };

struct OutageCase {
  const char* name;
  bool loss;     // the loss limit's job, else the kill switch's
  int position;  // long or short, lots
  Fault fault;
  int after;         // brought on after so many of the switch's transactions (0: before it acts)
  const char* says;  // what the first tab says meanwhile; empty: whatever it says
};

class Outages : public KillSwitchTest, public ::testing::WithParamInterface<OutageCase> {
 protected:
  void Bring(Fault fault) {
    switch (fault) {
      case Fault::kLinkDropped:
        terminal.DropLink(true);
        break;
      case Fault::kServerLost:
        terminal.DropServer(true);
        break;
      case Fault::kAnswersHeld:
      case Fault::kAnswersLost:
        terminal.HoldAnswers(true);
        break;
      case Fault::kRefusals:
        terminal.RefuseNext(6);
        break;
    }
  }
  void TakeAway(Fault fault) {
    switch (fault) {
      case Fault::kLinkDropped:
        terminal.DropLink(false);
        break;
      case Fault::kServerLost:
        terminal.DropServer(false);
        break;
      case Fault::kAnswersLost:
        // The link breaks while the answers are held: the library answers for the terminal.
        terminal.LoseHeldAnswers();
        [[fallthrough]];
      case Fault::kAnswersHeld:
        terminal.HoldAnswers(false);
        break;
      case Fault::kRefusals:
        break;
    }
  }
};

TEST_P(Outages, EndFlatWithNothingOfOursLiveOnceTheFaultIsGone) {
  const OutageCase& c = GetParam();
  BothOn();
  if (c.position > 0) {
    terminal.TraderBuys("RIZ1", c.position);
  } else {
    terminal.TraderSells("RIZ1", -c.position);
  }
  Settle();
  ASSERT_THAT(LiveExits(), ::testing::SizeIs(1));  // the take-profit rests
  PlaceSell(150500);                               // and a sell of ours waits in the book

  DayWatch watch({terminal.State(),
                  limits,
                  lock,
                  journal,
                  *kill,
                  [] { return kMonday; },
                  {},
                  {},
                  [this] { return own.Generation(); }},
                 {}, false);
  if (c.after == 0) Bring(c.fault);
  if (c.after > 0) line.FaultAfter(c.after, [&] { Bring(c.fault); });
  if (c.loss) {
    // 100 lost on the position: the limit is reached.
    const std::int64_t bid =
        c.position > 0 ? 150000 - 100 / c.position : 150010 + 100 / -c.position - 10;
    terminal.Quotes("RIZ1", bid, bid + 10);
    watch.Look();
    ASSERT_TRUE(lock.Locked());
  } else {
    kill->Trip();
  }
  EXPECT_TRUE(StepUntil([&] {
    const std::string unfinished = kill->View().unfinished;
    return *c.says == '\0' ? !unfinished.empty() : unfinished == c.says;
  })) << kill->View().unfinished;
  EXPECT_TRUE(kill->View().active);
  // A while later the fault goes: the job finishes the work.
  std::this_thread::sleep_for(std::chrono::milliseconds(150));
  TakeAway(c.fault);
  EXPECT_TRUE(Finished());
  Settle();
  ExpectNothingLeft();
  ExpectNeverPastFlat(c.position);
  EXPECT_EQ(kill->View(), KillView{});
  EXPECT_TRUE(JournaledSoon("Аварийное закрытие завершено"));
  if (!c.loss) {
    EXPECT_GE(Count("kill all"), 1);
  }
  // The loss limit cancels only ours: the take-profit through the engine, our sell by number,
  // both before its first close.
  if (c.loss) {
    EXPECT_EQ(Count("kill all"), 0);
    const std::vector<std::string> received = terminal.Received();
    std::size_t close_at = received.size();
    std::size_t take_cancel_at = received.size();
    for (std::size_t i = 0; i < received.size(); ++i) {
      const std::string& text = received[i];
      if (close_at == received.size() && Pairs(text)["TRANS_ID"] == "9") close_at = i;
      if (take_cancel_at == received.size() &&
          text.find("ACTION=KILL_ORDER") != std::string::npos && Pairs(text)["TRANS_ID"].size() > 4)
        take_cancel_at = i;
    }
    EXPECT_LT(take_cancel_at, close_at);
  }
}

const char kNoLink[] =
    "Аварийное закрытие не завершено: нет связи с квиком; повторю, когда связь вернётся";
const char kNoServer[] =
    "Аварийное закрытие не завершено: нет связи с сервером; повторю, когда связь вернётся";
const char kCloseRefused[] =
    "Аварийное закрытие не завершено: квик не принял заявку на закрытие; повторяю";

INSTANTIATE_TEST_SUITE_P(
    Table, Outages,
    ::testing::Values(
        // The kill switch: the link gone before it acts, after its cancel of all, after its close.
        OutageCase{"KillLinkBefore", false, 2, Fault::kLinkDropped, 0, kNoLink},
        OutageCase{"KillLinkBeforeShort", false, -2, Fault::kLinkDropped, 0, kNoLink},
        OutageCase{"KillLinkAfterCancel", false, 2, Fault::kLinkDropped, 1, kNoLink},
        OutageCase{"KillServerBefore", false, 2, Fault::kServerLost, 0, kNoServer},
        OutageCase{"KillServerBeforeShort", false, -2, Fault::kServerLost, 0, kNoServer},
        OutageCase{"KillServerAfterCancel", false, -2, Fault::kServerLost, 1, kNoServer},
        OutageCase{"KillAnswersHeldBefore", false, 2, Fault::kAnswersHeld, 0, ""},
        OutageCase{"KillAnswersHeldAfterClose", false, -2, Fault::kAnswersHeld, 2, ""},
        OutageCase{"KillAnswersLostBefore", false, 2, Fault::kAnswersLost, 0, ""},
        OutageCase{"KillAnswersLostAfterCancel", false, -2, Fault::kAnswersLost, 1, ""},
        OutageCase{"KillRefusedBefore", false, 2, Fault::kRefusals, 0, ""},
        OutageCase{"KillRefusedAfterCancel", false, -2, Fault::kRefusals, 1, kCloseRefused},
        // The loss limit: the link gone before it acts, after its cancel of our sell, after its
        // close.
        OutageCase{"LossLinkBefore", true, 2, Fault::kLinkDropped, 0, kNoLink},
        OutageCase{"LossLinkBeforeShort", true, -2, Fault::kLinkDropped, 0, kNoLink},
        OutageCase{"LossLinkAfterCancel", true, 2, Fault::kLinkDropped, 1, kNoLink},
        OutageCase{"LossServerBefore", true, -2, Fault::kServerLost, 0, kNoServer},
        OutageCase{"LossServerAfterCancel", true, 2, Fault::kServerLost, 1, kNoServer},
        OutageCase{"LossAnswersHeldBefore", true, 2, Fault::kAnswersHeld, 0, ""},
        OutageCase{"LossAnswersHeldAfterClose", true, -2, Fault::kAnswersHeld, 2, ""},
        OutageCase{"LossAnswersLostAfterCancel", true, 2, Fault::kAnswersLost, 1, ""},
        OutageCase{"LossRefusedBefore", true, -2, Fault::kRefusals, 0, kCloseRefused},
        OutageCase{"LossRefusedAfterCancel", true, 2, Fault::kRefusals, 1, ""}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(KillSwitchTest, ACloseNotFinishedWhenVelkorEndedIsTakenUpAfterItsRestart) {
  terminal.TraderBuys("RIZ1", 2);
  terminal.DropLink(true);
  kill->Trip();
  ASSERT_TRUE(StepUntil([&] { return !kill->View().unfinished.empty(); }));
  using Closing = std::vector<std::pair<std::string, std::int64_t>>;
  EXPECT_EQ(lock.State().closing, (Closing{{"RIZ1", 1}}));
  // Velkor ends and starts again on the same day, the link still down.
  kill.reset();
  DayLock restarted(folder.LockPath());
  restarted.Load(kMonday);
  ASSERT_EQ(restarted.State().closing, (Closing{{"RIZ1", 1}}));
  kill = std::make_unique<KillSwitch>(
      KillSwitch::Links{terminal.State(), limits, line, journal, own, restarted, system,
                        [] { return kMonday; }, [this] { return terminal.LinkProblem(); }, nullptr,
                        kOwnWindow, '.'},
      [this] { return backend.CreateThreadWindow(); }, nullptr, nullptr, kQuick);
  kill->SetEngine(&engine);
  kill->TakeUp(terminal.State().Instrument.Snapshot(), true);
  EXPECT_TRUE(StepUntil([&] { return !kill->View().unfinished.empty(); }));
  EXPECT_TRUE(Journaled("Аварийное закрытие не было завершено до перезапуска: продолжаю"));
  terminal.DropLink(false);
  EXPECT_TRUE(Finished());
  ExpectNothingLeft();
  EXPECT_EQ(Count("kill all"), 1);
  EXPECT_TRUE(restarted.State().closing.empty());
}

TEST_F(KillSwitchTest, TheTraderLiftingTheLockEndsTheJob) {
  terminal.TraderBuys("RIZ1", 1);
  terminal.DropLink(true);
  kill->Trip();
  ASSERT_TRUE(StepUntil([&] { return !kill->View().unfinished.empty(); }));
  lock.Unlock(kMonday, {});
  kill->Lift();
  EXPECT_TRUE(Finished());
  EXPECT_TRUE(JournaledSoon("Аварийное закрытие прекращено: трейдер снял блокировку"));
  EXPECT_TRUE(lock.State().closing.empty());
  terminal.DropLink(false);
  std::this_thread::sleep_for(std::chrono::milliseconds(100));
  EXPECT_THAT(GuardSent(), IsEmpty());
  EXPECT_EQ(terminal.Position("RIZ1"), 1);
}

// Hands the engine's transactions to the terminal, holding the first one of a cycle back until
// the test lets it go: the engine is caught between two sends of one cycle.
class HeldLine final : public TransactionSink {
 public:
  explicit HeldLine(PracticeTerminal& terminal) : terminal_(terminal) {}
  std::int32_t SendTransaction(const Transaction& transaction) override {
    {
      std::unique_lock lock(mutex_);
      if (hold_) {
        held_ = true;
        changed_.notify_all();
        changed_.wait(lock, [this] { return !hold_; });
      }
    }
    return terminal_.SendTransaction(transaction);
  }
  void Hold() {
    std::lock_guard lock(mutex_);
    hold_ = true;
    held_ = false;
  }
  void WaitHeld() {
    std::unique_lock lock(mutex_);
    changed_.wait(lock, [this] { return held_; });
  }
  void Release() {
    std::lock_guard lock(mutex_);
    hold_ = false;
    changed_.notify_all();
  }

 private:
  PracticeTerminal& terminal_;
  std::mutex mutex_;
  std::condition_variable changed_;
  bool hold_ = false;
  bool held_ = false;
};

TEST(HaltTest, NothingTheEngineDecidedBeforeItPlacesAnOrderAfterIt) {
  PracticeTerminal terminal;
  terminal.Quotes("RIZ1", 150000, 150010);
  TerminalExitMarket market{terminal.State()};
  HeldLine line(terminal);
  RecordingJournal journal;
  TTaketread engine(
      terminal.State(), market, line, journal,
      [] {
        return platform::TimeOfDay{12, 0, 0};
      },
      '.');
  engine.SwitchOn(ExitKind::Take, ExitScenario::kDistances, false);
  terminal.TraderBuys("RIZ1", 1);
  engine.Cycle();
  terminal.Deliver(engine);
  ASSERT_EQ(terminal.ExitOrders().size(), 1u);  // the take-profit sells 1
  // Reversed to short 1: one cycle cancels the take-profit that would now add and places one
  // that buys.
  terminal.TraderSells("RIZ1", 2);
  terminal.Deliver(engine);
  line.Hold();
  std::thread cycle([&] { engine.Cycle(); });
  line.WaitHeld();  // the cancel is being handed on, the placing is decided and waits
  std::thread halt([&] { engine.Halt(); });
  while (engine.View().Take.Enabled)
    std::this_thread::yield();
  line.Release();
  cycle.join();
  halt.join();
  for (const std::string& text : terminal.Received()) {
    const std::string id = Pairs(text)["TRANS_ID"];
    EXPECT_FALSE(id.size() > 4 && Pairs(text)["ACTION"] == "NEW_ORDER" &&
                 Pairs(text)["OPERATION"] == "B")
        << text;
  }
  EXPECT_THAT(terminal.Received(), Contains(HasSubstr("ACTION=KILL_ORDER")));
}

}  // namespace
}  // namespace velkor::testing
