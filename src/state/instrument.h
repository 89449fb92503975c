#pragma once
// The selected contract and what the terminal says about it, as one value. The window thread
// publishes a new one when the contract changes; the poller and the engine take one snapshot at
// the start of each pass and use it to the end of the pass.

#include <cstdint>
#include <memory>
#include <mutex>
#include <string>

namespace velkor {

struct Instrument {
  std::string SecCode;
  std::string BaseContract;
  std::int32_t MaxLots = 0;
  std::int32_t ClassIndex = 0;
  std::int32_t SecIndex = 0;
  std::int32_t PriceStep = 0;
  std::int32_t PriceScale = 0;
  std::int32_t PositionBase = 0;
};

class InstrumentCell {
 public:
  InstrumentCell() : value_(std::make_shared<const Instrument>()) {}

  std::shared_ptr<const Instrument> Snapshot() const {
    std::lock_guard lock(mutex_);
    return value_;
  }
  void Publish(Instrument instrument) {
    auto next = std::make_shared<const Instrument>(std::move(instrument));
    std::lock_guard lock(mutex_);
    value_.swap(next);
  }

 private:
  mutable std::mutex mutex_;
  std::shared_ptr<const Instrument> value_;
};

}  // namespace velkor
