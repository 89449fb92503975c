// What the window code relies on of a backend, held against each one alike: which events a
// value set from code raises and which a user's action raises, the up-down's steps and range,
// tab changes, timers, posts from other threads, synchronous calls, the error box, and the
// release of every waiting caller when a window goes.

#include <atomic>
#include <functional>
#include <stdexcept>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include "backend_contract.h"

namespace contract {

using namespace std::chrono_literals;
using platform::Rect;
using Events = std::vector<std::string>;

// Members are built in the order the header declares them, so a parent exists before its children
// take its address: the tabs before the pages, the group before its radio buttons, and the lots
// box before the up-down that takes it as its associate. Declare a new control after its parent.
ContractForm::ContractForm()
    : tabs("Tabs", nullptr, Rect{0, 0, 273, 297}),
      first("First", tabs, "Работа"),
      second("Second", tabs, "Настройки"),
      lots("Lots", &first, Rect{80, 16, 33, 21}, "1"),
      lots_arrows("LotsArrows", &first, Rect{113, 16, 16, 21}, lots, 1, 3, 1, 1),
      price("Price", &first, Rect{80, 48, 49, 21}, "0"),
      check("Check", &first, Rect{8, 150, 73, 17}, "Включить"),
      group("Group", &first, Rect{8, 88, 137, 57}, "Котировки"),
      from_book("FromBook", &group, Rect{8, 16, 113, 17}, "Из стакана"),
      from_table("FromTable", &group, Rect{8, 36, 113, 17}, "Из таблицы"),
      combo("Combo", &first, Rect{0, 16, 65, 21}, {"RIZ1", "LKZ1", "GZZ1"}),
      hotkey("HotKey", &first, Rect{168, 150, 73, 19}, 65),
      button("Button", &first, Rect{16, 232, 75, 25}, "Запуск"),
      label("Label", &first, 8, 200, "------"),
      folder("Folder", &second, Rect{0, 16, 233, 21}, "C:\\QUIK\\"),
      timer(20) {
  price.commit_on_leave = true;
  // Checked before any handler is assigned, so it leaves nothing in the log. It also makes a later
  // choice of from_book a real change that has another button to clear.
  from_table.SetChecked(true);
  // Each handler keeps the form's address and a bare pointer to the name. The form must therefore
  // stay where it was built, and the names must be literals or text that lives as long.
  const auto log = [this](const char* name) { return [this, name] { events.push_back(name); }; };
  lots.OnChange = log("lots change");
  lots_arrows.OnClick = log("arrows click");
  price.OnChange = log("price change");
  price.OnCommit = log("price commit");
  check.OnClick = log("check click");
  from_book.OnClick = log("from book click");
  from_table.OnClick = log("from table click");
  combo.OnChange = log("combo change");
  button.OnClick = log("button click");
  folder.OnChange = log("folder change");
  timer.OnTimer = log("timer");
}

// Taking the log also empties it, so each comparison sees only what was raised since the previous
// call. A test that skips a call finds the earlier events in its next one.
Events ContractForm::TakeEvents() {
  return std::exchange(events, {});
}

// The driver comes from the test's parameter and must exist first, as the window is created by its
// backend. The form is built between the two.
BackendContract::BackendContract()
    : driver_(GetParam()()), window_(driver_->backend().CreateMainWindow()) {
  // The list names parents before their children. A control added to the form has to be added here
  // too, or the window never learns of it; the timer goes in by its own call.
  platform::Control* all[] = {&form.tabs,        &form.first,      &form.second, &form.lots,
                              &form.lots_arrows, &form.price,      &form.check,  &form.group,
                              &form.from_book,   &form.from_table, &form.combo,  &form.hotkey,
                              &form.button,      &form.label,      &form.folder};
  for (platform::Control* control : all)
    window_->AddControl(*control);
  window_->AddTimer(form.timer);
  window_->SetCaption("Velkor(контракт");
  window_->SetSize(284, 339);
  window_->SetPosition(40, 30);
  driver_->Show(*window_);
  driver_->ServeFor(50ms);
  // Whatever building and showing the window raised has had 50 ms to arrive and is dropped here,
  // so every test begins with an empty log.
  form.TakeEvents();
}

BackendContract::~BackendContract() = default;

namespace {

// Serves the window thread long enough for any echo of a change to arrive.
constexpr auto kSettle = 30ms;

// The steps share one window and build on each other: the second sets the text the first left, and
// the box checked in the third is cleared in the fifth. Their order is part of the test.
TEST_P(BackendContract, ValuesSetFromCodeRaiseOnlyTheirOwnEvents) {
  ContractForm& f = form;
  const struct {
    const char* what;
    std::function<void()> set;
    Events raised;
  } steps[] = {
      {"a new edit text", [&] { f.lots.SetText("2"); }, {"lots change"}},
      {"the same edit text", [&] { f.lots.SetText("2"); }, {}},
      {"a check box checked", [&] { f.check.SetChecked(true); }, {"check click"}},
      {"a check box checked again", [&] { f.check.SetChecked(true); }, {}},
      {"a check box cleared", [&] { f.check.SetChecked(false); }, {"check click"}},
      // The other button of the group is cleared without an event of its own.
      {"a radio button checked", [&] { f.from_book.SetChecked(true); }, {"from book click"}},
      {"a combo box index", [&] { f.combo.SetItemIndex(2); }, {}},
      {"an up-down position", [&] { f.lots_arrows.SetPosition(3); }, {"lots change"}},
      {"an up-down range and step",
       [&] {
         // The position is still 3 from the step before and lies within the wider range, so the
         // associate's text has no reason to change and no event is expected.
         f.lots_arrows.SetMax(10);
         f.lots_arrows.SetIncrement(2);
       },
       {}},
      {"a hot key", [&] { f.hotkey.SetCode(16500); }, {}},
      {"a tab page", [&] { f.tabs.SetActivePage(1); }, {}},
      {"a label caption", [&] { f.label.SetCaption("145670"); }, {}},
      {"a button disabled", [&] { f.button.SetEnabled(false); }, {}},
      {"a commit box's text", [&] { f.price.SetText("12"); }, {"price change"}},
  };
  for (const auto& step : steps) {
    step.set();
    // Serving before the comparison catches an event that comes late through the message queue.
    // Without it, an unwanted echo would be blamed on the next step or missed after the last one.
    driver().ServeFor(kSettle);
    EXPECT_EQ(f.TakeEvents(), step.raised) << step.what;
  }
  // The silent steps must still have taken effect. The 3 in the lots box was written by the
  // up-down's position, not by either SetText, which both gave 2.
  EXPECT_TRUE(f.from_book.Checked());
  EXPECT_FALSE(f.from_table.Checked());
  EXPECT_EQ(f.combo.ItemIndex(), 2);
  EXPECT_EQ(f.lots.Text(), "3");
  EXPECT_EQ(f.tabs.ActivePage(), 1);
}

// Each step states the events and the resulting state separately, so a backend that raises the
// event without changing the control, or the reverse, fails. As above, the steps run in order on
// one window: the first check box click sets it, the second clears it.
TEST_P(BackendContract, UserActionsRaiseTheirEventOnce) {
  ContractForm& f = form;
  const struct {
    const char* what;
    std::function<void()> act;
    Events raised;
    std::function<bool()> holds;
  } steps[] = {
      {"a button click", [&] { driver().Click(f.button); }, {"button click"}, [] { return true; }},
      {"a check box click",
       [&] { driver().Click(f.check); },
       {"check click"},
       [&] { return f.check.Checked(); }},
      {"a second check box click",
       [&] { driver().Click(f.check); },
       {"check click"},
       [&] { return !f.check.Checked(); }},
      {"a radio button click",
       [&] { driver().Click(f.from_book); },
       {"from book click"},
       [&] { return f.from_book.Checked() && !f.from_table.Checked(); }},
      {"a click on the checked radio button",
       [&] { driver().Click(f.from_book); },
       {},
       [&] { return f.from_book.Checked(); }},
      {"a combo box selection",
       [&] { driver().SelectItem(f.combo, 1); },
       {"combo change"},
       [&] { return f.combo.ItemIndex() == 1; }},
      {"typing in a box",
       [&] { driver().Type(f.lots, "2"); },
       {"lots change"},
       [&] { return f.lots.Text() == "2"; }},
      // A box that takes its text on commit holds what is typed until Enter.
      {"typing in a commit box",
       [&] { driver().Type(f.price, "12"); },
       {},
       [&] { return f.price.Text() == "12"; }},
      {"Enter in the commit box",
       [&] { driver().PressEnter(f.price); },
       {"price commit"},
       [&] { return f.price.Text() == "12"; }},
      {"a click on a disabled button",
       [&] {
         // Disabling raises nothing by itself, so the empty list shows that the click was
         // swallowed. The button stays disabled, and a step that clicks it has to come earlier.
         f.button.SetEnabled(false);
         driver().Click(f.button);
       },
       {},
       [] { return true; }},
  };
  for (const auto& step : steps) {
    step.act();
    driver().ServeFor(kSettle);
    EXPECT_EQ(f.TakeEvents(), step.raised) << step.what;
    EXPECT_TRUE(step.holds()) << step.what;
  }
}

// A click adds or subtracts the increment and then holds the result to the range. With range 0 to
// 12 and step 5, 10 goes up to 15, held to 12; the next down click gives 7, counted from 12. A
// start of 5 above the range 1 to 3 goes down to 4, held to 3.
TEST_P(BackendContract, ArrowsStepByTheIncrementWithinTheRange) {
  ContractForm& f = form;
  const struct {
    const char* what;
    int min, max, increment, start;
    const char* clicks;  // u: up, d: down
    std::vector<int> positions;
  } cases[] = {
      {"steps of one up to the top", 1, 3, 1, 1, "uuud", {2, 3, 3, 2}},
      {"steps of five through zero", -10, 50, 5, 5, "dddu", {0, -5, -10, -5}},
      {"the range's ends, not the step's", 0, 12, 5, 10, "uud", {12, 12, 7}},
      {"a position set above the range", 1, 3, 1, 5, "dd", {3, 2}},
      {"a position set below the range", 10, 20, 1, 0, "u", {10}},
  };
  for (const auto& c : cases) {
    // Going from the fourth case to the fifth, the minimum becomes 10 while the maximum is still
    // 3, so a backend has to bear a reversed range between these two calls.
    f.lots_arrows.SetMin(c.min);
    f.lots_arrows.SetMax(c.max);
    f.lots_arrows.SetIncrement(c.increment);
    f.lots_arrows.SetPosition(c.start);
    // Set from code, the position is not held to the range.
    EXPECT_EQ(f.lots_arrows.Position(), c.start) << c.what;
    driver().ServeFor(kSettle);
    // Setting the start position may have rewritten the lots box and logged a change, which must
    // not be counted against the first click.
    f.TakeEvents();
    for (std::size_t i = 0; c.clicks[i] != '\0'; ++i) {
      const int before = f.lots_arrows.Position();
      driver().ClickArrow(f.lots_arrows, c.clicks[i] == 'u');
      driver().ServeFor(kSettle);
      // Needs one expected position for each letter of clicks; a shorter list would be read past
      // its end.
      const int after = c.positions[i];
      EXPECT_EQ(f.lots_arrows.Position(), after) << c.what << ", click " << i;
      EXPECT_EQ(f.lots.Text(), std::to_string(after)) << c.what << ", click " << i;
      // The associate's new text first, then the click.
      const Events raised =
          after != before ? Events{"lots change", "arrows click"} : Events{"arrows click"};
      // A click at the end of the range still raises the click event, but the text stays. In the
      // first case the third click goes from 3 to 3 and logs only the arrows.
      EXPECT_EQ(f.TakeEvents(), raised) << c.what << ", click " << i;
    }
  }
}

// Typing 3 changes the text and leaves the position at 1. The down click then gives 0, held to 1,
// and writes 1 over the typed text although the position did not move. Had the text been read, the
// result would be 2.
TEST_P(BackendContract, ArrowsNeverReadTheirAssociatesText) {
  ContractForm& f = form;
  driver().Type(f.lots, "3");
  driver().ClickArrow(f.lots_arrows, false);
  driver().ServeFor(kSettle);
  EXPECT_EQ(f.lots_arrows.Position(), 1) << "from the position 1, not from the typed 3";
  EXPECT_EQ(f.lots.Text(), "1");

  f.lots_arrows.SetEnabled(false);
  f.TakeEvents();
  // From position 1 an up click would reach 2 within the range, so a position that stays at 1 can
  // only come from the disabled state.
  driver().ClickArrow(f.lots_arrows, true);
  driver().ServeFor(kSettle);
  EXPECT_EQ(f.lots_arrows.Position(), 1) << "a disabled up-down does not move";
  EXPECT_EQ(f.TakeEvents(), Events{});
}

// The pages are numbered 0 and 1. An index outside them is ignored, not moved to the nearest page:
// asking for 2 while page 0 shows leaves page 0, where clamping would show page 1.
TEST_P(BackendContract, TabChangesFollowTheUserAndTheCode) {
  ContractForm& f = form;
  const struct {
    const char* what;
    std::function<void()> change;
    int page;
  } steps[] = {
      {"the user picks the second page", [&] { driver().SelectPage(f.tabs, 1); }, 1},
      {"code picks the first page", [&] { f.tabs.SetActivePage(0); }, 0},
      {"code picks a page that does not exist", [&] { f.tabs.SetActivePage(2); }, 0},
      {"code picks a negative page", [&] { f.tabs.SetActivePage(-1); }, 0},
      {"the user picks the first page again", [&] { driver().SelectPage(f.tabs, 0); }, 0},
      {"code picks the second page", [&] { f.tabs.SetActivePage(1); }, 1},
  };
  for (const auto& step : steps) {
    step.change();
    driver().ServeFor(kSettle);
    EXPECT_EQ(f.tabs.ActivePage(), step.page) << step.what;
  }
  // Controls of a hidden page keep working from code.
  f.lots.SetText("2");
  // Nothing is served after SetText, so the event has to be raised within the call itself. The log
  // was not emptied before, so this also shows that none of the tab changes raised a logged event.
  EXPECT_EQ(f.TakeEvents(), Events{"lots change"});
}

TEST_P(BackendContract, TimersFireOnTheWindowThreadWhileEnabled) {
  ContractForm& f = form;
  const auto window_thread = std::this_thread::get_id();
  int fired = 0;
  bool on_window_thread = true;
  // This replaces the logging handler and refers to locals of the test, so the timer has to be off
  // again before the body ends; the last handler below sees to that itself.
  f.timer.OnTimer = [&] {
    ++fired;
    on_window_thread = on_window_thread && std::this_thread::get_id() == window_thread;
  };
  driver().ServeFor(100ms);
  EXPECT_EQ(fired, 0) << "a timer never enabled";

  f.timer.SetEnabled(true);
  EXPECT_TRUE(driver().ServeUntil([&] { return fired >= 3; }, 2s));
  EXPECT_TRUE(on_window_thread);
  f.timer.SetEnabled(false);
  // Read after the timer is switched off, since more than three ticks may have been counted. A
  // tick still queued at that moment must not be delivered during the wait that follows.
  const int stopped = fired;
  driver().ServeFor(150ms);
  EXPECT_EQ(fired, stopped) << "a disabled timer";

  // A timer that switches itself off in its handler fires once.
  f.timer.OnTimer = [&] {
    ++fired;
    f.timer.SetEnabled(false);
  };
  f.timer.SetEnabled(true);
  driver().ServeFor(200ms);
  EXPECT_EQ(fired, stopped + 1);
}

// Four threads post 250 messages each; wparam carries the thread's number and lparam the message's
// place in its sequence. Order is promised for each thread's own posts, while the threads may
// interleave freely.
TEST_P(BackendContract, PostsFromOtherThreadsArriveInOrderOnTheWindowThread) {
  constexpr int kThreads = 4;
  constexpr int kEach = 250;
  constexpr std::uint32_t kMessage = platform::kWmUser + 7;
  // Filled by the handler and counted by the serving loop, both on the window thread, so it needs
  // no lock. The count of accepted posts is changed by all four threads and is atomic.
  std::vector<std::vector<std::intptr_t>> seen(kThreads);
  const auto window_thread = std::this_thread::get_id();
  bool on_window_thread = true;
  window().SetHandler(kMessage, [&](std::uintptr_t wparam, std::intptr_t lparam) {
    on_window_thread = on_window_thread && std::this_thread::get_id() == window_thread;
    if (wparam < seen.size()) seen[wparam].push_back(lparam);
  });
  std::atomic<int> accepted{0};
  std::vector<std::thread> threads;
  for (int t = 0; t < kThreads; ++t) {
    threads.emplace_back([&, t] {
      for (int i = 0; i < kEach; ++i)
        accepted += window().Post(kMessage, static_cast<std::uintptr_t>(t), i) ? 1 : 0;
    });
  }
  const auto total = [&] {
    std::size_t count = 0;
    for (const auto& each : seen)
      count += each.size();
    return count;
  };
  // The window thread serves while the workers are still posting, and stops once all 1000 messages
  // have arrived. The workers do not wait for delivery, so joining them afterwards cannot hold
  // things up.
  EXPECT_TRUE(driver().ServeUntil([&] { return total() == kThreads * kEach; }, 10s));
  for (auto& thread : threads)
    thread.join();
  EXPECT_EQ(accepted.load(), kThreads * kEach);
  EXPECT_TRUE(on_window_thread);
  std::vector<std::intptr_t> in_order(kEach);
  for (int i = 0; i < kEach; ++i)
    in_order[static_cast<std::size_t>(i)] = i;
  for (const auto& each : seen)
    EXPECT_EQ(each, in_order);

  // A message nobody handles is taken and dropped.
  EXPECT_TRUE(window().Post(platform::kWmUser + 8, 1, 2));
  driver().ServeFor(kSettle);
}

TEST_P(BackendContract, SynchronousCallsRunOnTheWindowThread) {
  const auto window_thread = std::this_thread::get_id();
  bool direct = false;
  // No serving happens between the call and the check, so a backend that queued a call from the
  // window's own thread would wait for itself here.
  EXPECT_TRUE(window().Synchronize([&] { direct = true; }));
  EXPECT_TRUE(direct) << "from the window thread the call runs at once";

  std::thread::id ran_on;
  std::atomic<bool> done{false};
  bool result = false;
  std::thread worker([&] {
    result = window().Synchronize([&] { ran_on = std::this_thread::get_id(); });
    done = true;
  });
  // The window thread has to serve while the worker waits; joining first would leave both waiting
  // for each other. Only the done flag is read during the wait, and the plain result is read after
  // the join.
  EXPECT_TRUE(driver().ServeUntil([&] { return done.load(); }, 3s));
  worker.join();
  EXPECT_TRUE(result);
  EXPECT_EQ(ran_on, window_thread);
}

// A worker's own window is served by the worker alone: posts and synchronous calls from another
// thread reach it while the window thread serves nothing, and run on the worker.
TEST_P(BackendContract, AWorkersOwnWindowIsServedOnItsThreadAlone) {
  constexpr std::uint32_t kMessage = platform::kWmUser + 9;
  std::atomic<platform::Window*> own{nullptr};
  std::atomic<bool> stop{false};
  std::thread::id worker_id;
  std::vector<std::intptr_t> seen;
  bool on_worker = true;
  std::thread worker([&] {
    worker_id = std::this_thread::get_id();
    auto window = driver().backend().CreateThreadWindow();
    window->Get().SetHandler(kMessage, [&](std::uintptr_t, std::intptr_t lparam) {
      on_worker = on_worker && std::this_thread::get_id() == worker_id;
      seen.push_back(lparam);
    });
    // Published last, after the worker's id and the handler are set: once the other thread sees a
    // pointer, the window is ready to take messages.
    own = &window->Get();
    // Serving in slices of 10 ms lets the loop look at the stop flag between them, so the worker
    // ends soon after it is set.
    while (!stop)
      window->Serve(10ms);
    window->Get().BeginDestroy();
  });
  while (own.load() == nullptr)
    std::this_thread::sleep_for(1ms);
  // The window thread only posts, sleeps and waits here, so these messages can be delivered by
  // nothing but the worker's own loop.
  for (std::intptr_t i = 0; i < 3; ++i)
    EXPECT_TRUE(own.load()->Post(kMessage, 0, i));
  std::thread::id ran_on;
  EXPECT_TRUE(own.load()->Synchronize([&] { ran_on = std::this_thread::get_id(); }));
  stop = true;
  worker.join();
  EXPECT_EQ(ran_on, worker_id);
  EXPECT_EQ(seen, (std::vector<std::intptr_t>{0, 1, 2}));
  EXPECT_TRUE(on_worker);
}

// A thread waiting in a synchronous call is let go without its call, however the window goes,
// and the window serves nothing more: no later call, no post, not even one already queued.
TEST_P(BackendContract, WaitingCallsAreReleasedWhenTheWindowGoes) {
  // The ways take the owning pointer by reference so that one of them can destroy the window.
  // After the other two the object still exists and can be asked again.
  const struct {
    const char* what;
    std::function<void(std::unique_ptr<platform::Window>&)> end;
  } ways[] = {
      {"BeginDestroy", [](auto& w) { w->BeginDestroy(); }},
      {"Close", [](auto& w) { w->Close(); }},
      {"its destruction", [](auto& w) { w.reset(); }},
  };
  constexpr std::uint32_t kMessage = platform::kWmUser + 1;
  for (const auto& way : ways) {
    auto child = driver().backend().CreateChildWindow(window());
    std::vector<std::intptr_t> delivered;
    child->SetHandler(kMessage, [&](std::uintptr_t, std::intptr_t l) { delivered.push_back(l); });
    // One delivered post proves that the handler works before the window goes; otherwise silence
    // afterwards would prove nothing.
    EXPECT_TRUE(child->Post(kMessage, 0, 5));
    EXPECT_TRUE(driver().ServeUntil([&] { return !delivered.empty(); }, 3s)) << way.what;

    std::atomic<bool> ran{false};
    // Stays at -1 while the worker waits, then becomes 0 when the call was refused and 1 when it
    // was carried out.
    std::atomic<int> result{-1};
    std::thread worker([&] { result = child->Synchronize([&] { ran = true; }) ? 1 : 0; });
    std::this_thread::sleep_for(200ms);  // the worker waits now; nothing serves its call
    // The window still accepts this post, but nothing serves it before the end. It must be
    // dropped, so the value 6 may never reach the list.
    EXPECT_TRUE(child->Post(kMessage, 0, 6));
    way.end(child);
    // The wait only sleeps and serves no messages: ending the window has to release the caller by
    // itself, not through a message handled later.
    const auto give_up = std::chrono::steady_clock::now() + 3s;
    while (result.load() < 0 && std::chrono::steady_clock::now() < give_up)
      std::this_thread::sleep_for(5ms);
    if (result.load() < 0) {
      ADD_FAILURE() << way.what << " left the waiting thread waiting";
      if (!child) {
        worker.detach();  // waiting for good on a window that is gone
        continue;
      }
      // The failure is already recorded. This tries once more to release the worker, because the
      // join below would otherwise wait with it.
      child->BeginDestroy();
    }
    worker.join();
    EXPECT_EQ(result.load(), 0) << way.what;
    // Gives the abandoned call and the queued post a last chance to run wrongly before both are
    // checked.
    driver().ServeFor(kSettle);
    EXPECT_FALSE(ran.load()) << way.what;
    EXPECT_EQ(delivered, std::vector<std::intptr_t>{5}) << way.what << ": the queued post";
    if (!child) continue;
    std::thread late([&] { result = child->Synchronize([&] { ran = true; }) ? 1 : 0; });
    // Joined without serving, so a call to an ended window has to be refused at once instead of
    // waiting for a loop that will not run.
    late.join();
    EXPECT_EQ(result.load(), 0) << way.what << ": a later call";
    // On a live window this thread's call would run directly; after the end even that is refused.
    EXPECT_FALSE(child->Synchronize([&] { ran = true; })) << way.what << ": from its own thread";
    EXPECT_FALSE(child->Post(kMessage, 0, 7)) << way.what;
    driver().ServeFor(kSettle);
    EXPECT_FALSE(ran.load()) << way.what;
  }
}

// Once the main window has closed and the message loop has returned, nothing more is served.
TEST_P(BackendContract, AClosedMainWindowTakesNothingMore) {
  std::vector<std::intptr_t> delivered;
  window().SetHandler(platform::kWmUser + 3,
                      [&](std::uintptr_t, std::intptr_t l) { delivered.push_back(l); });
  EXPECT_TRUE(window().Post(platform::kWmUser + 3, 0, 1));
  window().Close();
  // The loop still delivers what was queued before Close and then returns, unlike the child
  // windows above, whose queued post is dropped when they close.
  driver().backend().RunMessageLoop();
  EXPECT_EQ(delivered, std::vector<std::intptr_t>{1}) << "what was posted before Close";
  EXPECT_FALSE(window().Post(platform::kWmUser + 3, 0, 2));
  std::atomic<int> result{-1};
  std::thread([&] { result = window().Synchronize([] {}) ? 1 : 0; }).join();
  EXPECT_EQ(result.load(), 0);
  driver().ServeFor(kSettle);
  EXPECT_EQ(delivered, std::vector<std::intptr_t>{1});
  // The controls live on without the window.
  form.lots.SetText("7");
  // Text is kept by the control itself, so it can still be set and read with its window closed.
  EXPECT_EQ(form.lots.Text(), "7");
}

// An exception that escapes a handler is shown in the error box with its text and goes no
// further: the window goes on serving, and a synchronous caller is let go as after its call.
TEST_P(BackendContract, ErrorsGoToTheErrorBoxAndNoFurther) {
  constexpr std::uint32_t kThrowing = platform::kWmUser + 9;
  window().SetHandler(kThrowing, [](std::uintptr_t, std::intptr_t) {
    throw std::runtime_error("Ошибка обработчика");
  });
  EXPECT_TRUE(window().Post(kThrowing));
  EXPECT_EQ(driver().ErrorShownUntil([] { return true; }), "Ошибка обработчика");

  std::atomic<int> returned{-1};
  std::thread caller([&] {
    returned = window().Synchronize([] { throw std::runtime_error("Ошибка вызова"); }) ? 1 : 0;
  });
  EXPECT_EQ(driver().ErrorShownUntil([&] { return returned.load() >= 0; }), "Ошибка вызова");
  caller.join();
  // The caller gets the same answer as for a call that succeeded: the exception is shown on the
  // window's side and not passed to the waiting thread, so true means only that the call was run.
  EXPECT_EQ(returned.load(), 1);

  bool fired = false;
  form.timer.OnTimer = [&] {
    fired = true;
    // Has to come before the throw, which leaves the handler; otherwise the timer would stay on
    // and raise the error at every tick.
    form.timer.SetEnabled(false);
    throw std::runtime_error("Ошибка таймера");
  };
  form.timer.SetEnabled(true);
  EXPECT_EQ(driver().ErrorShownUntil([&] { return fired; }), "Ошибка таймера");

  bool served = false;
  // Takes the place of the throwing handler for the same message. That it is reached shows the
  // window still serves after an error from a post, a synchronous call and a timer.
  window().SetHandler(kThrowing, [&](std::uintptr_t, std::intptr_t) { served = true; });
  EXPECT_TRUE(window().Post(kThrowing));
  EXPECT_TRUE(driver().ServeUntil([&] { return served; }, 3s));
}

}  // namespace
}  // namespace contract
