#pragma once
// Where each known terminal build keeps its tables: one row of 25 dwords per layout, numbered 1
// to 30. Most entries are addresses in the terminal's process, a few are offsets inside its
// records. The readers and the practice image writer both take their addresses from here.

#include <array>
#include <cstddef>
#include <cstdint>
#include <initializer_list>

namespace velkor {

inline constexpr int kLayoutRows = 30;
inline constexpr std::size_t kLayoutColumns = 25;

using LayoutRow = std::array<std::uint32_t, kLayoutColumns>;

// The columns of a row. "At" entries are addresses, "Offset" entries offsets inside a record.
enum LayoutColumn : std::size_t {
  kClassCountAt = 0,          // dword: number of classes
  kClassPointersAt = 1,       // the array of class-record pointers itself
  kUnfollowedColumn2 = 2,     // an address no reader follows
  kSecurityHashAt = 3,        // count field of bucket 0; buckets are 12 bytes
  kSecurityPointersAt = 4,    // pointer to the array of security-record pointers
  kColumnCountAt = 5,         // dword: number of current-parameter columns
  kColumnNamesAt = 6,         // pointer to the array of column-name record pointers
  kColumnDescriptorsAt = 7,   // array of per-class pointers to descriptor-pointer arrays
  kValueRowsAt = 8,           // pointer to the array of value-row pointers
  kPositionCountAt = 9,       // dword: number of position records
  kPositionPointersAt = 10,   // pointer to the array of position-record pointers
  kTradesAt = 11,             // older walk: trade count; newer walk: pointer to the table object
  kTradePointersAt = 12,      // older walk: pointer to the trade-pointer array; newer walk: 0
  kBookFirstNodeAt = 13,      // pointer to the first order-book node
  kOrdersAt = 14,             // older walk: order count; newer walk: pointer to the table object
  kOrderPointersAt = 15,      // older walk: pointer to the order-pointer array; newer walk: 0
  kSecurityClassOffset = 16,  // class index inside a security record
  kVersionTextAt = 17,        // pointer to the terminal's 12-byte version text
  kUnfollowedColumn18 = 18,
  kTradeDirectionOffset = 19,  // 16-bit direction inside a trade record
  kTradeSecurityOffset = 20,   // 16-bit security index inside a trade record
  kTradePriceOffset = 21,      // dword price inside a trade record
  kTradeQuantityOffset = 22,   // dword quantity inside a trade record
};

// Row r (1-based) is LayoutTable[r - 1]. Rows whose addresses this program does not know are
// all zeros.
extern const std::array<LayoutRow, kLayoutRows> LayoutTable;

// The row of `layout`, or null for layout 0, an index out of range, or a row without addresses.
// Callers return their not-found value without reading the terminal when this is null.
const LayoutRow* KnownLayoutRow(int layout);

// Layouts 1 to 22 reach trades and orders through a count and an array of record pointers;
// layouts 23 to 30 through a table object whose records lie back to back.
inline constexpr int kFirstTableObjectLayout = 23;
constexpr bool UsesTableObjectWalk(int layout) {
  return layout >= kFirstTableObjectLayout;
}

// How a layout reaches its trade and order records.
enum class TableWalk {
  kPointerArrays,  // a count, and an array of pointers to the records
  kTableObject,    // a table object whose records lie back to back in one block
};

// A layout as the readers follow it: the row and the walk of its trade and order tables.
struct MemoryLayout {
  LayoutRow row{};
  TableWalk walk = TableWalk::kPointerArrays;

  friend bool operator==(const MemoryLayout&, const MemoryLayout&) = default;
};

// The tables a layout may leave out (their columns 0) when its terminal held no such records
// when the layout was found. The lookups and the current-parameters table are never left out.
enum class TerminalTable { kPositions, kTrades, kOrders, kBook };
bool HasTable(const MemoryLayout& layout, TerminalTable table);

// Some of the tables above.
class TableSet {
 public:
  constexpr TableSet() = default;
  constexpr TableSet(std::initializer_list<TerminalTable> tables) {
    for (const TerminalTable table : tables)
      Add(table);
  }
  static constexpr TableSet All() {
    return {TerminalTable::kPositions, TerminalTable::kTrades, TerminalTable::kOrders,
            TerminalTable::kBook};
  }

  constexpr void Add(TerminalTable table) { bits_ |= Bit(table); }
  constexpr bool Contains(TerminalTable table) const { return (bits_ & Bit(table)) != 0; }
  // The tables of `other` this set lacks.
  constexpr TableSet Missing(TableSet other) const { return TableSet(other.bits_ & ~bits_); }
  constexpr bool Empty() const { return bits_ == 0; }
  friend constexpr TableSet operator|(TableSet a, TableSet b) {
    return TableSet(a.bits_ | b.bits_);
  }

  friend constexpr bool operator==(TableSet, TableSet) = default;

 private:
  constexpr explicit TableSet(unsigned bits) : bits_(bits) {}
  static constexpr unsigned Bit(TerminalTable table) { return 1u << static_cast<unsigned>(table); }

  unsigned bits_ = 0;
};

// The built-in row `layout` with the walk its number selects; null where KnownLayoutRow is.
const MemoryLayout* BuiltInLayout(int layout);

// The layout a reader follows: a built-in row by its number, or a layout of its own (a row of
// the layout file, or one being checked). Taken by value where it is passed and never kept: a
// layout of its own must outlive the call. Empty for layout 0 or a built-in row without
// addresses; a reader then returns its not-found value without reading.
class LayoutRef {
 public:
  LayoutRef(int built_in) : layout_(BuiltInLayout(built_in)) {}  // NOLINT: a row's number
  LayoutRef(const MemoryLayout& layout) : layout_(&layout) {}    // NOLINT: a layout of its own
  LayoutRef(const MemoryLayout* layout) : layout_(layout) {}     // NOLINT: or none

  const MemoryLayout* get() const { return layout_; }
  // The row, or null.
  const LayoutRow* row() const { return layout_ != nullptr ? &layout_->row : nullptr; }

 private:
  const MemoryLayout* layout_;
};

}  // namespace velkor
