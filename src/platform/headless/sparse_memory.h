#pragma once
// Another process's memory as a native test builds it: a few written ranges in a 32-bit address
// space, everything else unreadable. A region is a run of mapped pages (or of unmapped ones).
// It counts the calls made of it, reads and region queries apart, as a process handle would
// cost them.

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
  std::optional<MemoryRegion> Region(std::uint32_t address) const override;
  bool Ended() const override { return ended_.load(); }

  // Makes `size` bytes at `address` readable (zero-filled where nothing was written yet).
  void Map(std::uint32_t address, std::size_t size);
  // Writes bytes, mapping them as needed.
  void Write(std::uint32_t address, const void* data, std::size_t size);
  void WriteU32(std::uint32_t address, std::uint32_t value) { Write(address, &value, 4); }
  void WriteU16(std::uint32_t address, std::uint16_t value) { Write(address, &value, 2); }
  void WriteDouble(std::uint32_t address, double value) { Write(address, &value, 8); }
  // Makes the range unreadable again.
  void Unmap(std::uint32_t address, std::size_t size);

  // The process ends: every read fails from now on.
  void End() { ended_ = true; }
  // Region queries answer nothing, as a handle without the right to ask.
  void HideRegions(bool hide) { regions_hidden_ = hide; }

  std::uint64_t Reads() const { return reads_.load(); }
  // The bytes the reads asked for.
  std::uint64_t BytesRead() const { return bytes_.load(); }
  std::uint64_t Queries() const { return queries_.load(); }
  // Reads and queries: each is one call of the other process.
  std::uint64_t Calls() const { return reads_.load() + queries_.load(); }
  void ResetReads() {
    reads_ = 0;
    queries_ = 0;
    bytes_ = 0;
  }

 private:
  static constexpr std::uint32_t kPage = 4096;
  mutable std::mutex mutex_;
  std::map<std::uint32_t, std::vector<std::uint8_t>> pages_;  // page base -> bytes
  mutable std::atomic<std::uint64_t> reads_{0};
  mutable std::atomic<std::uint64_t> queries_{0};
  mutable std::atomic<std::uint64_t> bytes_{0};
  std::atomic<bool> ended_{false};
  std::atomic<bool> regions_hidden_{false};
};

}  // namespace platform
