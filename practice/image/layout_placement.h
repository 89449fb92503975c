#pragma once
// Where a layout's fixed tables lie in the static area, and layouts drawn at random: the
// practice terminal can stand for a build whose layout no one has printed, and the finder's
// tests hide a table of layouts from it.
//
// Drawn with their relations kept, the columns keep the order and the distances of a printed
// row inside each of its blocks (the version text; the value rows; the positions; the
// current-parameters table; the book; the classes, security hash table and securities; the
// trade and order tables), and only the blocks move, each by its own random amount. Drawn with
// them broken, every column lies anywhere in the area, in any order.

#include <cstdint>
#include <vector>

#include "practice/image/image_memory.h"
#include "practice/market/seeded_random.h"
#include "reader/layout_table.h"

namespace velkor::image {

// Entries the class array and the per-class descriptor roots have room for where they lie at a
// fixed address; enough for any image this project writes.
inline constexpr std::uint32_t kFixedArrayRoom = 64;

// The bytes of the static area each fixed table of `layout` takes: a dword for each followed
// column, the room of the two fixed arrays, and the whole security hash table.
std::vector<AddressRange> FixedFootprints(const MemoryLayout& layout);

// The static area, and what of it is taken.
class StaticRoom {
 public:
  StaticRoom(AddressRange area, std::vector<AddressRange> taken);

  // `bytes` at a 4-byte boundary drawn at random where nothing is taken, now taken; throws
  // std::length_error when no such place is found.
  std::uint32_t Take(std::uint32_t bytes, market::SeededRandom& random);
  bool IsFree(AddressRange range) const;
  AddressRange Area() const { return area_; }
  const std::vector<AddressRange>& Taken() const { return taken_; }

 private:
  AddressRange area_;
  std::vector<AddressRange> taken_;
};

enum class Relations { kKept, kBroken };

// A layout of `walk` whose fixed tables lie in `area` (at least 1.5 MiB, so that the printed
// rows' blocks fit with room between them). The record offsets are those of every printed row;
// the columns no reader follows are left as the printed row has them.
MemoryLayout DrawLayout(std::uint64_t seed, TableWalk walk, Relations relations, AddressRange area);

}  // namespace velkor::image
