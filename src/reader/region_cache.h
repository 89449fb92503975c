#pragma once
// Where the terminal's readable memory lies, as its regions were last found: asking the system
// costs a call of the other process as a read does, and regions change seldom. A region is
// asked for once and kept until a block read inside it fails; only readable regions are kept, so
// memory the terminal commits later is found when it is first read. Shared by every reading of
// one terminal; the lock is held only to look up or store, never while the system is asked.

#include <cstdint>
#include <map>
#include <mutex>
#include <optional>

#include "platform/process_memory.h"

namespace velkor {

class RegionCache {
 public:
  // The region `address` lies in: kept, or asked of `process` (then `asked` is set).
  std::optional<platform::MemoryRegion> Find(const platform::ProcessMemory& process,
                                             std::uint32_t address, bool& asked);
  // Drops the kept region around `address`: a read inside it failed.
  void Forget(std::uint32_t address);

 private:
  // More regions than a terminal has are a sign of churn: then everything is asked anew.
  static constexpr std::size_t kMostRegions = 1024;

  std::mutex mutex_;
  std::map<std::uint32_t, platform::MemoryRegion> regions_;  // readable ones, by start
};

}  // namespace velkor
