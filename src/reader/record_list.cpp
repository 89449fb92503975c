/*
 * Locates the records of a terminal table in one of two shapes: an array of 4-byte pointers, or a
 * block of records laid end to end. The factories read the count and follow the links to the first
 * element, and Trades and Orders pick a factory by the layout's walk. At then reads or computes
 * one element at a time. A list keeps a pointer to its memory, which must outlive it.
 */
#include "reader/record_list.h"

#include "reader/terminal_records.h"

namespace velkor {
namespace {

// A failed read and a negative count both become 0, so callers have one empty case to test.
std::int32_t ReadCount(const TerminalMemory& memory, TerminalAddress count_at) {
  const std::int32_t count = memory.I32(count_at).value_or(0);
  return count > 0 ? count : 0;
}

}  // namespace

RecordList::RecordList(const TerminalMemory& memory, std::int32_t count, TerminalAddress first,
                       int stride, bool pointers, bool records)
    : memory_(&memory),
      count_(count),
      first_(first),
      stride_(stride),
      pointers_(pointers),
      records_(records) {
  // The stride is widened before the multiplication, since a corrupt count could overflow an int:
  // 4 * 1000000000 does not fit in one.
  if (count_ > 0) memory.ExpectTable(first_, first_ + TerminalAddress{stride_} * count_);
}

RecordList RecordList::ThroughPointer(const TerminalMemory& memory, TerminalAddress count_at,
                                      TerminalAddress array_pointer_at, Elements elements) {
  const std::int32_t count = ReadCount(memory, count_at);
  if (count == 0) return Empty(memory);
  const auto array = memory.U32(array_pointer_at);
  if (!array) return Empty(memory);
  return {memory, count, *array, 4, true, elements == Elements::kRecords};
}

// Here `array_at` is where the array itself starts, so no pointer is followed to reach it.
RecordList RecordList::AtArray(const TerminalMemory& memory, TerminalAddress count_at,
                               TerminalAddress array_at) {
  return {memory, ReadCount(memory, count_at), array_at, 4, true, true};
}

RecordList RecordList::InBlock(const TerminalMemory& memory, TerminalAddress table_pointer_at,
                               int stride) {
  using namespace records;
  const auto table = memory.U32(table_pointer_at);
  if (!table) return Empty(memory);
  // The count is read before the rest of the chain, so an empty table costs two reads.
  const std::int32_t count = ReadCount(memory, TerminalAddress{*table} + kTableCountOffset);
  if (count == 0) return Empty(memory);
  const auto a = memory.U32(TerminalAddress{*table} + kTableFirstLinkOffset);
  if (!a) return Empty(memory);
  const auto b = memory.U32(TerminalAddress{*a} + kTableSecondLinkOffset);
  if (!b) return Empty(memory);
  const auto c = memory.U32(*b);
  if (!c) return Empty(memory);
  const auto block = memory.U32(TerminalAddress{*c} + kTableBlockOffset);
  if (!block) return Empty(memory);
  return {memory, count, TerminalAddress{*block} + kBlockFirstRecordOffset, stride, false};
}

RecordList RecordList::Trades(const TerminalMemory& memory, const MemoryLayout& layout) {
  const LayoutRow& row = layout.row;
  if (layout.walk == TableWalk::kTableObject)
    return InBlock(memory, row[kTradesAt], records::kTradeStride);
  return ThroughPointer(memory, row[kTradesAt], row[kTradePointersAt]);
}

RecordList RecordList::Orders(const TerminalMemory& memory, const MemoryLayout& layout) {
  const LayoutRow& row = layout.row;
  if (layout.walk == TableWalk::kTableObject)
    return InBlock(memory, row[kOrdersAt], records::kOrderStride);
  return ThroughPointer(memory, row[kOrdersAt], row[kOrderPointersAt]);
}

std::optional<std::uint32_t> RecordList::At(std::int32_t i) const {
  if (i < 0 || i >= count_) return std::nullopt;
  const TerminalAddress at = first_ + TerminalAddress{stride_} * i;
  if (pointers_) {
    const auto element = memory_->U32(at);
    // Announced before the caller reads any field, so the cache can fetch the record as a block.
    // Plain numbers are not addresses and are not announced.
    if (element && records_) memory_->ExpectRecord(*element);
    return element;
  }
  // A bad count or block address can lead past 32 bits, where the cast would wrap to an unrelated
  // address: 4294967000 + 400 would become 104.
  if (at < 0 || at >= (TerminalAddress{1} << 32)) return std::nullopt;
  return static_cast<std::uint32_t>(at);
}

}  // namespace velkor
