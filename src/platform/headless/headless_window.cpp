/*
 * Imitates a window's message queue and clock. Posts, calls from other threads and delayed closes
 * share one locked queue, which RunOne empties in order of arrival. BeginDestroy shuts the queue
 * for good and releases callers still waiting in it. Time stands still until AdvanceTime moves it,
 * firing timers and serving the messages they cause.
 */
#include "platform/headless/headless_window.h"

#include <atomic>
#include <exception>
#include <optional>

namespace platform {

// Shared by a waiting caller and its queued item, so it lasts until both have let go. The flag
// done ends the wait, while ran tells a completed call from a dropped one.
struct SyncState {
  std::mutex mutex;
  std::condition_variable done_signal;
  bool done = false;
  bool ran = false;
};

namespace {
std::atomic<WindowHandle> next_handle{0x10000};

void Finish(SyncState& state, bool ran) {
  std::lock_guard lock(state.mutex);
  state.done = true;
  state.ran = ran;
  state.done_signal.notify_all();
}
}  // namespace

HeadlessWindow::HeadlessWindow(Closing closing)
    : handle_(next_handle.fetch_add(0x10)), closing_(closing), owner_(std::this_thread::get_id()) {}

HeadlessWindow::~HeadlessWindow() {
  BeginDestroy();
}

void HeadlessWindow::Close() {
  if (closing_ == Closing::kAtOnce) {
    closed_ = true;
    BeginDestroy();
    return;
  }
  std::lock_guard lock(mutex_);
  if (destroying_) return;
  Item item;
  item.close = true;
  queue_.push_back(std::move(item));
  arrived_.notify_all();
}

// Takes the queue out under the lock and wakes the dropped callers after releasing it; their
// Synchronize returns false. A repeated call finds nothing, since no item is accepted once
// destroying_ is set.
void HeadlessWindow::BeginDestroy() {
  std::deque<Item> dropped;
  {
    std::lock_guard lock(mutex_);
    destroying_ = true;
    dropped.swap(queue_);
  }
  for (Item& item : dropped) {
    if (item.sync) Finish(*item.sync, false);
  }
}

bool HeadlessWindow::Post(std::uint32_t message, std::uintptr_t wparam, std::intptr_t lparam) {
  std::lock_guard lock(mutex_);
  if (destroying_) return false;
  queue_.push_back(Item{message, wparam, lparam, clock_ms_.load(), {}, nullptr});
  arrived_.notify_all();
  return true;
}

bool HeadlessWindow::Synchronize(const std::function<void()>& fn) {
  // The owner thread runs the function directly, as waiting for its own queue would never end. An
  // exception then reaches the caller, whereas RunOne catches one from a queued call and reports
  // it.
  if (std::this_thread::get_id() == owner_) {
    {
      std::lock_guard lock(mutex_);
      if (destroying_) return false;
    }
    fn();
    return true;
  }
  auto state = std::make_shared<SyncState>();
  {
    std::lock_guard lock(mutex_);
    if (destroying_) return false;
    queue_.push_back(Item{0, 0, 0, clock_ms_.load(), fn, state});
    arrived_.notify_all();
  }
  std::unique_lock lock(state->mutex);
  // Blocks until the owner thread serves the item or the window begins to be destroyed. The
  // predicate covers a call that finished before the wait began.
  state->done_signal.wait(lock, [&] { return state->done; });
  return state->ran;
}

bool HeadlessWindow::RunOne() {
  Item item;
  {
    std::lock_guard lock(mutex_);
    if (queue_.empty()) return false;
    // The item leaves the queue before it runs, and it runs without the lock, so a handler may
    // post or close.
    item = std::move(queue_.front());
    queue_.pop_front();
  }
  if (item.close) {
    closed_ = true;
    BeginDestroy();
  } else if (item.sync) {
    std::optional<std::string> error;
    try {
      item.call();
    } catch (const std::exception& e) {
      error = e.what();
    } catch (...) {
      error = "Неизвестная ошибка";
    }
    // The caller goes on as after a completed call; then the error is shown.
    Finish(*item.sync, true);
    if (error) ReportError(*error);
  } else {
    message_time_ = item.time;
    Dispatch(item.message, item.wparam, item.lparam);
  }
  return true;
}

int HeadlessWindow::RunUntilIdle() {
  int count = 0;
  while (RunOne())
    ++count;
  return count;
}

int HeadlessWindow::RunFor(std::chrono::milliseconds timeout) {
  {
    std::unique_lock lock(mutex_);
    // A timeout is no error: the queue is then empty and the count is normally 0.
    arrived_.wait_for(lock, timeout, [this] { return !queue_.empty(); });
  }
  return RunUntilIdle();
}

std::size_t HeadlessWindow::Pending() const {
  std::lock_guard lock(mutex_);
  return queue_.size();
}

// Steps from one due time to the next instead of jumping to the end. With timers of 100 and 250 ms
// started at 0, advancing by 300 fires at 100, 200, 250 and 300, as a timer due exactly at the end
// still fires.
void HeadlessWindow::AdvanceTime(std::chrono::milliseconds elapsed) {
  const auto& timers = Timers();
  timer_due_.resize(timers.size(), std::chrono::milliseconds{-1});
  const auto end = now_ + elapsed;
  for (;;) {
    // The enabled timer that falls due first; a timer switched on starts its interval now.
    int next = -1;
    std::chrono::milliseconds next_due{};
    for (std::size_t i = 0; i < timers.size(); ++i) {
      if (!timers[i]->Enabled()) {
        // Minus one marks a timer with no start time, so switching it on again begins a full
        // interval.
        timer_due_[i] = std::chrono::milliseconds{-1};
        continue;
      }
      if (timer_due_[i].count() < 0) {
        timer_due_[i] = now_ + std::chrono::milliseconds{timers[i]->Interval()};
      }
      // The strict comparison lets the earlier timer in the list go first when two fall due
      // together.
      if (timer_due_[i] <= end && (next < 0 || timer_due_[i] < next_due)) {
        next = static_cast<int>(i);
        next_due = timer_due_[i];
      }
    }
    if (next < 0) break;
    now_ = next_due;
    clock_ms_ = static_cast<std::uint32_t>(now_.count());
    timer_due_[next] += std::chrono::milliseconds{timers[next]->Interval()};
    RunReportingErrors([&] { timers[next]->Fire(); });
    // Messages the timer caused are served before the clock moves, so they see its due time and
    // may switch timers before the next pass chooses.
    RunUntilIdle();
  }
  now_ = end;
  clock_ms_ = static_cast<std::uint32_t>(now_.count());
}

}  // namespace platform
