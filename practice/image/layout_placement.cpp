/*
 * Moves the fixed tables of a built-in layout to new addresses inside a given area. DrawLayout
 * either shifts whole blocks of columns, keeping the distances inside each, or places every
 * followed column by itself. Both ways rest on FootprintOf, which turns a column's address into
 * the range of bytes its table covers. StaticRoom remembers what it has handed out, so whatever is
 * placed in the same area has to go through the same room to stay apart.
 */
#include "practice/image/layout_placement.h"

#include <algorithm>
#include <stdexcept>

#include "reader/terminal_records.h"

namespace velkor::image {
namespace {

using records::kBucketBytes;
using records::kBucketEntriesBeforeCount;
using records::kSecurityBuckets;

constexpr std::uint32_t kHashTableBytes = kBucketBytes * kSecurityBuckets;
// Kept leaves at least this many bytes before each block and after the last.
constexpr std::uint32_t kLeastGap = 1024;
constexpr int kMostTries = 10000;

// The columns that hold an address every terminal of the walk has.
std::vector<LayoutColumn> FollowedColumns(TableWalk walk) {
  std::vector<LayoutColumn> columns{kClassCountAt,
                                    kClassPointersAt,
                                    kSecurityHashAt,
                                    kSecurityPointersAt,
                                    kColumnCountAt,
                                    kColumnNamesAt,
                                    kColumnDescriptorsAt,
                                    kValueRowsAt,
                                    kPositionCountAt,
                                    kPositionPointersAt,
                                    kTradesAt,
                                    kBookFirstNodeAt,
                                    kOrdersAt,
                                    kVersionTextAt};
  // BlocksOf must name the same columns for a walk as this list does, or Kept would leave the odd
  // one at its printed address.
  if (walk == TableWalk::kPointerArrays) {
    columns.push_back(kTradePointersAt);
    columns.push_back(kOrderPointersAt);
  }
  return columns;
}

// The range is half-open and need not start at the column's address: the hash column points into
// its first bucket, so its footprint begins kBucketEntriesBeforeCount bytes earlier. Code that
// moves a table has to add that distance back.
AddressRange FootprintOf(const LayoutRow& row, LayoutColumn column) {
  const std::uint32_t at = row[column];
  switch (column) {
    case kClassPointersAt:
    case kColumnDescriptorsAt:
      return {at, at + 4 * kFixedArrayRoom};
    case kSecurityHashAt:
      return {at - kBucketEntriesBeforeCount, at + kHashTableBytes};
    default:
      return {at, at + 4};
  }
}

// Ranges that only touch do not overlap: 0 to 4 and 4 to 8 are apart.
bool Overlap(AddressRange a, AddressRange b) {
  return a.begin < b.end && b.begin < a.end;
}

// The printed rows' blocks, each in the order its columns lie in memory.
std::vector<std::vector<LayoutColumn>> BlocksOf(TableWalk walk) {
  // The first column of a block must have the lowest footprint, because BlockSpan and Kept measure
  // from it.
  if (walk == TableWalk::kPointerArrays) {
    return {{kVersionTextAt},
            {kValueRowsAt},
            {kPositionPointersAt, kPositionCountAt},
            {kOrderPointersAt, kOrdersAt, kColumnCountAt, kColumnNamesAt, kColumnDescriptorsAt},
            {kBookFirstNodeAt},
            {kClassPointersAt, kSecurityHashAt, kSecurityPointersAt, kClassCountAt},
            {kTradePointersAt, kTradesAt}};
  }
  return {{kVersionTextAt},
          {kValueRowsAt},
          {kPositionPointersAt, kPositionCountAt},
          {kColumnCountAt, kColumnNamesAt, kColumnDescriptorsAt},
          {kBookFirstNodeAt},
          {kClassPointersAt, kSecurityHashAt, kSecurityPointersAt, kClassCountAt},
          {kOrdersAt, kTradesAt}};
}

// The bytes from a block's first column to the end of its last column's footprint.
std::uint32_t BlockSpan(const LayoutRow& row, const std::vector<LayoutColumn>& block) {
  std::uint32_t end = 0;
  for (const LayoutColumn column : block)
    end = std::max(end, FootprintOf(row, column).end);
  return end - FootprintOf(row, block.front()).begin;
}

// Moves each block as a whole and keeps the blocks in the order of BlocksOf. Columns outside the
// blocks keep their printed values.
MemoryLayout Kept(const MemoryLayout& printed, market::SeededRandom& random, AddressRange area) {
  const auto blocks = BlocksOf(printed.walk);
  std::uint64_t spans = 0;
  for (const auto& block : blocks)
    spans += BlockSpan(printed.row, block) + kLeastGap;
  const std::uint64_t size = area.end - area.begin;
  if (spans + kLeastGap > size) throw std::invalid_argument("layout area too small");
  // The slack is cut at random points into a gap before each block and one after the last.
  std::vector<std::uint64_t> cuts;
  // Each cut lies between 0 and the slack, both included. Once sorted, the difference between
  // neighbours is the extra gap before a block, so the gaps together never exceed the slack.
  for (std::size_t i = 0; i < blocks.size(); ++i)
    cuts.push_back(random.Next() % (size - spans - kLeastGap + 1));
  std::sort(cuts.begin(), cuts.end());
  MemoryLayout layout = printed;
  std::uint64_t at = area.begin + kLeastGap;
  std::uint64_t previous_cut = 0;
  for (std::size_t b = 0; b < blocks.size(); ++b) {
    // Rounding down keeps the step a multiple of 4 and can only shorten it: cuts of 10 and 25 give
    // gaps of 8 and 12.
    at += (cuts[b] - previous_cut) / 4 * 4;
    previous_cut = cuts[b];
    const std::vector<LayoutColumn>& block = blocks[b];
    const std::uint32_t first = FootprintOf(printed.row, block.front()).begin;
    // Signed, since a block may move to a lower address than the printed one. Adding the same
    // shift to each column keeps their distances: 0x1000 and 0x1010 moved to 0x5000 become 0x5000
    // and 0x5010.
    const auto shift = static_cast<std::int64_t>(at) - first;
    for (const LayoutColumn column : block)
      layout.row[column] = static_cast<std::uint32_t>(printed.row[column] + shift);
    at += BlockSpan(printed.row, block) + kLeastGap;
  }
  return layout;
}

// Draws a separate place for each followed column, so no distance between two printed addresses
// can be relied on afterwards.
MemoryLayout Broken(const MemoryLayout& printed, market::SeededRandom& random, AddressRange area) {
  MemoryLayout layout = printed;
  std::vector<LayoutColumn> columns = FollowedColumns(printed.walk);
  // The hash table first: it needs the most room.
  std::stable_partition(columns.begin(), columns.end(),
                        [](LayoutColumn c) { return c == kSecurityHashAt; });
  StaticRoom room(area, {});
  for (const LayoutColumn column : columns) {
    const AddressRange footprint = FootprintOf(printed.row, column);
    // Zero except for the hash table, whose column lies inside its footprint.
    const std::uint32_t before = printed.row[column] - footprint.begin;
    // A little room on either side, so that no two tables touch.
    const std::uint32_t at = room.Take(footprint.end - footprint.begin + 64, random) + 32;
    // A 4-byte table takes 68 bytes of room; if they start at 0x2000, the column lands at 0x2020.
    layout.row[column] = at + before;
  }
  return layout;
}

}  // namespace

std::vector<AddressRange> FixedFootprints(const MemoryLayout& layout) {
  std::vector<AddressRange> taken;
  for (const LayoutColumn column : FollowedColumns(layout.walk)) {
    // A zero column is skipped as having no table; for the hash column, the subtraction in
    // FootprintOf would also wrap.
    if (layout.row[column] != 0) taken.push_back(FootprintOf(layout.row, column));
  }
  return taken;
}

StaticRoom::StaticRoom(AddressRange area, std::vector<AddressRange> taken)
    : area_(area), taken_(std::move(taken)) {}

// An empty range counts as not free, and so does one whose end wrapped past the 32-bit limit.
bool StaticRoom::IsFree(AddressRange range) const {
  if (range.begin < area_.begin || range.end > area_.end || range.end <= range.begin) return false;
  return std::none_of(taken_.begin(), taken_.end(),
                      [&](const AddressRange& t) { return Overlap(t, range); });
}

// Draws places until one is free and marks it as taken for good. A crowded room can therefore
// throw after kMostTries draws although a fitting place is left.
std::uint32_t StaticRoom::Take(std::uint32_t bytes, market::SeededRandom& random) {
  const std::uint64_t size = area_.end - area_.begin;
  if (bytes == 0 || bytes > size) throw std::length_error("static room: nothing that large");
  for (int i = 0; i < kMostTries; ++i) {
    // Rounding down to 4 can land just below an area that starts unaligned, such as 0x1000 for one
    // starting at 0x1002; IsFree turns that down and the loop draws again.
    const auto at =
        static_cast<std::uint32_t>(area_.begin + random.Next() % (size - bytes + 1)) / 4 * 4;
    const AddressRange range{at, at + bytes};
    if (IsFree(range)) {
      taken_.push_back(range);
      return at;
    }
  }
  throw std::length_error("static room: no free place");
}

MemoryLayout DrawLayout(std::uint64_t seed, TableWalk walk, Relations relations,
                        AddressRange area) {
  market::SeededRandom random(seed);
  // One of the printed rows of the walk stands as the pattern.
  const int printed_rows[2] = {walk == TableWalk::kTableObject ? 23 : 1,
                               walk == TableWalk::kTableObject ? 30 : 22};
  // Kept and Broken go by the walk stored in this row, not by the argument, so the row numbers
  // above must belong to the walk asked for.
  const MemoryLayout& printed = *BuiltInLayout(printed_rows[random.Below(2)]);
  return relations == Relations::kKept ? Kept(printed, random, area)
                                       : Broken(printed, random, area);
}

}  // namespace velkor::image
