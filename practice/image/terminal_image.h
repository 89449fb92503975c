#pragma once
// Writes the terminal's tables at one build's layout into an image, exactly where and as the
// readers find them: the classes, the securities and their hash table, the current-parameters
// table (column names, descriptors of integer and double columns, one value row per security),
// the positions, the trades and orders (in the walk the layout uses), the order books and the
// version text. The counts and root pointers go to the layout's fixed addresses, everything they
// point to into the image's record range. The image can be changed in place while a reader
// reads it: quotes, positions, new trades and orders, an order's flags, a book's levels.
// Texts are UTF-8 and land as Windows-1251 bytes. One thread writes an image.

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "practice/image/image_memory.h"
#include "practice/image/image_space.h"
#include "practice/image/pointer_array.h"
#include "practice/image/record_table.h"
#include "reader/layout_table.h"
#include "reader/terminal_records.h"

namespace velkor::image {

enum class ColumnType { kInteger, kDouble };

struct Trade {
  std::uint16_t security_index = 0;
  std::uint16_t direction = records::kBuy;  // any other value sells
  std::int32_t price = 0;
  std::int32_t quantity = 0;
};

struct Order {
  double number = 0;
  std::uint32_t flags = 0;  // bit 0: active
};

struct BookLevel {
  std::int32_t price = 0;
  std::uint32_t offered = 0;  // 0 on the bid side
};

class TerminalImage {
 public:
  // Value slots 0 to kValueSlots - 1 of a row exist for both column types.
  static constexpr int kValueSlots = 32;

  // An empty terminal at built-in row `layout`; throws std::invalid_argument for a row without
  // addresses.
  TerminalImage(ImageMemory& memory, int layout);
  // An empty terminal at a layout of its own; `layout_number` is what layout() says of it. With
  // a seed its records are scattered (image_space.h).
  TerminalImage(ImageMemory& memory, const MemoryLayout& layout, int layout_number = 0,
                std::optional<std::uint64_t> scatter_seed = {});
  TerminalImage(const TerminalImage&) = delete;
  TerminalImage& operator=(const TerminalImage&) = delete;

  // The built-in row's number; 0 for a layout of its own.
  int layout() const { return layout_; }
  const MemoryLayout& memory_layout() const { return memory_layout_; }
  const LayoutRow& row() const { return row_; }
  ImageSpace& space() { return space_; }

  // Up to 12 bytes; shorter texts are NUL-padded.
  void SetVersionText(std::string_view text);

  // Each returns the new entry's index. Codes of up to 12 bytes.
  int AddClass(std::string_view code);
  // Puts the security into the class `class_index` (written as given, so a test may name a class
  // that does not exist), the hash table and the value rows.
  int AddSecurity(int class_index, std::string_view code, std::int32_t price_step,
                  std::uint16_t decimals);
  // A column of the current-parameters table in every class; names of up to 25 bytes.
  int AddColumn(std::string_view name, ColumnType type, std::int16_t slot);
  // A cell of security `security` in column `column`; the column must be of that type. Each
  // class keeps its columns in slots of its own: a column's slot is the one given for class 0,
  // moved on by the class's index.
  void SetIntegerCell(int security, int column, std::int32_t value);
  void SetDoubleCell(int security, int column, double value);
  // Value rows for every security, as the terminal might leave an old copy of them behind: each
  // cell set so far, as `change` (security, column name, value) makes it. The array of their
  // pointers; no fixed dword leads to it.
  using CellChange = std::function<double(int security, const std::string& column, double value)>;
  std::uint32_t CopyOfValueRows(const CellChange& change);

  // Account and code of up to 12 bytes.
  int AddPosition(std::string_view account, std::string_view sec_code, std::int32_t net);
  void SetPosition(int position, std::int32_t net);

  // Room for this many trades and orders in all, so that a long history is written without
  // moving its tables again and again.
  void ReserveRecords(std::size_t trades, std::size_t orders);

  int AddTrade(const Trade& trade);
  int AddOrder(const Order& order);
  void SetOrderFlags(int order, std::uint32_t flags);

  // Replaces the security's book, lowest price first; the first call links a new node at the
  // end of the book list.
  void SetBook(int security, const std::vector<BookLevel>& levels);

  // Where records lie, for tests that damage an image on purpose.
  std::uint32_t ClassRecordAddress(int index) const { return classes_[Index(index)]; }
  std::uint32_t SecurityRecordAddress(int index) const { return securities_[Index(index)]; }
  std::uint32_t TradeRecordAddress(int index) const { return trades_.RecordAddress(index); }
  std::uint32_t OrderRecordAddress(int index) const { return orders_.RecordAddress(index); }
  std::uint32_t PositionRecordAddress(int index) const { return positions_[Index(index)]; }
  std::uint32_t BookNodeAddress(int security) const { return books_.at(security).node; }
  std::uint32_t BookLevelAddress(int security, int level) const {
    return books_.at(security).pool.at(Index(level));
  }
  std::uint32_t ColumnNameAddress(int index) const { return column_names_[Index(index)]; }

  // What the image holds, in the order of its indexes.
  const std::vector<std::string>& ClassCodes() const { return class_codes_; }
  const std::vector<std::string>& SecurityCodes() const { return security_codes_; }
  const std::vector<std::int32_t>& PriceSteps() const { return price_steps_; }
  const std::vector<std::string>& ColumnNames() const { return column_names_text_; }
  int TradeCount() const { return trades_.size(); }
  int OrderCount() const { return orders_.size(); }
  int PositionCount() const { return static_cast<int>(positions_.size()); }

 private:
  struct Column {
    ColumnType type;
    std::int16_t slot;
  };
  struct Book {
    std::uint32_t node;
    PointerArray levels;
    std::vector<std::uint32_t> pool;  // level records, reused by later books
  };

  static std::size_t Index(int index) { return static_cast<std::size_t>(index); }
  std::uint32_t At(LayoutColumn column) const { return row_[column]; }
  static std::int16_t SlotInClass(const Column& column, int class_index);
  std::uint32_t NewDescriptor(const Column& column, int class_index);
  std::uint32_t NewValueRow();
  // The cell's address in the value row at `row`, as security `security` keeps its columns.
  std::uint32_t CellAddress(std::uint32_t row, int security, int column, ColumnType type) const;

  int layout_;
  MemoryLayout memory_layout_;
  LayoutRow row_;
  ImageSpace space_;
  PointerArray classes_;
  std::uint32_t class_capacity_;
  std::vector<PointerArray> class_descriptors_;  // one per class, rooted at the fixed array
  PointerArray securities_;
  std::map<std::uint32_t, PointerArray> buckets_;
  PointerArray value_rows_;
  PointerArray column_names_;
  std::vector<Column> columns_;
  std::vector<int> security_classes_;            // the class index each security names
  std::map<std::pair<int, int>, double> cells_;  // (security, column) -> value
  PointerArray positions_;
  RecordTable trades_;
  RecordTable orders_;
  std::map<int, Book> books_;
  std::uint32_t last_book_node_ = 0;
  std::uint32_t version_text_ = 0;
  std::vector<std::string> class_codes_;
  std::vector<std::string> security_codes_;
  std::vector<std::int32_t> price_steps_;
  std::vector<std::string> column_names_text_;
};

}  // namespace velkor::image
