/*
 * Mirrors an array of dwords in the image with a local copy, values_: reads and the length come
 * from the copy, and a write goes to both. Push and Assign call Reserve first, as it may give
 * array_ a new address, so an entry's address is worked out only afterwards.
 */
#include "practice/image/pointer_array.h"

#include <algorithm>
#include <stdexcept>

namespace velkor::image {

PointerArray::PointerArray(ImageSpace& space, std::uint32_t root_at,
                           std::optional<std::uint32_t> count_at)
    : PointerArray(space, root_at, count_at, 0, 0) {
  // Capacity starts at 0, so the root stays 0 until the first entry or a Reserve call brings an
  // array.
  space_->U32(root_at, 0);
  WriteCount();
}

PointerArray PointerArray::AtFixedAddress(ImageSpace& space, std::uint32_t array_at,
                                          std::uint32_t capacity,
                                          std::optional<std::uint32_t> count_at) {
  PointerArray array(space, std::nullopt, count_at, array_at, capacity);
  array.WriteCount();
  return array;
}

PointerArray::PointerArray(ImageSpace& space, std::optional<std::uint32_t> root_at,
                           std::optional<std::uint32_t> count_at, std::uint32_t array,
                           std::uint32_t capacity)
    : space_(&space), root_at_(root_at), count_at_(count_at), array_(array), capacity_(capacity) {}

void PointerArray::Reserve(std::size_t needed) {
  if (needed <= capacity_) return;
  // Without a root dword no reader could be led to another place, so a fixed array can't move.
  if (!root_at_) throw std::length_error("terminal image: fixed array is full");
  // Doubles from at least 4: 5 entries needed at capacity 4 give 8, and 9 needed from 0 give 16.
  std::size_t capacity = std::max<std::size_t>(4, capacity_);
  while (capacity < needed)
    capacity *= 2;
  const std::uint32_t array = space_->Allocate(static_cast<std::uint32_t>(capacity * 4));
  if (!values_.empty()) space_->Bytes(array, values_.data(), values_.size() * 4);
  array_ = array;
  capacity_ = static_cast<std::uint32_t>(capacity);
  space_->U32(*root_at_, array_);
}

void PointerArray::WriteCount() {
  if (count_at_) space_->U32(*count_at_, static_cast<std::uint32_t>(values_.size()));
}

void PointerArray::Push(std::uint32_t value) {
  Reserve(values_.size() + 1);
  space_->U32(array_ + static_cast<std::uint32_t>(values_.size()) * 4, value);
  values_.push_back(value);
  WriteCount();
}

void PointerArray::Set(std::size_t index, std::uint32_t value) {
  // at() throws std::out_of_range for an unknown index before the image is touched.
  values_.at(index) = value;
  space_->U32(array_ + static_cast<std::uint32_t>(index) * 4, value);
}

void PointerArray::Assign(const std::vector<std::uint32_t>& values) {
  Reserve(values.size());
  if (!values.empty()) space_->Bytes(array_, values.data(), values.size() * 4);
  values_ = values;
  WriteCount();
}

}  // namespace velkor::image
