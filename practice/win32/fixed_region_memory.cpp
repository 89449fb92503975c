/*
 * Gives image writes two destinations: a static array that must cover the fixed table addresses,
 * and a separate reserved range for records. The constructor checks the first and reserves the
 * second; Write then picks the destination by address and has Commit back the record pages before
 * copying into them.
 */
#include "practice/win32/fixed_region_memory.h"

#include <windows.h>

#include <cstdio>
#include <cstring>
#include <stdexcept>
#include <string>

namespace velkor::image {
namespace {

constexpr std::uint32_t kRegionBytes = 8u << 20;
// Room for the records of a busy trading day, or of a history of 100,000 trades and orders.
constexpr std::uint32_t kRecordBytes = 256u << 20;
constexpr std::uint32_t kCommitUnit = 64u << 10;

std::string Hex(std::uint32_t value) {
  char text[16];
  std::snprintf(text, sizeof text, "0x%X", static_cast<unsigned>(value));
  return text;
}

}  // namespace

// 8 MiB: from wherever the linker starts it (below 0x6C0000 in a small image) past 0x8F0000.
// Not internal, so that no compiler takes it for memory that is written and never read: another
// process reads it.
alignas(4096) std::uint8_t fixed_region_bytes[kRegionBytes];

FixedRegionMemory::FixedRegionMemory() {
  const auto begin =
      static_cast<std::uint32_t>(reinterpret_cast<std::uintptr_t>(fixed_region_bytes));
  span_ = {begin, begin + kRegionBytes};
  if (span_.begin > kFixedTables.begin || span_.end < kFixedTables.end) {
    throw std::runtime_error("fixed region " + Hex(span_.begin) + "-" + Hex(span_.end) +
                             " does not cover the terminal's tables " + Hex(kFixedTables.begin) +
                             "-" + Hex(kFixedTables.end));
  }
  // Takes address space only. Touching a page before Commit has backed it would fault.
  void* records = VirtualAlloc(nullptr, kRecordBytes, MEM_RESERVE, PAGE_NOACCESS);
  if (records == nullptr) throw std::runtime_error("cannot reserve the records' memory");
  const auto at = static_cast<std::uint32_t>(reinterpret_cast<std::uintptr_t>(records));
  records_ = {at, at + kRecordBytes};
  committed_.assign(kRecordBytes / kCommitUnit, false);
}

FixedRegionMemory& FixedRegionMemory::Instance() {
  // Built on the first call; if the constructor throws, the next call tries again.
  static FixedRegionMemory region;
  return region;
}

// Needs a size above 0 and a span inside the records' range. A write of 0x20 bytes at offset
// 0xFFF0 ends at 0x1000F, so it touches units 0 and 1 and both get committed.
void FixedRegionMemory::Commit(std::uint32_t address, std::size_t size) {
  const std::uint32_t first = (address - records_.begin) / kCommitUnit;
  const std::uint32_t last =
      static_cast<std::uint32_t>((address - records_.begin + size - 1) / kCommitUnit);
  for (std::uint32_t unit = first; unit <= last; ++unit) {
    if (committed_[unit]) continue;
    void* start = reinterpret_cast<void*>(std::uintptr_t{records_.begin + unit * kCommitUnit});
    if (VirtualAlloc(start, kCommitUnit, MEM_COMMIT, PAGE_READWRITE) == nullptr)
      throw std::runtime_error("cannot commit the records' memory at " + Hex(address));
    // Set only after success, so a unit that failed is tried again by the next write to it.
    committed_[unit] = true;
  }
}

void FixedRegionMemory::Write(std::uint32_t address, const void* data, std::size_t size) {
  // Returns before the range checks, so an empty write never throws, and Commit's size - 1 cannot
  // wrap.
  if (size == 0) return;
  // Compares the size with the room left, since address + size could wrap past 32 bits.
  if (address >= span_.begin && address < span_.end && size <= span_.end - address) {
    std::memcpy(fixed_region_bytes + (address - span_.begin), data, size);
    return;
  }
  if (address >= records_.begin && address < records_.end && size <= records_.end - address) {
    Commit(address, size);
    std::memcpy(reinterpret_cast<void*>(std::uintptr_t{address}), data, size);
    return;
  }
  throw std::out_of_range("write outside the fixed region and the records at " + Hex(address));
}

}  // namespace velkor::image
