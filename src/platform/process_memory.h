#pragma once
// Reading another process's memory: n bytes at a 32-bit address, all or nothing; where its
// readable regions lie; and whether the process still runs.

#include <cstddef>
#include <cstdint>
#include <optional>

namespace platform {

// A run of the process's address space with one state: [begin, end).
struct MemoryRegion {
  std::uint32_t begin = 0;
  std::uint64_t end = 0;
  bool readable = false;  // committed and readable; false for free, reserved or guarded memory
};

class ProcessMemory {
 public:
  virtual ~ProcessMemory() = default;
  // Copies `size` bytes at `address` into `out`; false (and `out` untouched or partly written)
  // when any of them cannot be read.
  virtual bool Read(std::uint32_t address, void* out, std::size_t size) const = 0;
  // The region `address` lies in; nothing when the system cannot tell.
  virtual std::optional<MemoryRegion> Region(std::uint32_t address) const {
    (void)address;
    return std::nullopt;
  }
  // True once the process has ended; every read fails from then on.
  virtual bool Ended() const { return false; }
};

}  // namespace platform
