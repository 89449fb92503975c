#pragma once
// A terminal image in a SparseMemory, as native tests and benchmarks read it.

#include "platform/headless/sparse_memory.h"
#include "practice/image/image_memory.h"

namespace velkor::image {

class SparseImageMemory : public ImageMemory {
 public:
  // Far above every fixed address of the known layouts.
  static constexpr AddressRange kDefaultRecords{0x10000000, 0x40000000};

  explicit SparseImageMemory(platform::SparseMemory& memory, AddressRange records = kDefaultRecords)
      : memory_(memory), records_(records) {}

  void Write(std::uint32_t address, const void* data, std::size_t size) override {
    memory_.Write(address, data, size);
  }
  AddressRange RecordRange() const override { return records_; }

 private:
  platform::SparseMemory& memory_;
  AddressRange records_;
};

}  // namespace velkor::image
