#pragma once
// Typed writes into an image, and a bump allocator of zero-filled records in its record range.
// Records are never freed: an image lives as long as the terminal it stands for.
//
// Scattered, the allocator places records as a long-running terminal's heap does: one after the
// other in none of its several arenas, in no order, with a gap of random bytes before each.

#include <array>
#include <cstdint>
#include <optional>
#include <string_view>
#include <vector>

#include "practice/image/image_memory.h"
#include "practice/market/seeded_random.h"

namespace velkor::image {

class ImageSpace {
 public:
  // Scattered when given a seed.
  explicit ImageSpace(ImageMemory& memory, std::optional<std::uint64_t> scatter_seed = {});

  // `size` zero bytes at an 8-byte boundary; throws std::length_error when the range is full.
  std::uint32_t Allocate(std::uint32_t size);
  // The same for a record whose fields are then written: its other bytes stand for the fields
  // a terminal keeps there that no reader reads (see Unread).
  std::uint32_t AllocateRecord(std::uint32_t size);
  // `size` bytes of fields no reader reads. As dwords they point nowhere (at the system's half
  // of the address space); read as a count, a number of lots, a price or a position they are
  // below 0, as a double no whole number, so that a reader taking one of them for its own field
  // reads what no terminal holds there. The same every time for the same image.
  std::vector<std::uint8_t> Unread(std::size_t size);
  // Where records have been placed so far: from the range's start to the highest end.
  AddressRange Used() const;

  void Bytes(std::uint32_t address, const void* data, std::size_t size) {
    memory_.Write(address, data, size);
  }
  void U32(std::uint32_t address, std::uint32_t value) { Bytes(address, &value, sizeof value); }
  void I32(std::uint32_t address, std::int32_t value) { Bytes(address, &value, sizeof value); }
  void U16(std::uint32_t address, std::uint16_t value) { Bytes(address, &value, sizeof value); }
  void I16(std::uint32_t address, std::int16_t value) { Bytes(address, &value, sizeof value); }
  void F64(std::uint32_t address, double value) { Bytes(address, &value, sizeof value); }
  // A UTF-8 text as Windows-1251 bytes, NUL-padded to `width`; throws std::invalid_argument when
  // it does not fit.
  void Text(std::uint32_t address, std::string_view utf8, std::size_t width);

 private:
  struct Arena {
    std::uint64_t next;
    std::uint64_t end;
  };
  static constexpr std::size_t kArenas = 8;
  static constexpr std::uint32_t kMostGapBytes = 256;

  ImageMemory& memory_;
  std::uint32_t begin_;
  std::array<Arena, kArenas> arenas_;
  std::size_t arena_count_;
  std::optional<market::SeededRandom> scatter_;
  market::SeededRandom unread_{0x0F1E1D5};
};

}  // namespace velkor::image
