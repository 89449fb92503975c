/*
 * Serves reads of another process from copies. The constructor maps the readable regions first and
 * then copies the data sections; after that Read takes a range from a section copy when one holds
 * it whole, and otherwise pieces it together from blocks that BlockAt fetches and keeps. Whether
 * the map was obtained (mapped_) decides the block size and how Readable answers. The const reads
 * change the kept blocks and the call count without a lock, so one instance belongs to one thread
 * at a time.
 */
#include "layouts/finder/surveyed_memory.h"

#include <algorithm>
#include <cstring>

namespace velkor {
namespace {

constexpr std::uint64_t kAddressSpaceEnd = 0x100000000ull;
// More regions than any process has: a map that long is not taken.
constexpr int kMostRegions = 65536;
constexpr std::uint32_t kSectionChunk = 1u << 20;

}  // namespace

SurveyedMemory::SurveyedMemory(const platform::ProcessMemory& process,
                               std::vector<AddressSpan> data_sections)
    : process_(process), sections_(std::move(data_sections)) {
  MapRegions();
  for (const AddressSpan& span : sections_) {
    std::vector<std::uint8_t> bytes(span.end - span.begin, 0);
    // Read in chunks; a chunk that cannot be read is read page by page, and a page that cannot
    // be read stays zeros, which no search takes for anything.
    for (std::uint32_t at = 0; at < bytes.size(); at += kSectionChunk) {
      const std::uint32_t size = std::min<std::uint32_t>(kSectionChunk, bytes.size() - at);
      ++calls_;
      if (process_.Read(span.begin + at, bytes.data() + at, size)) continue;
      for (std::uint32_t page = 0; page < size; page += kPage) {
        ++calls_;
        if (!process_.Read(span.begin + at + page, bytes.data() + at + page, kPage))
          std::memset(bytes.data() + at + page, 0, kPage);
      }
    }
    // section_bytes_ stays parallel to sections_: Read and SectionDword find a span and use its
    // index to pick the bytes, so neither vector may change alone.
    section_bytes_.push_back(std::move(bytes));
  }
}

// A refusal on the very first region leaves mapped_ false, and reads then go page by page; a later
// refusal only ends the map with the runs gathered so far. A region that does not end past `at`
// also stops the walk, which would otherwise stay in place.
void SurveyedMemory::MapRegions() {
  std::uint64_t at = 0;
  for (int i = 0; i < kMostRegions && at < kAddressSpaceEnd; ++i) {
    ++calls_;
    const auto region = process_.Region(static_cast<std::uint32_t>(at));
    if (!region || region->end <= at) {
      if (i == 0) return;  // the system does not tell: every block is tried instead
      break;
    }
    if (region->readable) {
      // The end has to fit 32 bits: 0x100000000 would be cut to 0, so a region reaching the top
      // ends at 0xFFFFFFFF.
      const auto end = static_cast<std::uint32_t>(std::min(region->end, kAddressSpaceEnd - 1));
      // Touching regions become one run, so a range across their border counts as readable:
      // 0x10000 to 0x12000 and 0x12000 to 0x13000 give 0x10000 to 0x13000.
      if (!readable_.empty() && readable_.back().end == region->begin) {
        readable_.back().end = end;
      } else {
        readable_.push_back({region->begin, end});
      }
    }
    at = region->end;
  }
  mapped_ = true;
}

bool SurveyedMemory::Readable(std::uint64_t address, std::uint64_t size) const {
  if (address + size > kAddressSpaceEnd) return false;
  if (InSections(address, size)) return true;
  if (!mapped_) {
    std::uint8_t probe = 0;
    return Read(static_cast<std::uint32_t>(address), &probe, 1);
  }
  // The runs are sorted and do not overlap, so only the last one starting at or before the address
  // can hold it: with runs at 0x10000 and 0x30000, address 0x12000 is tested against the first.
  const auto after =
      std::upper_bound(readable_.begin(), readable_.end(), address,
                       [](std::uint64_t a, const AddressSpan& span) { return a < span.begin; });
  if (after == readable_.begin()) return false;
  return std::prev(after)->Contains(address, size);
}

// The range must lie whole in one section; one that crosses a section's edge gives null, and Read
// then takes it from blocks.
const AddressSpan* SurveyedMemory::SectionOf(std::uint64_t address, std::uint64_t size) const {
  for (const AddressSpan& span : sections_)
    if (span.Contains(address, size)) return &span;
  return nullptr;
}

bool SurveyedMemory::InSections(std::uint64_t address, std::uint64_t size) const {
  return SectionOf(address, size) != nullptr;
}

std::uint32_t SurveyedMemory::SectionDword(std::uint32_t address) const {
  for (std::size_t i = 0; i < sections_.size(); ++i) {
    if (!sections_[i].Contains(address, 4)) continue;
    std::uint32_t value = 0;
    std::memcpy(&value, section_bytes_[i].data() + (address - sections_[i].begin), 4);
    return value;
  }
  return 0;
}

const std::vector<std::uint8_t>* SurveyedMemory::BlockAt(std::uint32_t block_start) const {
  const auto kept = blocks_.find(block_start);
  if (kept != blocks_.end()) return kept->second.empty() ? nullptr : &kept->second;
  // The whole cache goes at once, and with it the blocks behind pointers returned earlier. A
  // pointer from here is therefore good only until the next call; Read copies its part out before
  // it asks again.
  if (kept_bytes_ > kMostKeptBytes) {
    blocks_.clear();
    kept_bytes_ = 0;
  }
  // The block, cut to the readable run it starts in; without a map, a page.
  const std::uint64_t begin = block_start;
  const std::uint32_t unit = mapped_ ? kBlock : kPage;
  // With a map, start 0x23000 gives an end of 0x30000, cut to 0x28000 if the run ends there;
  // without one, the end is 0x24000.
  std::uint64_t end = (std::uint64_t{block_start} / unit + 1) * unit;
  std::vector<std::uint8_t> bytes;
  if (mapped_) {
    const auto after =
        std::upper_bound(readable_.begin(), readable_.end(), begin,
                         [](std::uint64_t a, const AddressSpan& span) { return a < span.begin; });
    if (after != readable_.begin() && std::prev(after)->Contains(begin)) {
      end = std::min<std::uint64_t>(end, std::prev(after)->end);
      bytes.resize(end - begin);
      ++calls_;
      if (!process_.Read(block_start, bytes.data(), bytes.size())) bytes.clear();
    }
  } else {
    bytes.resize(end - begin);
    ++calls_;
    if (!process_.Read(block_start, bytes.data(), bytes.size())) bytes.clear();
  }
  kept_bytes_ += bytes.size();
  auto& stored = blocks_[block_start];
  // A failed read is stored as an empty vector, so later pointers into the same block cost no
  // further call.
  stored = std::move(bytes);
  return stored.empty() ? nullptr : &stored;
}

// On false `out` may already hold the bytes of the earlier blocks, so callers must drop it.
bool SurveyedMemory::Read(std::uint32_t address, void* out, std::size_t size) const {
  if (std::uint64_t{address} + size > kAddressSpaceEnd) return false;
  if (const AddressSpan* span = SectionOf(address, size)) {
    const auto index = static_cast<std::size_t>(span - sections_.data());
    std::memcpy(out, section_bytes_[index].data() + (address - span->begin), size);
    return true;
  }
  auto* dest = static_cast<std::uint8_t*>(out);
  std::uint64_t at = address;
  const std::uint64_t end = at + size;
  const std::uint32_t unit = mapped_ ? kBlock : kPage;
  while (at < end) {
    // A block starts at its unit's boundary, or where a readable run starts inside the unit.
    std::uint64_t start = at - at % unit;
    if (mapped_) {
      const auto after =
          std::upper_bound(readable_.begin(), readable_.end(), at,
                           [](std::uint64_t a, const AddressSpan& s) { return a < s.begin; });
      if (after == readable_.begin() || !std::prev(after)->Contains(at)) return false;
      start = std::max<std::uint64_t>(start, std::prev(after)->begin);
    }
    const std::vector<std::uint8_t>* block = BlockAt(static_cast<std::uint32_t>(start));
    if (block == nullptr || at - start >= block->size()) return false;
    // Eight bytes at 0x1FFFC, within one run that covers both units, take 4 from the block at
    // 0x10000; `at` is then 0x20000 and the next block gives the other 4.
    const std::uint64_t take = std::min<std::uint64_t>(end - at, start + block->size() - at);
    std::memcpy(dest, block->data() + (at - start), take);
    dest += take;
    at += take;
  }
  return true;
}

}  // namespace velkor
