#pragma once
// A journal that keeps what it is told, for tests of those who report to it.

#include <mutex>
#include <vector>

#include "state/journal.h"

namespace velkor::testing {

class RecordingJournal final : public Journal {
 public:
  void Record(JournalEvent event) override {
    std::lock_guard lock(mutex_);
    events_.push_back(std::move(event));
  }
  std::vector<JournalEvent> Events() const {
    std::lock_guard lock(mutex_);
    return events_;
  }

 private:
  mutable std::mutex mutex_;
  std::vector<JournalEvent> events_;
};

}  // namespace velkor::testing
