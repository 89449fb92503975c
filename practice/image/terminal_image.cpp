#include "practice/image/terminal_image.h"

#include <algorithm>
#include <cstring>
#include <limits>
#include <stdexcept>
#include <string>

#include "core/cp1251.h"

namespace velkor::image {

using namespace records;

namespace {

constexpr std::uint32_t kClassRecordBytes = kClassCodeOffset + kClassCodeBytes;
// The doubles close the row: 32 slots of 8 bytes take 256 bytes from kValueDoublesOffset.
constexpr std::uint32_t kValueRowBytes = kValueDoublesOffset + 8 * TerminalImage::kValueSlots;

const MemoryLayout& BuiltIn(int layout) {
  const MemoryLayout* built_in = BuiltInLayout(layout);
  if (built_in == nullptr) {
    throw std::invalid_argument("terminal image: no addresses for layout " +
                                std::to_string(layout));
  }
  return *built_in;
}

// The bytes from `address` up to the next fixed table of the row: how far an array that lies at
// a fixed address may grow.
std::uint32_t RoomAt(const LayoutRow& row, std::uint32_t address) {
  // Stays at the maximum when no table lies above the address.
  std::uint32_t room = std::numeric_limits<std::uint32_t>::max();
  const auto consider = [&](std::uint32_t start) {
    if (start > address) room = std::min(room, start - address);
  };
  for (const LayoutColumn column :
       {kClassCountAt, kClassPointersAt, kSecurityPointersAt, kColumnCountAt, kColumnNamesAt,
        kColumnDescriptorsAt, kValueRowsAt, kPositionCountAt, kPositionPointersAt, kTradesAt,
        kTradePointersAt, kBookFirstNodeAt, kOrdersAt, kOrderPointersAt, kVersionTextAt}) {
    if (row[column] != 0) consider(row[column]);
  }
  // The hash column names the first bucket's count, but that bucket's entries pointer lies before
  // it, so the table begins that much earlier.
  consider(row[kSecurityHashAt] - kBucketEntriesBeforeCount);
  return room;
}

// How many classes fit both fixed arrays that grow with them: the class pointers and the
// per-class descriptor roots.
std::uint32_t ClassRoom(const LayoutRow& row) {
  // The tighter array decides: 256 bytes of room for one and 128 for the other give 128 / 4 = 32
  // classes.
  return std::min(RoomAt(row, row[kClassPointersAt]), RoomAt(row, row[kColumnDescriptorsAt])) / 4;
}

// memcpy lets the offset be unaligned for T. The caller keeps offset + sizeof(T) within the
// record, and T must have exactly the width of the field.
template <typename T>
void Put(std::vector<std::uint8_t>& record, std::uint32_t offset, T value) {
  std::memcpy(record.data() + offset, &value, sizeof value);
}

// kTradesAt has two meanings: in the table-object walk it is the dword that points to the table
// object, otherwise it is the count. Only the second form uses kTradePointersAt.
RecordTable TradeTable(ImageSpace& space, const MemoryLayout& layout) {
  const LayoutRow& row = layout.row;
  if (layout.walk == TableWalk::kTableObject)
    return RecordTable::InBlock(space, row[kTradesAt], kTradeStride);
  return RecordTable::WithPointerArray(space, row[kTradesAt], row[kTradePointersAt], kTradeStride);
}

RecordTable OrderTable(ImageSpace& space, const MemoryLayout& layout) {
  const LayoutRow& row = layout.row;
  if (layout.walk == TableWalk::kTableObject)
    return RecordTable::InBlock(space, row[kOrdersAt], kOrderStride);
  return RecordTable::WithPointerArray(space, row[kOrdersAt], row[kOrderPointersAt], kOrderStride);
}

}  // namespace

TerminalImage::TerminalImage(ImageMemory& memory, int layout)
    : TerminalImage(memory, BuiltIn(layout), layout) {}

// Members are built in the order of their declaration, which must keep memory_layout_, row_ and
// space_ ahead of the tables that use them. The tables hold the address of space_, so the object
// has to stay where it was built.
TerminalImage::TerminalImage(ImageMemory& memory, const MemoryLayout& layout, int layout_number,
                             std::optional<std::uint64_t> scatter_seed)
    : layout_(layout_number),
      memory_layout_(layout),
      row_(layout.row),
      space_(memory, scatter_seed),
      classes_(PointerArray::AtFixedAddress(space_, row_[kClassPointersAt], ClassRoom(row_),
                                            row_[kClassCountAt])),
      class_capacity_(ClassRoom(row_)),
      securities_(space_, row_[kSecurityPointersAt], std::nullopt),
      value_rows_(space_, row_[kValueRowsAt], std::nullopt),
      column_names_(space_, row_[kColumnNamesAt], row_[kColumnCountAt]),
      positions_(space_, row_[kPositionPointersAt], row_[kPositionCountAt]),
      trades_(TradeTable(space_, memory_layout_)),
      orders_(OrderTable(space_, memory_layout_)) {
  // These two roots belong to no PointerArray that would clear them, so an empty book list and a
  // missing version text are written here.
  space_.U32(At(kBookFirstNodeAt), 0);
  space_.U32(At(kVersionTextAt), 0);
}

void TerminalImage::SetVersionText(std::string_view text) {
  // The first text is written before its root, so the root never leads to an unfilled record.
  // Later texts overwrite the same record and leave the root alone.
  if (version_text_ == 0) {
    version_text_ = space_.Allocate(kVersionTextBytes);
    space_.Text(version_text_, text, kVersionTextBytes);
    space_.U32(At(kVersionTextAt), version_text_);
    return;
  }
  space_.Text(version_text_, text, kVersionTextBytes);
}

int TerminalImage::AddClass(std::string_view code) {
  const auto index = static_cast<int>(classes_.size());
  if (classes_.size() >= class_capacity_)
    throw std::length_error("terminal image: too many classes");
  const std::uint32_t record = space_.AllocateRecord(kClassRecordBytes);
  space_.Text(record + kClassCodeOffset, code, kClassCodeBytes);
  PointerArray descriptors(space_, At(kColumnDescriptorsAt) + 4 * static_cast<std::uint32_t>(index),
                           std::nullopt);
  std::vector<std::uint32_t> described;
  for (const Column& column : columns_)
    described.push_back(NewDescriptor(column, index));
  descriptors.Assign(described);
  classes_.Push(record);
  class_descriptors_.push_back(std::move(descriptors));
  class_codes_.emplace_back(code);
  return index;
}

int TerminalImage::AddSecurity(int class_index, std::string_view code, std::int32_t price_step,
                               std::uint16_t decimals) {
  const auto index = static_cast<std::uint32_t>(securities_.size());
  const std::uint32_t record = space_.AllocateRecord(kSecurityRecordBytes);
  space_.Text(record + kSecurityCodeOffset, code, kSecurityCodeBytes);
  space_.I32(record + kSecurityPriceStepOffset, price_step);
  space_.U16(record + kSecurityDecimalsOffset, decimals);
  space_.I32(record + At(kSecurityClassOffset), class_index);
  value_rows_.Push(NewValueRow());
  securities_.Push(record);
  security_classes_.push_back(class_index);

  const std::uint32_t count_at =
      At(kSecurityHashAt) + kBucketBytes * SecurityBucket(Utf8ToCp1251(code));
  auto bucket = buckets_.find(count_at);
  if (bucket == buckets_.end()) {
    bucket =
        buckets_
            .emplace(count_at, PointerArray(space_, count_at - kBucketEntriesBeforeCount, count_at))
            .first;
  }
  bucket->second.Push(index);
  security_codes_.emplace_back(code);
  price_steps_.push_back(price_step);
  return static_cast<int>(index);
}

int TerminalImage::AddColumn(std::string_view name, ColumnType type, std::int16_t slot) {
  if (slot < 0 || slot >= kValueSlots) throw std::invalid_argument("terminal image: value slot");
  const std::uint32_t name_record = space_.Allocate(kColumnNameBytes);
  space_.Text(name_record, name, kColumnNameBytes);
  const Column column{type, slot};
  for (std::size_t k = 0; k < class_descriptors_.size(); ++k)
    class_descriptors_[k].Push(NewDescriptor(column, static_cast<int>(k)));
  columns_.push_back(column);
  column_names_.Push(name_record);
  column_names_text_.emplace_back(name);
  return static_cast<int>(columns_.size()) - 1;
}

std::uint32_t TerminalImage::NewValueRow() {
  // The row's own fields come before its cells, which read 0 until they are set.
  const std::uint32_t row = space_.Allocate(kValueRowBytes);
  const std::vector<std::uint8_t> fields = space_.Unread(kValueIntegersOffset);
  space_.Bytes(row, fields.data(), fields.size());
  return row;
}

std::int16_t TerminalImage::SlotInClass(const Column& column, int class_index) {
  // Each class keeps its columns in slots of its own.
  const int shift = ((class_index % kValueSlots) + kValueSlots) % kValueSlots;
  return static_cast<std::int16_t>((column.slot + shift) % kValueSlots);
}

std::uint32_t TerminalImage::NewDescriptor(const Column& column, int class_index) {
  const std::uint32_t descriptor = space_.AllocateRecord(kDescriptorRecordBytes);
  space_.U16(descriptor + kDescriptorTypeOffset,
             column.type == ColumnType::kDouble ? kDoubleColumnType : std::uint16_t{0});
  space_.I16(descriptor + kDescriptorSlotOffset, SlotInClass(column, class_index));
  return descriptor;
}

std::uint32_t TerminalImage::CellAddress(std::uint32_t row, int security, int column,
                                         ColumnType type) const {
  const Column& cell = columns_.at(Index(column));
  if (cell.type != type) throw std::logic_error("terminal image: cell of the other column type");
  const auto slot =
      static_cast<std::uint32_t>(SlotInClass(cell, security_classes_.at(Index(security))));
  return type == ColumnType::kInteger ? row + kValueIntegersOffset + 4 * slot
                                      : row + kValueDoublesOffset + 8 * slot;
}

void TerminalImage::SetIntegerCell(int security, int column, std::int32_t value) {
  space_.I32(CellAddress(value_rows_[Index(security)], security, column, ColumnType::kInteger),
             value);
  cells_[{security, column}] = value;
}

void TerminalImage::SetDoubleCell(int security, int column, double value) {
  space_.F64(CellAddress(value_rows_[Index(security)], security, column, ColumnType::kDouble),
             value);
  cells_[{security, column}] = value;
}

std::uint32_t TerminalImage::CopyOfValueRows(const CellChange& change) {
  std::vector<std::uint32_t> rows;
  for (std::size_t s = 0; s < value_rows_.size(); ++s) {
    const std::uint32_t row = NewValueRow();
    for (const auto& [cell, value] : cells_) {
      if (cell.first != static_cast<int>(s)) continue;
      const double changed = change(cell.first, column_names_text_.at(Index(cell.second)), value);
      const ColumnType type = columns_.at(Index(cell.second)).type;
      const std::uint32_t at = CellAddress(row, cell.first, cell.second, type);
      if (type == ColumnType::kDouble) {
        space_.F64(at, changed);
      } else {
        space_.I32(at, static_cast<std::int32_t>(changed));
      }
    }
    rows.push_back(row);
  }
  const std::uint32_t array = space_.Allocate(static_cast<std::uint32_t>(rows.size() * 4 + 4));
  if (!rows.empty()) space_.Bytes(array, rows.data(), rows.size() * 4);
  return array;
}

int TerminalImage::AddPosition(std::string_view account, std::string_view sec_code,
                               std::int32_t net) {
  const std::uint32_t record = space_.AllocateRecord(kPositionRecordBytes);
  space_.Text(record + kPositionAccountOffset, account, kPositionTextBytes);
  space_.Text(record + kPositionCodeOffset, sec_code, kPositionTextBytes);
  space_.I32(record + kPositionNetOffset, net);
  positions_.Push(record);
  return static_cast<int>(positions_.size()) - 1;
}

void TerminalImage::SetPosition(int position, std::int32_t net) {
  space_.I32(positions_[Index(position)] + kPositionNetOffset, net);
}

void TerminalImage::ReserveRecords(std::size_t trades, std::size_t orders) {
  trades_.Reserve(trades);
  orders_.Reserve(orders);
}

int TerminalImage::AddTrade(const Trade& trade) {
  std::vector<std::uint8_t> record = space_.Unread(trades_.record_bytes());
  Put(record, At(kTradeDirectionOffset), trade.direction);
  Put(record, At(kTradeSecurityOffset), trade.security_index);
  Put(record, At(kTradePriceOffset), trade.price);
  Put(record, At(kTradeQuantityOffset), trade.quantity);
  return trades_.Add(record);
}

int TerminalImage::AddOrder(const Order& order) {
  std::vector<std::uint8_t> record = space_.Unread(orders_.record_bytes());
  Put(record, kOrderNumberOffset, order.number);
  Put(record, kOrderFlagsOffset, order.flags);
  return orders_.Add(record);
}

void TerminalImage::SetOrderFlags(int order, std::uint32_t flags) {
  // Goes through Patch rather than straight to the image, so that the flags survive a later move
  // of the order block.
  orders_.Patch(order, kOrderFlagsOffset, &flags, sizeof flags);
}

void TerminalImage::SetBook(int security, const std::vector<BookLevel>& levels) {
  auto book = books_.find(security);
  const bool linked = book != books_.end();
  if (!linked) {
    const std::uint32_t node = space_.Allocate(kBookNodeBytes);
    space_.I32(node + kBookSecurityOffset, security);
    book = books_
               .emplace(security, Book{node,
                                       PointerArray(space_, node + kBookLevelsOffset,
                                                    node + kBookLevelCountOffset),
                                       {}})
               .first;
  }
  Book& entry = book->second;
  while (entry.pool.size() < levels.size())
    entry.pool.push_back(space_.AllocateRecord(kLevelBytes));
  for (std::size_t i = 0; i < levels.size(); ++i) {
    space_.I32(entry.pool[i] + kLevelPriceOffset, levels[i].price);
    space_.U32(entry.pool[i] + kLevelOfferedOffset, levels[i].offered);
  }
  entry.levels.Assign(
      {entry.pool.begin(), entry.pool.begin() + static_cast<std::ptrdiff_t>(levels.size())});
  if (!linked) {
    space_.U32(last_book_node_ == 0 ? At(kBookFirstNodeAt) : last_book_node_ + kBookNextOffset,
               entry.node);
    last_book_node_ = entry.node;
  }
}

}  // namespace velkor::image
