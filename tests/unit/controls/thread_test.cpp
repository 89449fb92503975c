#include "platform/thread.h"

#include <gtest/gtest.h>

#include <atomic>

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

}  // namespace
}  // namespace platform
