#include "platform/thread.h"
#include "platform/wake_relay.h"

#include <gtest/gtest.h>

#include <atomic>
#include <memory>
#include <thread>

namespace platform {
namespace {

TEST(Thread, CreatedSuspendedPausedBetweenCyclesAndJoinedByItsOwner) {
  std::atomic<int> cycles{0};
  std::atomic<bool> in_cycle{false};
  auto thread = std::make_unique<Thread>([&](Thread& self) {
    while (self.WaitWhilePaused()) {
      in_cycle = true;
      ++cycles;
      in_cycle = false;
      self.Sleep(std::chrono::milliseconds(1));
    }
  });
  std::this_thread::sleep_for(std::chrono::milliseconds(20));
  EXPECT_EQ(cycles, 0);
  thread->Resume();
  while (cycles < 3)
    std::this_thread::yield();
  thread->Pause();
  std::this_thread::sleep_for(std::chrono::milliseconds(20));
  const int paused_at = cycles;
  std::this_thread::sleep_for(std::chrono::milliseconds(20));
  EXPECT_EQ(cycles, paused_at);
  EXPECT_FALSE(in_cycle);
  thread->Resume();
  while (cycles < paused_at + 2)
    std::this_thread::yield();
  thread.reset();  // terminates and waits, even from a pause
  SUCCEED();
}

TEST(Thread, EndsFromAPauseWhenDestroyed) {
  std::atomic<bool> finished{false};
  {
    Thread thread([&](Thread& self) {
      while (self.WaitWhilePaused())
        self.Sleep(std::chrono::milliseconds(1));
      finished = true;
    });
    thread.Resume();
    thread.Pause();
  }
  EXPECT_TRUE(finished);
}

TEST(Thread, AWakeEndsOneSleepWhetherItCameDuringOneOrBeforeIt) {
  using namespace std::chrono_literals;
  std::atomic<int> cycles{0};
  std::atomic<bool> gate_open{false};
  Thread thread([&](Thread& self) {
    while (self.WaitWhilePaused()) {
      if (++cycles == 2) {
        while (!gate_open)
          std::this_thread::yield();
      }
      self.Sleep(1h);
    }
  });
  thread.Resume();
  while (cycles < 1)
    std::this_thread::yield();
  thread.Wake();  // during the first cycle or its sleep: the second cycle comes either way
  while (cycles < 2)
    std::this_thread::yield();
  // Three wakes while the second cycle works: its sleep ends at once, and only that one.
  for (int i = 0; i < 3; ++i)
    thread.Wake();
  gate_open = true;
  while (cycles < 3 || !thread.Asleep())
    std::this_thread::yield();
  // Asleep with no wake pending: nothing more comes by itself.
  EXPECT_EQ(cycles, 3);
}

TEST(Thread, AResumeEndsTheSleepOfABodyPausedOrRunning) {
  using namespace std::chrono_literals;
  // Paused: as the exit engine does when it has nothing to look after, it pauses itself and
  // sleeps once more on its way to the pause. Running: a side switched on while it sleeps.
  for (const bool pauses_itself : {true, false}) {
    SCOPED_TRACE(pauses_itself ? "paused" : "running");
    std::atomic<int> cycles{0};
    Thread thread([&](Thread& self) {
      while (self.WaitWhilePaused()) {
        ++cycles;
        if (pauses_itself) self.Pause();
        self.Sleep(1h);
      }
    });
    thread.Resume();
    while (cycles < 1 || !thread.Asleep())
      std::this_thread::yield();
    thread.Resume();
    for (int i = 0; i < 10000 && cycles < 2; ++i)
      std::this_thread::sleep_for(1ms);
    EXPECT_EQ(cycles, 2);
  }
}

TEST(WakeRelay, ReachesItsTargetUntilItIsTakenAway) {
  struct Counted : Wakeable {
    int wakes = 0;
    void Wake() override { ++wakes; }
  } target;
  WakeRelay relay;
  relay.Wake();
  relay.Set(&target);
  relay.Wake();
  relay.Set(nullptr);
  relay.Wake();
  EXPECT_EQ(target.wakes, 1);
}

}  // namespace
}  // namespace platform
