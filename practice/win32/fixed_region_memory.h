#pragma once
// This executable's fixed-address region and a heap of its own as the memory of a terminal
// image. The region is a zero-initialised global array; linked at image base 0x400000 without a
// dynamic base (see CMakeLists.txt), the executable's image spans the terminal's fixed addresses
// 0x6C0000 to 0x8F0000 with it, so the tables can sit exactly where a terminal keeps them: among
// its static data. The records they point to go into a range of its own that is reserved at
// start and committed as it is written, as a terminal's heap is.

#include <cstdint>
#include <vector>

#include "practice/image/image_memory.h"

namespace velkor::image {

class FixedRegionMemory : public ImageMemory {
 public:
  // Where the terminal's fixed tables lie, for every known layout and every drawn one.
  static constexpr AddressRange kFixedTables{0x6C0000, 0x8F0000};

  // The region of this executable; throws std::runtime_error when the linker placed the array so
  // that it does not cover the fixed tables (an image base other than 0x400000, or an image that
  // grew past 0x6C0000 before the array), or when the records' range cannot be reserved.
  static FixedRegionMemory& Instance();

  // Throws std::out_of_range outside the region and the records' range.
  void Write(std::uint32_t address, const void* data, std::size_t size) override;
  AddressRange RecordRange() const override { return records_; }
  // The whole array.
  AddressRange Span() const { return span_; }

 private:
  FixedRegionMemory();
  // Commits the records' pages that [address, address + size) touches.
  void Commit(std::uint32_t address, std::size_t size);

  AddressRange span_;
  AddressRange records_;
  std::vector<bool> committed_;  // per commit unit of the records' range
};

}  // namespace velkor::image
