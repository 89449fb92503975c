#include "practice/image/decoys.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <numeric>
#include <vector>

#include "reader/terminal_records.h"

namespace velkor::image {
namespace {

using namespace records;

// How far into the records the noise's pointers lead: where a terminal's first records lie.
constexpr std::uint32_t kPointedBytes = 8u << 20;

// Whether `address` lies in one of `ranges`.
bool Inside(const std::vector<AddressRange>& ranges, std::uint32_t address) {
  return std::any_of(ranges.begin(), ranges.end(),
                     [&](const AddressRange& r) { return address >= r.begin && address < r.end; });
}

std::uint32_t NewArray(ImageSpace& space, const std::vector<std::uint32_t>& values) {
  const std::uint32_t array = space.Allocate(static_cast<std::uint32_t>(values.size() * 4 + 4));
  if (!values.empty()) space.Bytes(array, values.data(), values.size() * 4);
  return array;
}

// A fixed pointer to `target`, and a fixed count beside nothing, as a table of its own keeps
// them; where they lie go to `pointer_at` and `count_at`.
void Root(ImageSpace& space, StaticRoom& room, market::SeededRandom& random, std::uint32_t target,
          std::size_t count, std::uint32_t& pointer_at, std::uint32_t& count_at) {
  pointer_at = room.Take(4, random);
  space.U32(pointer_at, target);
  count_at = room.Take(4, random);
  space.U32(count_at, static_cast<std::uint32_t>(count));
}

// A fixed pointer to `target`, placed in `room`.
std::uint32_t Pointer(ImageSpace& space, StaticRoom& room, market::SeededRandom& random,
                      std::uint32_t target) {
  const std::uint32_t at = room.Take(4, random);
  space.U32(at, target);
  return at;
}

void SecondArrays(TerminalImage& image, StaticRoom& room, market::SeededRandom& random,
                  DecoyPlaces& places) {
  ImageSpace& space = image.space();
  // The securities sorted by code, as an index of the terminal's own might hold them.
  const auto& codes = image.SecurityCodes();
  std::vector<std::size_t> order(codes.size());
  std::iota(order.begin(), order.end(), 0);
  std::stable_sort(order.begin(), order.end(),
                   [&](std::size_t a, std::size_t b) { return codes[a] < codes[b]; });
  std::vector<std::uint32_t> sorted;
  for (const std::size_t i : order)
    sorted.push_back(image.SecurityRecordAddress(static_cast<int>(i)));
  std::uint32_t unused_count = 0;
  Root(space, room, random, NewArray(space, sorted), sorted.size(), places.sorted_securities,
       unused_count);

  // The classes sorted, and one more, at a fixed address with a count: no class keeps the index
  // it has in the terminal's own list unless by chance, and then the list is turned once more.
  const auto& classes = image.ClassCodes();
  std::vector<std::size_t> class_order(classes.size());
  std::iota(class_order.begin(), class_order.end(), 0);
  std::stable_sort(class_order.begin(), class_order.end(),
                   [&](std::size_t a, std::size_t b) { return classes[a] < classes[b]; });
  constexpr std::size_t kExtra = std::numeric_limits<std::size_t>::max();
  class_order.insert(class_order.begin(), kExtra);
  const auto keeps_an_index = [&] {
    for (std::size_t at = 0; at < class_order.size(); ++at)
      if (class_order[at] == at) return true;
    return false;
  };
  for (std::size_t turn = 0; turn < class_order.size() && keeps_an_index(); ++turn)
    std::rotate(class_order.begin(), class_order.begin() + 1, class_order.end());
  const std::uint32_t extra = space.Allocate(kClassCodeOffset + kClassCodeBytes);
  space.Text(extra + kClassCodeOffset, "SPBXM", kClassCodeBytes);
  std::vector<std::uint32_t> records;
  for (const std::size_t i : class_order)
    records.push_back(i == kExtra ? extra : image.ClassRecordAddress(static_cast<int>(i)));
  const std::uint32_t array = room.Take(static_cast<std::uint32_t>(records.size() * 4), random);
  space.Bytes(array, records.data(), records.size() * 4);
  places.second_classes = array;
  places.second_class_count = room.Take(4, random);
  space.U32(places.second_class_count, static_cast<std::uint32_t>(records.size()));
}

void NamesWithoutDescriptors(TerminalImage& image, StaticRoom& room, market::SeededRandom& random,
                             DecoyPlaces& places) {
  ImageSpace& space = image.space();
  // The table's names in another order, as a list of the window's own columns might hold them.
  std::vector<std::string> names = image.ColumnNames();
  std::rotate(names.begin(), names.begin() + (names.empty() ? 0 : 1), names.end());
  for (const char* filler : {"lastchange", "volume", "valtoday", "openint", "numbids"})
    names.emplace_back(filler);
  names.emplace_back("bid");
  names.emplace_back("offer");
  std::vector<std::uint32_t> records;
  for (const std::string& name : names) {
    const std::uint32_t record = space.Allocate(kColumnNameBytes);
    space.Text(record, name, kColumnNameBytes);
    records.push_back(record);
  }
  Root(space, room, random, NewArray(space, records), records.size(), places.names,
       places.name_count);
}

void StrayTexts(TerminalImage& image, const std::string& version_text, const std::string& account,
                StaticRoom& room, market::SeededRandom& random, DecoyPlaces& places) {
  ImageSpace& space = image.space();
  const auto copy = [&](const std::string& text, std::uint32_t width) {
    const std::uint32_t at = space.Allocate(width);
    space.Text(at, text, width);
    return at;
  };
  // The version text lies about unpointed to, inline in the static area, and pointed to where
  // it is no version text: cut short, or with more after its end.
  for (int i = 0; i < 3; ++i)
    copy(version_text, kVersionTextBytes);
  space.Text(room.Take(kVersionTextBytes, random), version_text, kVersionTextBytes);
  std::string longer = version_text;
  longer.resize(kVersionTextBytes - 1, '\0');
  longer += 'Z';
  const std::uint32_t longer_at = space.Allocate(kVersionTextBytes);
  space.Bytes(longer_at, longer.data(), longer.size());
  space.U32(room.Take(4, random), longer_at);
  space.U32(room.Take(4, random), copy(version_text.substr(0, version_text.size() - 1), 12));

  // A class record and a security record of each code, each pointed to by a lone dword.
  for (const std::string& klass : image.ClassCodes()) {
    const std::uint32_t record = space.Allocate(kClassCodeOffset + kClassCodeBytes);
    space.Text(record + kClassCodeOffset, klass, kClassCodeBytes);
    space.U32(room.Take(4, random), record);
  }
  for (const std::string& code : image.SecurityCodes()) {
    const std::uint32_t record = space.AllocateRecord(kSecurityRecordBytes);
    space.Text(record + kSecurityCodeOffset, code, kSecurityCodeBytes);
    space.I32(record + kSecurityPriceStepOffset, static_cast<std::int32_t>(random.Below(50) + 1));
    places.stray_security = Pointer(space, room, random, record);
    copy(code, kSecurityCodeBytes);
  }
  // A position record of the account, and copies of the account.
  const std::uint32_t position = space.AllocateRecord(kPositionRecordBytes);
  space.Text(position + kPositionAccountOffset, account, kPositionTextBytes);
  if (!image.SecurityCodes().empty())
    space.Text(position + kPositionCodeOffset, image.SecurityCodes().front(), kPositionTextBytes);
  space.I32(position + kPositionNetOffset, 3);
  places.stray_position = Pointer(space, room, random, position);
  copy(account, kPositionTextBytes);
  space.Text(room.Take(kPositionTextBytes, random), account, kPositionTextBytes);
}

// A table object of the newer walk's shape whose block holds random bytes where records would be.
std::uint32_t LookAlikeObject(ImageSpace& space, market::SeededRandom& random, int stride) {
  const std::uint32_t count = random.Below(40) + 5;
  const std::uint32_t table = space.Allocate(kTableCountOffset + 4);
  const std::uint32_t a = space.Allocate(kTableSecondLinkOffset + 4);
  const std::uint32_t b = space.Allocate(4);
  const std::uint32_t c = space.Allocate(kTableBlockOffset + 4);
  const std::uint32_t block =
      space.Allocate(kBlockFirstRecordOffset + count * static_cast<std::uint32_t>(stride));
  std::vector<std::uint8_t> bytes(count * static_cast<std::uint32_t>(stride));
  for (std::uint8_t& byte : bytes)
    byte = static_cast<std::uint8_t>(random.Next());
  space.Bytes(block + kBlockFirstRecordOffset, bytes.data(), bytes.size());
  // Some fields are right: a known security and a few lots, a number that is one.
  for (std::uint32_t i = 0; i < count; ++i) {
    const std::uint32_t record = block + kBlockFirstRecordOffset + i * stride;
    space.U16(record + 88, static_cast<std::uint16_t>(random.Below(3)));
    space.I32(record + 96, static_cast<std::int32_t>(random.Below(9) + 1));
    space.F64(record + kOrderNumberOffset, -1.0 - i);
  }
  space.U32(table + kTableCountOffset, count);
  space.U32(table + kTableFirstLinkOffset, a);
  space.U32(a + kTableSecondLinkOffset, b);
  space.U32(b, c);
  space.U32(c + kTableBlockOffset, block);
  return table;
}

void LookAlikeTables(TerminalImage& image, StaticRoom& room, market::SeededRandom& random,
                     DecoyPlaces& places) {
  ImageSpace& space = image.space();
  places.trade_object = Pointer(space, room, random, LookAlikeObject(space, random, kTradeStride));
  places.order_object = Pointer(space, room, random, LookAlikeObject(space, random, kOrderStride));
  // And a count with an array of pointers to records of random bytes.
  std::vector<std::uint32_t> records;
  const std::uint32_t count = random.Below(20) + 40;
  for (std::uint32_t i = 0; i < count; ++i) {
    const std::uint32_t record = space.Allocate(kTradeStride);
    std::vector<std::uint8_t> bytes(kTradeStride);
    for (std::uint8_t& byte : bytes)
      byte = static_cast<std::uint8_t>(random.Next());
    space.Bytes(record, bytes.data(), bytes.size());
    records.push_back(record);
  }
  Root(space, room, random, NewArray(space, records), records.size(), places.record_pointers,
       places.record_count);
}

// Bids and offers a twentieth of the price and 40 steps above the security's own: a market,
// but not the one its book shows, however the quotes move meanwhile.
double LookAlikeQuote(double value, std::int32_t step) {
  const double steps = std::floor(value / 20 / step) + 40;
  return value + steps * step;
}

void ValueRowCopies(TerminalImage& image, unsigned decoys, StaticRoom& room,
                    market::SeededRandom& random, DecoyPlaces& places) {
  ImageSpace& space = image.space();
  const std::vector<std::int32_t> steps = image.PriceSteps();
  if (decoys & kLookAlikeValues) {
    const std::uint32_t rows =
        image.CopyOfValueRows([&](int security, const std::string& column, double value) {
          const bool quote = column == "bid" || column == "offer";
          return quote ? LookAlikeQuote(value, steps.at(static_cast<std::size_t>(security)))
                       : value;
        });
    places.look_alike_value_rows = Pointer(space, room, random, rows);
  }
  if (decoys & kSecondValueRows) {
    const std::uint32_t rows =
        image.CopyOfValueRows([](int, const std::string&, double value) { return value; });
    places.second_value_rows = Pointer(space, room, random, rows);
  }
}

}  // namespace

void WriteStaticNoise(ImageMemory& memory, AddressRange area, const MemoryLayout& layout,
                      AddressRange records, std::uint64_t seed) {
  market::SeededRandom random(seed);
  const AddressRange targets{records.begin, std::min(records.end, records.begin + kPointedBytes)};
  const std::vector<AddressRange> fixed = FixedFootprints(layout);
  std::vector<std::uint32_t> dwords((area.end - area.begin) / 4);
  for (std::size_t i = 0; i < dwords.size(); ++i) {
    const auto address = static_cast<std::uint32_t>(area.begin + 4 * i);
    if (Inside(fixed, address)) continue;
    const std::uint64_t draw = random.Next();
    const bool pointer = draw % 5 == 0 && targets.end > targets.begin;
    if (pointer) {
      // Records start at 8-byte boundaries: a pointer of the noise leads into one, never to it.
      const std::uint64_t into = (draw >> 8) % (targets.end - targets.begin);
      dwords[i] = static_cast<std::uint32_t>((targets.begin + into) / 8 * 8 + 4);
      continue;
    }
    // Any other value, but one that would point at the records.
    auto value = static_cast<std::uint32_t>(draw >> 16);
    while (value >= records.begin && value < records.end)
      value = static_cast<std::uint32_t>(random.Next() >> 16);
    dwords[i] = value;
  }
  memory.Write(area.begin, dwords.data(), dwords.size() * 4);
}

DecoyPlaces AddDecoys(TerminalImage& image, unsigned decoys, const std::string& version_text,
                      const std::string& account, StaticRoom& room, std::uint64_t seed) {
  market::SeededRandom random(seed);
  DecoyPlaces places;
  if (decoys & kSecondArrays) SecondArrays(image, room, random, places);
  if (decoys & kNamesWithoutDescriptors) NamesWithoutDescriptors(image, room, random, places);
  if (decoys & kStrayTexts) StrayTexts(image, version_text, account, room, random, places);
  if (decoys & kLookAlikeTables) LookAlikeTables(image, room, random, places);
  ValueRowCopies(image, decoys, room, random, places);
  return places;
}

}  // namespace velkor::image
