#pragma once
// The trade or order table of the terminal in either of its two forms:
// - a count and an array of pointers to records (older builds);
// - a table object T whose count lies at T + 52 and whose records lie back to back in a block D,
//   reached as D := [[[[T + 40] + 60]] + 12], record i at D + 400 + stride * i (newer builds).
// A full block is copied into one twice its size, so the table keeps every record's bytes.

#include <cstdint>
#include <optional>
#include <vector>

#include "practice/image/image_space.h"
#include "practice/image/pointer_array.h"

namespace velkor::image {

class RecordTable {
 public:
  static RecordTable WithPointerArray(ImageSpace& space, std::uint32_t count_at,
                                      std::uint32_t array_pointer_at, std::uint32_t record_bytes);
  static RecordTable InBlock(ImageSpace& space, std::uint32_t table_pointer_at,
                             std::uint32_t stride);

  // Appends a record of record_bytes() bytes; returns its index.
  int Add(const std::vector<std::uint8_t>& record);
  // Room for `count` records without another move of the block or the pointer array.
  void Reserve(std::size_t count);
  // Overwrites bytes of record `index` at `offset`.
  void Patch(int index, std::uint32_t offset, const void* data, std::size_t size);

  int size() const { return static_cast<int>(addresses_.size()); }
  std::uint32_t record_bytes() const { return record_bytes_; }
  std::uint32_t RecordAddress(int index) const {
    return addresses_.at(static_cast<std::size_t>(index));
  }
  // The table object of the newer form (0 for the older one).
  std::uint32_t table_object() const { return table_; }

 private:
  RecordTable(ImageSpace& space, std::uint32_t record_bytes)
      : space_(&space), record_bytes_(record_bytes) {}
  void GrowBlock(std::uint32_t capacity);

  ImageSpace* space_;
  std::uint32_t record_bytes_;
  std::vector<std::uint32_t> addresses_;
  // Older form.
  std::optional<PointerArray> pointers_;
  // Newer form.
  std::uint32_t table_ = 0;
  std::uint32_t block_link_ = 0;  // the dword that holds D
  std::uint32_t block_ = 0;
  std::uint32_t capacity_ = 0;
  std::vector<std::uint8_t> shadow_;  // every record's bytes, to fill a new block
};

}  // namespace velkor::image
