/*
 * Holds the built-in address rows and pairs each with the walk its number selects, all at compile
 * time. KnownLayoutRow is the gate: it checks the 1-based number before indexing and takes a zero
 * version-text address as the sign of an empty row. BuiltInLayout hands out a layout only where
 * that gate finds a row, and HasTable tells which tables a layout has the addresses for.
 */
#include "reader/layout_table.h"

namespace velkor {
namespace {

// Builds whose addresses are not known to this program: no address, so every reader treats the
// row like no layout at all and the build fails its version check.
constexpr LayoutRow kUnknownRow{};

// Values are matched to LayoutColumn by position alone, so one left out shifts all that follow and
// still compiles, with a zero in the last column.
constexpr LayoutRow kRow1{0x8132EC, 0x7D6608, 0x73070C, 0x7D6ACC, 0x8114D0, 0x7CFE5C, 0x7CFE6C,
                          0x7CFE70, 0x730784, 0x7851E0, 0x784934, 0x817698, 0x816BF8, 0x7D247C,
                          0x7CF790, 0x7CF3C8, 144,      0x6CD1A0, 75,       152,      88,
                          92,       96,       36,       37};

constexpr LayoutRow kRow22{0x85261C, 0x815938, 0x7873C4, 0x815DFC, 0x850800, 0x80ED48, 0x80ED58,
                           0x80ED5C, 0x787430, 0x803018, 0x802764, 0x856A28, 0x855F80, 0x811444,
                           0x80E678, 0x80E2B8, 144,      0x70BC00, 75,       152,      88,
                           92,       96,       0x807BD8, 0x8075C0};

// Columns 12 and 15 are 0 here because the table-object walk uses no pointer arrays.
constexpr LayoutRow kRow23{0x85993C, 0x81CC58, 0x864860, 0x81D11C, 0x857B20, 0x8160D4, 0x8160E4,
                           0x8160E8, 0x78E624, 0x80A628, 0x809D64, 0x86486C, 0,        0x81873C,
                           0x864868, 0,        144,      0x725D68, 75,       152,      88,
                           92,       96,       0x80F210, 0x80EBDC};

constexpr LayoutRow kRow30{0x8D9B84, 0x89E9D0, 0x8E4AA8, 0x89EE94, 0x8D9898, 0x898060, 0x898070,
                           0x898074, 0x80F254, 0x88B2A0, 0x88A9DC, 0x8E4AB4, 0,        0x89A6E4,
                           0x8E4AB0, 0,        144,      0x7A1A30, 75,       152,      88,
                           92,       96,       0x824810, 0x8241DC};

// Row r stands at index r - 1: kRow22 at 21, kRow23 at 22, kRow30 at 29. The place also decides
// the walk, so a row in the wrong slot could be followed the wrong way.
constexpr std::array<LayoutRow, kLayoutRows> kRows{
    kRow1,       kUnknownRow, kUnknownRow, kUnknownRow, kUnknownRow, kUnknownRow,
    kUnknownRow, kUnknownRow, kUnknownRow, kUnknownRow, kUnknownRow, kUnknownRow,
    kUnknownRow, kUnknownRow, kUnknownRow, kUnknownRow, kUnknownRow, kUnknownRow,
    kUnknownRow, kUnknownRow, kUnknownRow, kRow22,      kRow23,      kUnknownRow,
    kUnknownRow, kUnknownRow, kUnknownRow, kUnknownRow, kUnknownRow, kRow30};

constexpr std::array<MemoryLayout, kLayoutRows> MakeLayouts() {
  std::array<MemoryLayout, kLayoutRows> layouts{};
  // Counts from 1 because the walk goes by row number: 22 still gets pointer arrays, 23 is the
  // first with a table object.
  for (int r = 1; r <= kLayoutRows; ++r) {
    auto& layout = layouts[static_cast<std::size_t>(r - 1)];
    layout.row = kRows[static_cast<std::size_t>(r - 1)];
    layout.walk = UsesTableObjectWalk(r) ? TableWalk::kTableObject : TableWalk::kPointerArrays;
  }
  return layouts;
}

constexpr std::array<MemoryLayout, kLayoutRows> kLayouts = MakeLayouts();

}  // namespace

const std::array<LayoutRow, kLayoutRows> LayoutTable = kRows;

static_assert(sizeof(LayoutTable) == kLayoutRows * kLayoutColumns * 4,
              "rows lie back to back, 100 bytes each");

const LayoutRow* KnownLayoutRow(int layout) {
  if (layout < 1 || layout > kLayoutRows) return nullptr;
  const LayoutRow& row = LayoutTable[static_cast<std::size_t>(layout - 1)];
  // The version text is the one address every usable row must have; a row without it is refused
  // even if other columns are filled.
  return row[kVersionTextAt] == 0 ? nullptr : &row;
}

bool HasTable(const MemoryLayout& layout, TerminalTable table) {
  const LayoutRow& row = layout.row;
  const bool arrays = layout.walk == TableWalk::kPointerArrays;
  switch (table) {
    case TerminalTable::kPositions:
      return row[kPositionCountAt] != 0 && row[kPositionPointersAt] != 0;
    case TerminalTable::kTrades:
      // Pointer arrays need both the count and the array address. A table object needs only its
      // own, so row 23 has trades although its pointer column is 0.
      return row[kTradesAt] != 0 && (!arrays || row[kTradePointersAt] != 0);
    case TerminalTable::kOrders:
      return row[kOrdersAt] != 0 && (!arrays || row[kOrderPointersAt] != 0);
    case TerminalTable::kBook:
      return row[kBookFirstNodeAt] != 0;
  }
  return false;
}

const MemoryLayout* BuiltInLayout(int layout) {
  if (KnownLayoutRow(layout) == nullptr) return nullptr;
  // Points into static storage, so the layout stays valid for the whole run and may be kept.
  return &kLayouts[static_cast<std::size_t>(layout - 1)];
}

}  // namespace velkor
