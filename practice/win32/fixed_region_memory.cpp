#include "practice/win32/fixed_region_memory.h"

#include <cstdio>
#include <cstring>
#include <stdexcept>
#include <string>

namespace velkor::image {
namespace {

constexpr std::uint32_t kRegionBytes = 128u << 20;
constexpr std::uint32_t kLeastRecordBytes = 1u << 20;

std::string Hex(std::uint32_t value) {
  char text[16];
  std::snprintf(text, sizeof text, "0x%X", static_cast<unsigned>(value));
  return text;
}

}  // namespace

// 128 MiB: from wherever the linker starts it (below 0x6C0000 in a small image) past 0x8F0000,
// with room above for the records of a busy trading day, or of a history of 100,000 trades and
// orders. Not internal, so that no compiler takes
// it for memory that is written and never read: another process reads it.
alignas(4096) std::uint8_t fixed_region_bytes[kRegionBytes];

FixedRegionMemory::FixedRegionMemory() {
  const auto begin =
      static_cast<std::uint32_t>(reinterpret_cast<std::uintptr_t>(fixed_region_bytes));
  span_ = {begin, begin + kRegionBytes};
  if (span_.begin > kFixedTables.begin || span_.end < kFixedTables.end + kLeastRecordBytes) {
    throw std::runtime_error("fixed region " + Hex(span_.begin) + "-" + Hex(span_.end) +
                             " does not cover the terminal's tables " + Hex(kFixedTables.begin) +
                             "-" + Hex(kFixedTables.end));
  }
  records_ = {kFixedTables.end, span_.end};
}

FixedRegionMemory& FixedRegionMemory::Instance() {
  static FixedRegionMemory region;
  return region;
}

void FixedRegionMemory::Write(std::uint32_t address, const void* data, std::size_t size) {
  if (address < span_.begin || size > span_.end - address) {
    throw std::out_of_range("write outside the fixed region at " + Hex(address));
  }
  std::memcpy(fixed_region_bytes + (address - span_.begin), data, size);
}

}  // namespace velkor::image
