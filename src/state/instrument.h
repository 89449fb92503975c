#pragma once
// The selected contract and what the terminal says about it, as one value. The window thread
// publishes a new one when the contract changes; the poller and the engine take one snapshot at
// the start of each pass and use it to the end of the pass.

#include <cstdint>
#include <memory>
#include <string>

#include "state/snapshot_cell.h"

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
  // The terminal whose memory the indexes, the step and the base were looked up in (its
  // generation; 0: none). They mean nothing in another terminal's memory.
  std::uint64_t TerminalGeneration = 0;
};

class InstrumentCell : public SnapshotCell<Instrument> {
 public:
  InstrumentCell() : SnapshotCell(std::make_shared<const Instrument>()) {}

  using SnapshotCell::Publish;
  void Publish(Instrument instrument) {
    SnapshotCell::Publish(std::make_shared<const Instrument>(std::move(instrument)));
  }
};

}  // namespace velkor
