#pragma once
// Typed writes into an image, and a bump allocator of zero-filled records in its record range.
// Records are never freed: an image lives as long as the terminal it stands for.

#include <cstdint>
#include <string_view>

#include "practice/image/image_memory.h"

namespace velkor::image {

class ImageSpace {
 public:
  explicit ImageSpace(ImageMemory& memory);

  // `size` zero bytes at an 8-byte boundary; throws std::length_error when the range is full.
  std::uint32_t Allocate(std::uint32_t size);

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
  ImageMemory& memory_;
  std::uint64_t next_;
  std::uint64_t end_;
};

}  // namespace velkor::image
