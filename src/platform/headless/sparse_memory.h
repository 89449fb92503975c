#pragma once
// Another process's memory as a native test builds it: a few written ranges in a 32-bit address
// space, everything else unreadable. It counts the reads made of it.

#include <atomic>
#include <cstdint>
#include <map>
#include <mutex>
#include <vector>

#include "platform/process_memory.h"

namespace platform {

class SparseMemory : public ProcessMemory {
 public:
  bool Read(std::uint32_t address, void* out, std::size_t size) const override;

  // Makes `size` bytes at `address` readable (zero-filled where nothing was written yet).
  void Map(std::uint32_t address, std::size_t size);
  // Writes bytes, mapping them as needed.
  void Write(std::uint32_t address, const void* data, std::size_t size);
  void WriteU32(std::uint32_t address, std::uint32_t value) { Write(address, &value, 4); }
  void WriteU16(std::uint32_t address, std::uint16_t value) { Write(address, &value, 2); }
  void WriteDouble(std::uint32_t address, double value) { Write(address, &value, 8); }
  // Makes the range unreadable again.
  void Unmap(std::uint32_t address, std::size_t size);

  std::uint64_t Reads() const { return reads_.load(); }
  void ResetReads() { reads_ = 0; }

 private:
  static constexpr std::uint32_t kPage = 4096;
  mutable std::mutex mutex_;
  std::map<std::uint32_t, std::vector<std::uint8_t>> pages_;  // page base -> bytes
  mutable std::atomic<std::uint64_t> reads_{0};
};

}  // namespace platform
