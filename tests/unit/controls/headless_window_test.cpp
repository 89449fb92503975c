/*
 * Pins how calls from another thread reach the window's own thread, what becomes of them at
 * destruction, and how handler errors and timers behave. The test thread owns the window, so it
 * must run the queue itself.
 */
#include "platform/headless/headless_window.h"

#include <gtest/gtest.h>

#include <atomic>
#include <stdexcept>
#include <thread>

namespace platform {
namespace {

TEST(HeadlessWindow, SynchronizeRunsOnTheWindowThreadAndIsReleasedByDestruction) {
  HeadlessWindow window;
  std::atomic<bool> ran_on_window_thread{false};
  const auto window_thread = std::this_thread::get_id();
  std::thread caller([&] {
    EXPECT_TRUE(window.Synchronize(
        [&] { ran_on_window_thread = std::this_thread::get_id() == window_thread; }));
  });
  // Synchronize blocks its caller until this thread runs the call, so joining before pumping would
  // hang.
  while (window.RunFor(std::chrono::milliseconds(50)) == 0) {
  }
  caller.join();
  EXPECT_TRUE(ran_on_window_thread);

  // A caller waiting while the window begins to go is let go without its call having run.
  std::atomic<bool> ran{false};
  std::thread late([&] { EXPECT_FALSE(window.Synchronize([&] { ran = true; })); });
  // Destruction must find the call already queued, or the waiting case would go untested.
  while (window.Pending() == 0)
    std::this_thread::yield();
  window.BeginDestroy();
  late.join();
  EXPECT_FALSE(ran);
  EXPECT_FALSE(window.Post(kWmUser + 1));
}

TEST(HeadlessWindow, HandlerErrorsGoToTheErrorBoxAndTimersFireOnTime) {
  HeadlessWindow window;
  window.SetHandler(kWmUser,
                    [](std::uintptr_t, std::intptr_t) { throw std::runtime_error("bad"); });
  window.Post(kWmUser);
  window.RunUntilIdle();
  EXPECT_EQ(window.errors, std::vector<std::string>{"bad"});

  Timer timer(150);
  int fired = 0;
  timer.OnTimer = [&] { ++fired; };
  window.AddTimer(timer);
  window.AdvanceTime(std::chrono::milliseconds(400));
  EXPECT_EQ(fired, 0);
  timer.SetEnabled(true);
  // Enabled at 400, the timer is due at 550, 700 and 850; this step stops at 849.
  window.AdvanceTime(std::chrono::milliseconds(449));
  EXPECT_EQ(fired, 2);
  window.AdvanceTime(std::chrono::milliseconds(1));
  EXPECT_EQ(fired, 3);
}

}  // namespace
}  // namespace platform
