#pragma once
// Reading another process's memory: n bytes at a 32-bit address, all or nothing.

#include <cstddef>
#include <cstdint>

namespace platform {

class ProcessMemory {
 public:
  virtual ~ProcessMemory() = default;
  // Copies `size` bytes at `address` into `out`; false (and `out` untouched or partly written)
  // when any of them cannot be read.
  virtual bool Read(std::uint32_t address, void* out, std::size_t size) const = 0;
};

}  // namespace platform
