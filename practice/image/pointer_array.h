#pragma once
// An array of dwords in the image as the terminal keeps them: the array's address at a root
// dword (or the array itself at a fixed address), and its length, where the terminal keeps one,
// at a count dword. A full array is moved to one twice its size; the old one is left behind.
// Writes run in the order a concurrent reader needs: entries, then the root, then the count.

#include <cstdint>
#include <optional>
#include <vector>

#include "practice/image/image_space.h"

namespace velkor::image {

class PointerArray {
 public:
  // An array reached through the root dword at `root_at`. Writes 0 to the root and the count.
  PointerArray(ImageSpace& space, std::uint32_t root_at, std::optional<std::uint32_t> count_at);
  // An array at the fixed address `array_at` with room for `capacity` entries.
  static PointerArray AtFixedAddress(ImageSpace& space, std::uint32_t array_at,
                                     std::uint32_t capacity, std::optional<std::uint32_t> count_at);

  void Push(std::uint32_t value);
  void Set(std::size_t index, std::uint32_t value);
  // Replaces the whole content (the count shrinks or grows with it).
  void Assign(const std::vector<std::uint32_t>& values);
  // Room for `needed` entries without another move.
  void Reserve(std::size_t needed);

  std::size_t size() const { return values_.size(); }
  std::uint32_t operator[](std::size_t index) const { return values_.at(index); }
  const std::vector<std::uint32_t>& values() const { return values_; }

 private:
  PointerArray(ImageSpace& space, std::optional<std::uint32_t> root_at,
               std::optional<std::uint32_t> count_at, std::uint32_t array, std::uint32_t capacity);
  void WriteCount();

  ImageSpace* space_;
  std::optional<std::uint32_t> root_at_;  // none for an array at a fixed address
  std::optional<std::uint32_t> count_at_;
  std::uint32_t array_;
  std::uint32_t capacity_;
  std::vector<std::uint32_t> values_;
};

}  // namespace velkor::image
