// GoogleTest built with the cross compiler runs under Wine, with threads and exceptions.
#include <gtest/gtest.h>

#include <stdexcept>
#include <thread>

namespace {

TEST(Win32Framework, RunsAssertionsOnThreads) {
  int value = 0;
  std::thread worker([&value] { value = 42; });
  worker.join();
  EXPECT_EQ(value, 42);
  EXPECT_THROW(throw std::runtime_error("x"), std::runtime_error);
}

}  // namespace
