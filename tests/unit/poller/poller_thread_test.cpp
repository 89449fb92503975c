// The poller on its own thread while the window thread replaces the instrument again and again:
// every publication is one contract's reading, never a mixture, and a refused publication or a
// stop request ends the thread.

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <mutex>
#include <thread>
#include <vector>

#include "unit/poller/poller_market.h"

namespace velkor {
namespace {

using namespace std::chrono_literals;

// Waits up to a few seconds for `done`.
template <typename Done>
bool Eventually(Done done) {
  for (int i = 0; i < 500 && !done(); ++i)
    std::this_thread::sleep_for(10ms);
  return done();
}

TEST(PollerThreadTest, EachPublicationIsOneContractsReadingWhileContractsChange) {
  Market m;
  std::mutex lock;
  std::vector<PolledValues> published;
  TDataTread poller(m.state, m.journal, '.', [&](const PolledValues& values, const auto&) {
    std::lock_guard guard(lock);
    published.push_back(values);
    return true;
  });
  poller.Resume();
  for (int i = 0; i < 300; ++i) {
    m.Select(i % 2 ? m.edz : m.riz);
    std::this_thread::sleep_for(1ms);
  }
  m.Select(m.edz);
  ASSERT_TRUE(Eventually([&] {
    std::lock_guard guard(lock);
    return published.size() >= 3 && published.back() == kEdzReading;
  }));
  poller.Terminate();
  ASSERT_TRUE(Eventually([&] { return poller.Finished(); }));
  std::lock_guard guard(lock);
  for (const PolledValues& v : published) {
    EXPECT_TRUE(v == kRizReading || v == kEdzReading)
        << v.Bid << " " << v.Offer << " " << v.Position << " " << v.AvgPrice;
  }
}

// A report ends the poller's sleep at once, but a stream of them, as the day's report at a
// connection brings thousands, runs no more passes than its period does: only a report that
// comes while the next pass would read the quotes alone ends a sleep.
TEST(PollerThreadTest, AStreamOfReportsRunsNoPassesBeyondThePeriod) {
  Market m;
  std::atomic<int> publications{0};
  TDataTread poller(m.state, m.journal, '.', [&](const PolledValues&, const auto&) {
    ++publications;
    return true;
  });
  poller.Resume();
  ASSERT_TRUE(Eventually([&] { return publications > 0; }));
  // A pass reads the quotes at least: 0.3 s of reports, one every 0.1 ms, would run thousands of
  // passes if each ended a sleep; the period allows some 8, and the first report one more.
  m.terminal.memory.ResetReads();
  const auto start = std::chrono::steady_clock::now();
  while (std::chrono::steady_clock::now() - start < 300ms) {
    poller.Wake();
    std::this_thread::sleep_for(100us);
  }
  const std::uint64_t reads = m.terminal.memory.Reads();
  poller.Terminate();
  ASSERT_TRUE(Eventually([&] { return poller.Finished(); }));
  EXPECT_GT(reads, 0u) << "the reports had no pass read anything";
  EXPECT_LT(reads, 60u * 20u) << "more than 60 passes' reads in 0.3 s";
}

TEST(PollerThreadTest, ARefusedPublicationEndsTheThreadWithoutAStopRequest) {
  Market m;
  int calls = 0;
  TDataTread poller(m.state, m.journal, '.', [&](const PolledValues&, const auto&) {
    ++calls;
    return false;
  });
  poller.Resume();
  ASSERT_TRUE(Eventually([&] { return poller.Finished(); }));
  EXPECT_EQ(calls, 1);
}

}  // namespace
}  // namespace velkor
