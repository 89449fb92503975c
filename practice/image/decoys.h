#pragma once
// What a terminal's memory holds besides the tables a reader follows, and a careless search
// would take for them: noise where a test image has zeros, records scattered (image_space.h),
// a second security array and a second class array in other orders, a "bid"/"offer" name array
// with no column descriptors behind it, stray copies of the version text, the codes and the
// account, table objects of the trade tables' shape whose records are none, and value rows whose
// quotes look like a market but not like the book's. Apart from all those: a second array of
// value rows that reads as the terminal's own does, which nothing tells from it.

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
  kLookAlikeValues = 1u << 6,
  kSecondValueRows = 1u << 7,
};
// Every decoy the finder tells from the terminal's tables.
inline constexpr unsigned kAllDecoys = (1u << 7) - 1;

// The fixed dwords the decoys put in the static area (0 for a decoy not written): where a layout
// damaged on purpose may point instead of at the terminal's own.
struct DecoyPlaces {
  std::uint32_t sorted_securities = 0;      // pointer to the second security array
  std::uint32_t second_classes = 0;         // the second class array itself
  std::uint32_t second_class_count = 0;     // its count
  std::uint32_t names = 0;                  // pointer to the names without descriptors
  std::uint32_t name_count = 0;             // their count
  std::uint32_t stray_position = 0;         // pointer to a lone position record
  std::uint32_t stray_security = 0;         // pointer to a lone security record
  std::uint32_t trade_object = 0;           // pointer to a look-alike trade table object
  std::uint32_t order_object = 0;           // pointer to a look-alike order table object
  std::uint32_t record_pointers = 0;        // pointer to an array of look-alike records
  std::uint32_t record_count = 0;           // its count
  std::uint32_t look_alike_value_rows = 0;  // pointer to value rows unlike the book
  std::uint32_t second_value_rows = 0;      // pointer to value rows like the terminal's own
};

// Before the image is made, in every dword of `area` outside the layout's fixed tables: random
// values, and among them pointers into the first records the range `records` will hold, into a
// record but never to its start. No other value falls in `records`, so the noise never names a
// record.
void WriteStaticNoise(ImageMemory& memory, AddressRange area, const MemoryLayout& layout,
                      AddressRange records, std::uint64_t seed);

// Once the image holds its classes, securities, columns and quotes: the decoys of `decoys`
// other than the noise and the scattering, their own fixed dwords placed in `room`. The
// look-alike value rows quote every security a twentieth of its price and 40 steps above its
// own quotes.
DecoyPlaces AddDecoys(TerminalImage& image, unsigned decoys, const std::string& version_text,
                      const std::string& account, StaticRoom& room, std::uint64_t seed);

}  // namespace velkor::image
