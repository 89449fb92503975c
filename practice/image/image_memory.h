#pragma once
// The memory a terminal image is written into: any address of the terminal's fixed tables, and a
// range where the image places the records those tables point to.

#include <cstddef>
#include <cstdint>

namespace velkor::image {

struct AddressRange {
  std::uint32_t begin = 0;
  std::uint32_t end = 0;  // one past the last byte
};

class ImageMemory {
 public:
  virtual ~ImageMemory() = default;
  // Writes `size` bytes at `address`; throws when the address lies outside the memory.
  virtual void Write(std::uint32_t address, const void* data, std::size_t size) = 0;
  // Where records may be placed; it must not overlap the fixed tables.
  virtual AddressRange RecordRange() const = 0;
};

}  // namespace velkor::image
