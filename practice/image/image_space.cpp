/*
 * Hands out zeroed blocks from the image's record range and writes them straight to its memory.
 * With a seed, each allocation draws its arena and gap from one random stream, so the same calls
 * in the same order give the same addresses. Record filler has its own stream and leaves placement
 * unchanged.
 */
#include "practice/image/image_space.h"

#include <algorithm>
#include <stdexcept>
#include <string>
#include <vector>

#include "core/cp1251.h"

namespace velkor::image {

ImageSpace::ImageSpace(ImageMemory& memory, std::optional<std::uint64_t> scatter_seed)
    : memory_(memory),
      begin_(memory.RecordRange().begin),
      arenas_{},
      arena_count_(scatter_seed ? kArenas : 1) {
  if (scatter_seed) scatter_.emplace(*scatter_seed);
  // In 64 bits size * i can't overflow; each arena ends where the next begins.
  const std::uint64_t begin = memory.RecordRange().begin;
  const std::uint64_t size = memory.RecordRange().end - begin;
  for (std::size_t i = 0; i < arena_count_; ++i)
    arenas_[i] = {begin + size * i / arena_count_, begin + size * (i + 1) / arena_count_};
}

std::uint32_t ImageSpace::Allocate(std::uint32_t size) {
  Arena& arena = arenas_[scatter_ ? scatter_->Below(static_cast<std::uint32_t>(arena_count_)) : 0];
  std::uint64_t at = (arena.next + 7) / 8 * 8;
  if (scatter_) {
    std::vector<std::uint8_t> gap(scatter_->Below(kMostGapBytes / 8 + 1) * 8);
    for (std::uint8_t& byte : gap)
      byte = static_cast<std::uint8_t>(scatter_->Next());
    // A gap that leaves no room for the block is not written, as it could reach into the next
    // arena; the check below then throws, even if other arenas have room.
    if (at + gap.size() + size <= arena.end && !gap.empty())
      memory_.Write(static_cast<std::uint32_t>(at), gap.data(), gap.size());
    at += gap.size();
  }
  if (at + size > arena.end) throw std::length_error("terminal image: no room left for records");
  arena.next = at + size;
  const std::vector<std::uint8_t> zeros(size, 0);
  memory_.Write(static_cast<std::uint32_t>(at), zeros.data(), zeros.size());
  return static_cast<std::uint32_t>(at);
}

std::uint32_t ImageSpace::AllocateRecord(std::uint32_t size) {
  // Up to the next record's start: a heap leaves no zeros between records either.
  const std::uint32_t whole = (size + 7) / 8 * 8;
  const std::uint32_t at = Allocate(whole);
  const std::vector<std::uint8_t> bytes = Unread(whole);
  memory_.Write(at, bytes.data(), bytes.size());
  return at;
}

std::vector<std::uint8_t> ImageSpace::Unread(std::size_t size) {
  std::vector<std::uint8_t> bytes(size);
  for (std::size_t at = 0; at < size; at += 4) {
    // 30 random bits under two set ones: 0xC0000000 to 0xFFFFFFFF, negative when signed.
    const auto dword = static_cast<std::uint32_t>(0xC0000000u | (unread_.Next() >> 34));
    for (std::size_t b = 0; b < 4 && at + b < size; ++b)
      bytes[at + b] = static_cast<std::uint8_t>(dword >> (8 * b));
  }
  return bytes;
}

// Gaps and the free tails of lower arenas lie inside this range too.
AddressRange ImageSpace::Used() const {
  std::uint64_t end = begin_;
  for (std::size_t i = 0; i < arena_count_; ++i)
    end = std::max(end, arenas_[i].next);
  return {begin_, static_cast<std::uint32_t>(end)};
}

void ImageSpace::Text(std::uint32_t address, std::string_view utf8, std::size_t width) {
  std::string bytes = Utf8ToCp1251(utf8);
  // Measured after conversion: a Cyrillic letter takes two bytes in UTF-8, one here. A text of
  // exactly `width` bytes gets no NUL.
  if (bytes.size() > width) {
    throw std::invalid_argument("terminal image: text longer than its field: " + std::string(utf8));
  }
  bytes.resize(width, '\0');
  Bytes(address, bytes.data(), bytes.size());
}

}  // namespace velkor::image
