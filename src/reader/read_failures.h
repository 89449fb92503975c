#pragma once
// The terminal's memory with a count of the reads that failed. The readers give 0 for what they
// cannot read, which looks like a flat position or an empty table; a caller that must tell the
// two apart reads through this and looks at the count afterwards.

#include <cstddef>
#include <cstdint>

#include "platform/process_memory.h"

namespace velkor {

class FailedReadCounter final : public platform::ProcessMemory {
 public:
  explicit FailedReadCounter(const platform::ProcessMemory& memory) : memory_(memory) {}

  bool Read(std::uint32_t address, void* out, std::size_t size) const override {
    const bool read = memory_.Read(address, out, size);
    if (!read) ++failures_;
    return read;
  }
  int Failures() const { return failures_; }

 private:
  const platform::ProcessMemory& memory_;
  // One reading's reads, made on one thread.
  mutable int failures_ = 0;
};

}  // namespace velkor
