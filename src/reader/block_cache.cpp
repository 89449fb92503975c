/*
 * Serves reads of a process's memory from blocks copied earlier. Read goes through its range block
 * by block: BlockAt looks for a kept block, and on a miss Load sizes one from the announced spans,
 * cuts it to the region or page and to its neighbours, and keeps it. Where no block can be had,
 * ReadExactly asks the process directly, and its failure marks the reading as failed. The const
 * methods change this state without a lock, so one cache serves one thread at a time.
 */
#include "reader/block_cache.h"

#include <algorithm>
#include <cstring>
#include <iterator>

namespace velkor {
namespace {

constexpr std::uint64_t kAddressSpaceEnd = std::uint64_t{1} << 32;

}  // namespace

namespace {

// A table block is a whole number of pages, at least one, and the first no larger than the rest.
BlockSizes InPages(BlockSizes sizes, std::uint32_t page) {
  // With 4096-byte pages, 10000 becomes 8192 and 3000 becomes 4096. Load divides by these sizes,
  // so neither may be zero.
  sizes.table = std::max(sizes.table - sizes.table % page, page);
  sizes.first = std::clamp(sizes.first - sizes.first % page, page, sizes.table);
  return sizes;
}

}  // namespace

BlockCache::BlockCache(const platform::ProcessMemory& process, RegionCache* regions,
                       BlockSizes sizes)
    : process_(process),
      regions_(regions),
      sizes_(InPages(sizes, kPage)),
      record_next_(sizes_.first) {}

void BlockCache::ExpectTable(std::int64_t begin, std::int64_t end) const {
  Expect(begin, end, false);
}

void BlockCache::Expect(std::int64_t begin, std::int64_t end, bool of_records) const {
  begin = std::max<std::int64_t>(begin, 0);
  end = std::min<std::int64_t>(end, static_cast<std::int64_t>(kAddressSpaceEnd));
  if (sizes_.fields_only || end <= begin) return;
  // The oldest span makes room; reads there still work, in single pages unless another span covers
  // them.
  if (tables_.size() >= kMostTables) tables_.erase(tables_.begin());
  tables_.push_back({begin, end, sizes_.first, of_records});
}

void BlockCache::ExpectRecord(std::uint32_t address) const {
  const std::int64_t begin = address - address % sizes_.table;
  // With 256 KiB blocks, a record at 262000 reaches 262511, past the boundary at 262144, so its
  // span is 0 to 524288.
  const std::int64_t last = std::int64_t{address} + kRecordReach - 1;
  const std::int64_t end = last - last % sizes_.table + sizes_.table;
  // Comparing with the newest span alone is enough to keep a run of neighbouring records from
  // filling the list.
  if (!tables_.empty() && tables_.back().begin <= begin && end <= tables_.back().end) return;
  Expect(begin, end, true);
}

BlockCache::Span* BlockCache::TableAt(std::uint64_t address) const {
  const auto at = static_cast<std::int64_t>(address);
  // Newest first, so where spans overlap the latest announcement decides the block size.
  for (auto it = tables_.rbegin(); it != tables_.rend(); ++it)
    if (it->begin <= at && at < it->end) return &*it;
  return nullptr;
}

bool BlockCache::ReadExactly(std::uint32_t address, void* out, std::size_t size) const {
  ++calls_;
  if (process_.Read(address, out, size)) return true;
  failed_ = true;
  return false;
}

bool BlockCache::Read(std::uint32_t address, void* out, std::size_t size) const {
  if (size == 0) return true;
  // Kept in 64 bits, as a range that ends at the top of the address space would wrap to 0.
  const std::uint64_t end = std::uint64_t{address} + size;
  if (sizes_.fields_only || end > kAddressSpaceEnd) return ReadExactly(address, out, size);
  auto* dest = static_cast<std::uint8_t*>(out);
  std::uint64_t at = address;
  while (at < end) {
    const auto here = static_cast<std::uint32_t>(at);
    const Block* block = BlockAt(here);
    // Bytes already copied stay, and one direct read fetches the whole remainder.
    if (block == nullptr) return ReadExactly(here, dest, static_cast<std::size_t>(end - at));
    const std::uint64_t take = std::min(end, block->end) - at;
    std::memcpy(dest, block->bytes.data() + (here - block->begin), static_cast<std::size_t>(take));
    dest += take;
    at += take;
  }
  return true;
}

const BlockCache::Block* BlockCache::BlockAt(std::uint32_t address) const {
  auto it = blocks_.upper_bound(address);
  if (it != blocks_.begin() && address < std::prev(it)->second.end) return &std::prev(it)->second;
  return Load(address);
}

const BlockCache::Block* BlockCache::Load(std::uint32_t address) const {
  const std::uint64_t page = address - address % kPage;
  std::uint64_t begin = page;
  std::uint64_t end = page + kPage;
  if (Span* table = TableAt(address)) {
    std::uint32_t& next = table->of_records ? record_next_ : table->next;
    const std::uint32_t size = next;
    // Grows even if the read below fails: 16, 32, 64, 128, then 256 KiB with the default sizes.
    next = static_cast<std::uint32_t>(std::min<std::uint64_t>(2ull * size, sizes_.table));
    const std::uint64_t aligned = address - address % size;
    begin = std::max<std::uint64_t>(aligned, static_cast<std::uint64_t>(table->begin));
    end = std::min<std::uint64_t>(aligned + size, static_cast<std::uint64_t>(table->end));
  }

  bool asked = false;
  const auto region = regions_ != nullptr ? regions_->Find(process_, address, asked)
                                          : std::optional<platform::MemoryRegion>{};
  if (asked) ++calls_;
  if (region) {
    // Memory that is not readable is left to the exact read, which says what it holds.
    if (!region->readable) return nullptr;
    begin = std::max<std::uint64_t>(begin, region->begin);
    end = std::min(end, region->end);
  } else {
    begin = std::max(begin, page);
    end = std::min(end, page + kPage);
  }

  // Clearing invalidates block pointers handed out earlier; Read has finished copying from its
  // previous block by then.
  if (kept_bytes_ + (end - begin) > sizes_.most) {
    blocks_.clear();
    kept_bytes_ = 0;
  }
  // No kept block holds the address, so trimming never cuts it off. With 0 to 16384 kept, a 32 KiB
  // block for address 20000 starts at 16384, not 0.
  const auto next = blocks_.upper_bound(address);
  if (next != blocks_.end()) end = std::min<std::uint64_t>(end, next->first);
  if (next != blocks_.begin()) begin = std::max(begin, std::prev(next)->second.end);

  // First the whole block, then, if that fails, the part of it in the address's page.
  for (int attempt = 0; attempt < 2; ++attempt) {
    Block block{static_cast<std::uint32_t>(begin), end,
                std::vector<std::uint8_t>(static_cast<std::size_t>(end - begin))};
    ++calls_;
    if (process_.Read(static_cast<std::uint32_t>(begin), block.bytes.data(), block.bytes.size())) {
      kept_bytes_ += block.bytes.size();
      return &blocks_.emplace(static_cast<std::uint32_t>(begin), std::move(block)).first->second;
    }
    if (regions_ != nullptr) regions_->Forget(address);
    // A block already within the page would only be retried unchanged.
    if (begin >= page && end <= page + kPage) break;
    begin = std::max(begin, page);
    end = std::min(end, page + kPage);
  }
  return nullptr;
}

}  // namespace velkor
