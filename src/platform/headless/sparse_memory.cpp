#include "platform/headless/sparse_memory.h"

#include <algorithm>
#include <cstring>

namespace platform {

bool SparseMemory::Read(std::uint32_t address, void* out, std::size_t size) const {
  ++reads_;
  std::lock_guard lock(mutex_);
  auto* dest = static_cast<std::uint8_t*>(out);
  std::uint64_t at = address;
  const std::uint64_t end = at + size;
  if (end > 0x100000000ull) return false;
  while (at < end) {
    const auto base = static_cast<std::uint32_t>(at - at % kPage);
    const auto it = pages_.find(base);
    if (it == pages_.end()) return false;
    const std::uint64_t take = std::min<std::uint64_t>(end - at, base + std::uint64_t{kPage} - at);
    std::memcpy(dest, it->second.data() + (at - base), take);
    dest += take;
    at += take;
  }
  return true;
}

void SparseMemory::Map(std::uint32_t address, std::size_t size) {
  std::lock_guard lock(mutex_);
  const std::uint64_t end = std::uint64_t{address} + size;
  for (std::uint64_t base = address - address % kPage; base < end; base += kPage) {
    auto& page = pages_[static_cast<std::uint32_t>(base)];
    if (page.empty()) page.assign(kPage, 0);
  }
}

void SparseMemory::Write(std::uint32_t address, const void* data, std::size_t size) {
  Map(address, size);
  std::lock_guard lock(mutex_);
  const auto* src = static_cast<const std::uint8_t*>(data);
  for (std::size_t i = 0; i < size; ++i) {
    const std::uint64_t at = std::uint64_t{address} + i;
    auto& page = pages_[static_cast<std::uint32_t>(at - at % kPage)];
    page[at % kPage] = src[i];
  }
}

void SparseMemory::Unmap(std::uint32_t address, std::size_t size) {
  std::lock_guard lock(mutex_);
  const std::uint64_t end = std::uint64_t{address} + size;
  for (std::uint64_t base = address - address % kPage; base < end; base += kPage) {
    pages_.erase(static_cast<std::uint32_t>(base));
  }
}

}  // namespace platform
