/*
 * Models a 32-bit address space as a map from page base to page bytes, where a page is readable
 * exactly when it has an entry. Reads and writes split their range at page boundaries, and regions
 * are worked out from neighbouring keys rather than stored. One mutex guards the map; the counters
 * and flags are atomics used outside it.
 */
#include "platform/headless/sparse_memory.h"

#include <algorithm>
#include <cstring>
#include <iterator>

namespace platform {

bool SparseMemory::Read(std::uint32_t address, void* out, std::size_t size) const {
  // Counted before any check, so failed reads count too, with the full size asked for.
  ++reads_;
  bytes_ += size;
  if (ended_) return false;
  std::lock_guard lock(mutex_);
  auto* dest = static_cast<std::uint8_t*>(out);
  // Held in 64 bits so that a range may end exactly at 0x100000000 without wrapping to zero.
  std::uint64_t at = address;
  const std::uint64_t end = at + size;
  if (end > 0x100000000ull) return false;
  while (at < end) {
    const auto base = static_cast<std::uint32_t>(at - at % kPage);
    const auto it = pages_.find(base);
    // Earlier pages may already have been copied, so after a failure the output can be partly
    // filled.
    if (it == pages_.end()) return false;
    // Four bytes at 0x1FFE take two from page 0x1000 and two from page 0x2000.
    const std::uint64_t take = std::min<std::uint64_t>(end - at, base + std::uint64_t{kPage} - at);
    std::memcpy(dest, it->second.data() + (at - base), take);
    dest += take;
    at += take;
  }
  return true;
}

std::optional<MemoryRegion> SparseMemory::Region(std::uint32_t address) const {
  ++queries_;
  if (regions_hidden_ || ended_) return std::nullopt;
  std::lock_guard lock(mutex_);
  const std::uint32_t page = address - address % kPage;
  auto it = pages_.upper_bound(page);  // the first mapped page above `page`
  if (it == pages_.begin() || std::prev(it)->first != page) {
    // Unmapped: from the end of the mapped run below up to the next mapped page.
    const std::uint64_t end = it == pages_.end() ? 0x100000000ull : it->first;
    std::uint32_t begin = 0;
    // With only 0x1000 and 0x5000 mapped, a query at 0x3010 gives 0x2000 up to 0x5000.
    if (it != pages_.begin()) begin = std::prev(it)->first + kPage;
    return MemoryRegion{begin, end, false};
  }
  // Mapped: the run of consecutive mapped pages around `page`.
  auto first = std::prev(it);
  while (first != pages_.begin() && std::prev(first)->first + kPage == first->first)
    --first;
  auto last = std::prev(it);
  while (std::next(last) != pages_.end() && last->first + kPage == std::next(last)->first)
    ++last;
  return MemoryRegion{first->first, std::uint64_t{last->first} + kPage, true};
}

void SparseMemory::Map(std::uint32_t address, std::size_t size) {
  std::lock_guard lock(mutex_);
  const std::uint64_t end = std::uint64_t{address} + size;
  for (std::uint64_t base = address - address % kPage; base < end; base += kPage) {
    auto& page = pages_[static_cast<std::uint32_t>(base)];
    // An empty vector marks an entry just created; a page mapped earlier keeps its bytes.
    if (page.empty()) page.assign(kPage, 0);
  }
}

void SparseMemory::Write(std::uint32_t address, const void* data, std::size_t size) {
  // Map locks the same non-recursive mutex, so it has to run before the lock below is taken.
  Map(address, size);
  std::lock_guard lock(mutex_);
  const auto* src = static_cast<const std::uint8_t*>(data);
  std::uint64_t at = address;
  const std::uint64_t end = at + size;
  while (at < end) {
    const std::uint64_t base = at - at % kPage;
    const std::uint64_t take = std::min<std::uint64_t>(end - at, base + kPage - at);
    std::memcpy(pages_[static_cast<std::uint32_t>(base)].data() + (at - base), src, take);
    src += take;
    at += take;
  }
}

void SparseMemory::Unmap(std::uint32_t address, std::size_t size) {
  std::lock_guard lock(mutex_);
  const std::uint64_t end = std::uint64_t{address} + size;
  // Whole pages go, even when the range covers only part of one.
  for (std::uint64_t base = address - address % kPage; base < end; base += kPage) {
    pages_.erase(static_cast<std::uint32_t>(base));
  }
}

}  // namespace platform
