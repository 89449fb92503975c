#pragma once
// A table of the terminal's records as the readers walk it: a count read first, then where
// element i lies. Reading nothing more than what each walk needs, and nothing in proportion to
// the count: element addresses are computed or read one at a time. The list tells the memory
// where the table lies (the array, or the block of records), and where each record reached
// through a pointer lies, so that a reading's cache can serve them from blocks.

#include <cstdint>
#include <optional>

#include "reader/layout_table.h"
#include "reader/terminal_memory.h"

namespace velkor {

class RecordList {
 public:
  // What the elements of an array are: pointers to records, or plain numbers.
  enum class Elements { kRecords, kNumbers };

  // count := [count_at]; element i := [[array_pointer_at] + 4i]. The array pointer is read only
  // when the count is above 0.
  static RecordList ThroughPointer(const TerminalMemory& memory, TerminalAddress count_at,
                                   TerminalAddress array_pointer_at,
                                   Elements elements = Elements::kRecords);
  // count := [count_at]; element i := [array_at + 4i].
  static RecordList AtArray(const TerminalMemory& memory, TerminalAddress count_at,
                            TerminalAddress array_at);
  // The table object at [table_pointer_at]: count := [T + 52], block
  // D := [[[[T + 40] + 60]] + 12]; element i is the address D + 400 + stride * i.
  static RecordList InBlock(const TerminalMemory& memory, TerminalAddress table_pointer_at,
                            int stride);

  // The trades or the orders by the walk the layout selects.
  static RecordList Trades(const TerminalMemory& memory, const MemoryLayout& layout);
  static RecordList Orders(const TerminalMemory& memory, const MemoryLayout& layout);

  // 0 when the count cannot be read or is negative, or when the walk's chain cannot be read.
  std::int32_t size() const { return count_; }
  // Element `i` (0 <= i < size()): a pointer read from the array, or the record's address in
  // the block. Nothing when it cannot be read; a walk stops there.
  std::optional<std::uint32_t> At(std::int32_t i) const;
  // Where the table lies: its pointer array, or its block's first record (0 when empty). A
  // table found elsewhere than before has been made anew.
  TerminalAddress Where() const { return first_; }

 private:
  RecordList(const TerminalMemory& memory, std::int32_t count, TerminalAddress first, int stride,
             bool pointers, bool records = false);
  static RecordList Empty(const TerminalMemory& memory) { return {memory, 0, 0, 0, false}; }

  const TerminalMemory* memory_;
  std::int32_t count_;
  TerminalAddress first_;  // the pointer array, or the first record of the block
  int stride_;
  bool pointers_;
  bool records_;  // the pointers lead to records
};

}  // namespace velkor
