#pragma once
// The terminal's memory as one reading sees it: the first touch of an address reads the block
// around it in one call, and later touches in the same reading are served from that block.
// Nothing outlives the reading, so every value is no older than the reading's start.
//
// A block is a 4 KiB page, or, inside a table whose records a walk announced, an aligned block
// cut to the table's ends: 16 KiB for the first block a reading reads in the table, twice the
// last for each further one, up to 256 KiB. A walk of a whole table takes a few calls more than
// in 256 KiB blocks alone, and a reading that wants only the table's last records (a tally with
// nothing new) reads 16 KiB, not the 256 KiB around them. Blocks around records reached through
// pointers grow the same way, across the records' spans. (Under Wine a call costs 60-75 us up to 4
// KiB, and larger reads about 1.5 us per KiB: a whole-table walk of 10,000 trades took 21 calls and
// 5 ms in 256 KiB blocks, 64 calls and 7.6 ms in 64 KiB ones, 28,094 calls field by field.) Either
// is cut to the readable memory region the address lies in, so a block never runs into memory that
// is not there. Where the region cannot be found out, blocks stay within their page. A block that
// cannot be read is given up and the field is read on its own, exactly as without a cache; a field
// that cannot be read that way either marks the reading as failed.

#include <cstddef>
#include <cstdint>
#include <map>
#include <vector>

#include "platform/process_memory.h"
#include "reader/region_cache.h"

namespace velkor {

struct BlockSizes {
  std::uint32_t table = 256 * 1024;     // blocks inside an announced table, at most
  std::uint32_t first = 16 * 1024;      // the first block a reading reads inside one
  std::size_t most = 64 * 1024 * 1024;  // bytes one reading keeps before it starts over
  bool fields_only = false;             // no blocks at all: one call per field
};

class BlockCache final : public platform::ProcessMemory {
 public:
  // `process` and `regions` (the terminal's, may be null) outlive the cache.
  BlockCache(const platform::ProcessMemory& process, RegionCache* regions, BlockSizes sizes = {});

  bool Read(std::uint32_t address, void* out, std::size_t size) const override;
  bool Ended() const override { return process_.Ended(); }

  // The records of a table lie in [begin, end) (a count times a stride from the first): reads
  // inside it may take large blocks, cut to these ends.
  void ExpectTable(std::int64_t begin, std::int64_t end) const;
  // A record reached through a pointer lies at `address`: the table blocks it touches may be read
  // whole, cut to the region, as records are mostly made one after the other.
  void ExpectRecord(std::uint32_t address) const;

  // Some field could not be read at all in this reading.
  bool Failed() const { return failed_; }
  // The calls of the terminal's process this reading made: reads and region queries.
  std::uint64_t Calls() const { return calls_; }

 private:
  struct Block {
    std::uint32_t begin;
    std::uint64_t end;
    std::vector<std::uint8_t> bytes;
  };
  struct Span {
    std::int64_t begin;
    std::int64_t end;
    std::uint32_t next;  // the size of the next block read inside it
    bool of_records;     // around records reached through pointers
  };
  static constexpr std::uint32_t kPage = 4096;
  static constexpr std::size_t kMostTables = 32;
  // How far past its start a reader reads a record reached through a pointer (a column
  // descriptor's slot lies at +442).
  static constexpr std::uint32_t kRecordReach = 512;

  // The block that holds `address`, read now if no block does; null when none can be read.
  const Block* BlockAt(std::uint32_t address) const;
  const Block* Load(std::uint32_t address) const;
  Span* TableAt(std::uint64_t address) const;
  void Expect(std::int64_t begin, std::int64_t end, bool of_records) const;
  bool ReadExactly(std::uint32_t address, void* out, std::size_t size) const;

  const platform::ProcessMemory& process_;
  RegionCache* const regions_;
  const BlockSizes sizes_;
  mutable std::map<std::uint32_t, Block> blocks_;  // by start; blocks never overlap
  mutable std::size_t kept_bytes_ = 0;
  mutable std::vector<Span> tables_;
  // Records reached through pointers announce a span each; their blocks grow across the spans,
  // as a walk goes from one to the next.
  mutable std::uint32_t record_next_;
  mutable bool failed_ = false;
  mutable std::uint64_t calls_ = 0;
};

}  // namespace velkor
