/*
 * Appends and patches fixed-size records in the image, choosing the form by whether pointers_ is
 * set. With pointers each record has its own allocation and keeps its address for good; in a block
 * the records move together when it grows, so RecordAddress must be asked again after an Add or
 * Reserve. The block form also keeps the records' bytes in shadow_, from which GrowBlock fills the
 * new block.
 */
#include "practice/image/record_table.h"

#include <algorithm>
#include <cstring>
#include <stdexcept>

#include "reader/terminal_records.h"

namespace velkor::image {

using namespace records;

RecordTable RecordTable::WithPointerArray(ImageSpace& space, std::uint32_t count_at,
                                          std::uint32_t array_pointer_at,
                                          std::uint32_t record_bytes) {
  RecordTable table(space, record_bytes);
  table.pointers_.emplace(space, array_pointer_at, count_at);
  return table;
}

RecordTable RecordTable::InBlock(ImageSpace& space, std::uint32_t table_pointer_at,
                                 std::uint32_t stride) {
  RecordTable table(space, stride);
  table.table_ = space.Allocate(kTableCountOffset + 4);
  const std::uint32_t a = space.Allocate(kTableSecondLinkOffset + 4);
  const std::uint32_t b = space.Allocate(4);
  const std::uint32_t c = space.Allocate(kTableBlockOffset + 4);
  // Links the chain from the table object to the dword that will hold the block, and publishes the
  // table's own address last, so that a reader who finds the table finds the links too.
  space.U32(table.table_ + kTableFirstLinkOffset, a);
  space.U32(a + kTableSecondLinkOffset, b);
  space.U32(b, c);
  table.block_link_ = c + kTableBlockOffset;
  space.U32(table_pointer_at, table.table_);
  return table;
}

void RecordTable::Reserve(std::size_t count) {
  if (pointers_) {
    pointers_->Reserve(count);
    addresses_.reserve(count);
    return;
  }
  if (count > capacity_) GrowBlock(static_cast<std::uint32_t>(count));
}

void RecordTable::GrowBlock(std::uint32_t capacity) {
  const std::uint32_t block = space_->Allocate(kBlockFirstRecordOffset + capacity * record_bytes_);
  if (!shadow_.empty())
    space_->Bytes(block + kBlockFirstRecordOffset, shadow_.data(), shadow_.size());
  // The copy is complete before block_link_ changes below, so a reader still on the old block and
  // one on the new both see whole records.
  block_ = block;
  capacity_ = capacity;
  for (std::size_t i = 0; i < addresses_.size(); ++i) {
    addresses_[i] =
        block_ + kBlockFirstRecordOffset + static_cast<std::uint32_t>(i) * record_bytes_;
  }
  space_->U32(block_link_, block_);
}

int RecordTable::Add(const std::vector<std::uint8_t>& record) {
  if (record.size() != record_bytes_) throw std::invalid_argument("terminal image: record size");
  const int index = size();
  if (pointers_) {
    const std::uint32_t address = space_->Allocate(record_bytes_);
    space_->Bytes(address, record.data(), record.size());
    addresses_.push_back(address);
    pointers_->Push(address);
    return index;
  }
  // Must come before the address is worked out, since growing replaces block_. Capacities run 16,
  // 32, 64 unless Reserve has set another.
  if (addresses_.size() == capacity_) GrowBlock(std::max<std::uint32_t>(16, capacity_ * 2));
  const std::uint32_t address =
      block_ + kBlockFirstRecordOffset + static_cast<std::uint32_t>(index) * record_bytes_;
  space_->Bytes(address, record.data(), record.size());
  shadow_.insert(shadow_.end(), record.begin(), record.end());
  addresses_.push_back(address);
  // The count goes last, so a reader never counts a record whose bytes are not yet there.
  space_->U32(table_ + kTableCountOffset, static_cast<std::uint32_t>(addresses_.size()));
  return index;
}

void RecordTable::Patch(int index, std::uint32_t offset, const void* data, std::size_t size) {
  if (offset + size > record_bytes_)
    throw std::invalid_argument("terminal image: field outside record");
  const std::uint32_t address = RecordAddress(index);
  space_->Bytes(address + offset, data, size);
  // The shadow has to follow the image, or the next GrowBlock would bring back the old bytes.
  if (!pointers_) {
    std::memcpy(shadow_.data() + static_cast<std::size_t>(index) * record_bytes_ + offset, data,
                size);
  }
}

}  // namespace velkor::image
