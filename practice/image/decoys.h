#pragma once
// What a terminal's memory holds besides the tables a reader follows, and a careless search
// would take for them: noise where a test image has zeros, records scattered (image_space.h),
// a second security array and a second class array in other orders, a "bid"/"offer" name array
// with no column descriptors behind it, stray copies of the version text, the codes and the
// account, and table objects of the trade tables' shape whose records are none.

#include <cstdint>
#include <string>

#include "practice/image/image_memory.h"
#include "practice/image/layout_placement.h"
#include "practice/image/terminal_image.h"

namespace velkor::image {

enum Decoy : unsigned {
  kNoise = 1u << 0,
  kScatteredRecords = 1u << 1,
  kSecondArrays = 1u << 2,
  kNamesWithoutDescriptors = 1u << 3,
  kStrayTexts = 1u << 4,
  kLookAlikeTables = 1u << 5,
};
inline constexpr unsigned kAllDecoys = (1u << 6) - 1;

// Before the image is made, in every dword of `area` outside the layout's fixed tables: random
// values, and among them pointers into the first records the range `records` will hold, into a
// record but never to its start. No other value falls in `records`, so the noise never names a
// record.
void WriteStaticNoise(ImageMemory& memory, AddressRange area, const MemoryLayout& layout,
                      AddressRange records, std::uint64_t seed);

// Once the image holds its classes, securities and columns: the decoys of `decoys` other than
// the noise and the scattering, their own fixed dwords placed in `room`.
void AddDecoys(TerminalImage& image, unsigned decoys, const std::string& version_text,
               const std::string& account, StaticRoom& room, std::uint64_t seed);

}  // namespace velkor::image
