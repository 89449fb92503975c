/*
 * Builds terminal images in sparse memory through TerminalImage and checks them from two sides:
 * where the writes land, and what the reader's functions find there. A test wraps a memory in an
 * ImageMemory, constructs an image for a numbered layout, adds entries, then reads the same bytes
 * back or expects an exception. The readers are handed the memory and the layout number, not the
 * image, so a lookup succeeds when writer and reader agree on the addresses.
 */
#include "practice/image/terminal_image.h"

#include <gtest/gtest.h>

#include <stdexcept>
#include <vector>

#include "platform/headless/sparse_memory.h"
#include "reader/lookups.h"
#include "reader/quote_readers.h"
#include "reader/trade_readers.h"
#include "support/sparse_image_memory.h"

namespace velkor::image {
namespace {

// Records every write, to see where the writer puts what.
class WriteLog : public ImageMemory {
 public:
  struct Write {
    std::uint32_t address;
    std::size_t size;
  };
  void Write(std::uint32_t address, const void* data, std::size_t size) override {
    writes.push_back({address, size});
    memory.Write(address, data, size);
  }
  // One MiB for records. The address check in the first test repeats both bounds, so they must
  // change together.
  AddressRange RecordRange() const override { return {0x20000000, 0x20100000}; }

  platform::SparseMemory memory;
  // The word struct is needed: inside this class the method Write hides the type of the same name.
  std::vector<struct Write> writes;
};

// Uses exactly two classes and two columns: the check of fixed addresses allows two pointers in
// each of those arrays, so a third would fail it unless its 4 * 2 grows too.
void Fill(TerminalImage& image) {
  image.SetVersionText("5.18.0.141");
  image.AddClass("SPBFUT");
  image.AddClass("SPBOPT");
  for (const char* code : {"RIZ1", "LKZ1", "GZZ1"})
    image.AddSecurity(0, code, 10, 0);
  image.AddColumn("bid", ColumnType::kInteger, 0);
  image.AddColumn("offer", ColumnType::kDouble, 1);
  image.SetIntegerCell(0, 0, 150000);
  image.AddPosition("A1", "RIZ1", 2);
  for (int i = 0; i < 40; ++i)
    image.AddTrade({0, 0, 150000, 1});
  for (int i = 0; i < 40; ++i)
    image.AddOrder({1.0 + i, 0});
  image.SetBook(0, {{1, 0}, {2, 1}});
  image.SetBook(2, {{3, 0}});
}

TEST(TerminalImage, FixedAddressesHoldOnlyCountsAndRoots) {
  for (const int layout : {1, 22, 23, 30}) {
    WriteLog log;
    TerminalImage image(log, layout);
    Fill(image);
    const LayoutRow& row = image.row();
    const auto fixed_dword = [&](std::uint32_t address) {
      for (const LayoutColumn column :
           {kClassCountAt, kSecurityPointersAt, kColumnCountAt, kColumnNamesAt, kValueRowsAt,
            kPositionCountAt, kPositionPointersAt, kTradesAt, kTradePointersAt, kBookFirstNodeAt,
            kOrdersAt, kOrderPointersAt, kVersionTextAt}) {
        // A zero in the row is not taken as an address; otherwise a stray write to address 0 would
        // pass.
        if (row[column] != 0 && address == row[column]) return true;
      }
      // Buckets are 12 bytes and start 4 bytes before the hash address; their first two dwords may
      // be written. At hash - 4 the remainder is 0 and at hash it is 4, both accepted; at hash + 4
      // it is 8, refused. Testing address + 4 >= hash first keeps the unsigned subtraction from
      // wrapping.
      const std::uint32_t hash = row[kSecurityHashAt];
      return (address >= row[kClassPointersAt] && address < row[kClassPointersAt] + 4 * 2) ||
             (address >= row[kColumnDescriptorsAt] &&
              address < row[kColumnDescriptorsAt] + 4 * 2) ||
             (address + 4 >= hash && address < hash + 12 * 20011 && (address + 4 - hash) % 12 <= 4);
    };
    for (const auto& write : log.writes) {
      const bool in_records =
          write.address >= 0x20000000 && write.address + write.size <= 0x20100000;
      // Outside the record range a write must be a single dword at a known place, so a string or a
      // whole record put there fails.
      EXPECT_TRUE(in_records || (write.size == 4 && fixed_dword(write.address)))
          << layout << ": " << std::hex << write.address << " +" << write.size;
    }
  }
}

TEST(TerminalImage, RejectsWhatDoesNotFit) {
  platform::SparseMemory memory;
  SparseImageMemory sparse(memory);
  EXPECT_THROW(TerminalImage(sparse, 0), std::invalid_argument);
  EXPECT_THROW(TerminalImage(sparse, 27), std::invalid_argument);  // a row without addresses
  TerminalImage image(sparse, 30);
  // Thirteen characters are too long for a class name, and for the version text below.
  EXPECT_THROW(image.AddClass("SPBFUTSPBFUTX"), std::invalid_argument);
  EXPECT_THROW(image.SetVersionText("5.24.0.58.123"), std::invalid_argument);
  EXPECT_THROW(image.AddColumn(std::string(26, 'n'), ColumnType::kInteger, 0),
               std::invalid_argument);
  EXPECT_THROW(image.AddColumn("bid", ColumnType::kInteger, 32), std::invalid_argument);
  image.AddSecurity(0, "RIZ1", 10, 0);
  const int bid = image.AddColumn("bid", ColumnType::kInteger, 0);
  // The column was added as an integer one, so a double is refused instead of being stored in the
  // wrong form.
  EXPECT_THROW(image.SetDoubleCell(0, bid, 1.0), std::logic_error);

  // Room for 256 bytes: the orders must run out of it within the hundred tries, and the failure is
  // length_error, not invalid_argument.
  SparseImageMemory small(memory, {0x30000000, 0x30000100});
  TerminalImage cramped(small, 1);
  EXPECT_THROW(for (int i = 0; i < 100; ++i) cramped.AddOrder({1, 0}), std::length_error);
}

TEST(TerminalImage, ClassesStopBeforeTheHashTable) {
  platform::SparseMemory memory;
  SparseImageMemory sparse(memory);
  TerminalImage image(sparse, 23);
  const std::uint32_t first_bucket_entries = image.row()[kSecurityHashAt] - 4;
  // A marker in the first bucket, just past the class array. It goes in after the image is
  // constructed, and no security is added, so a change to it can come only from a class pointer
  // written too far.
  memory.WriteU32(first_bucket_entries, 0x12345678);
  // The class array runs from c1 up to the hash table: 304 pointers.
  for (int i = 0; i < 304; ++i)
    image.AddClass("C" + std::to_string(i));
  // The name is short enough, so what is refused is the 305th pointer; indexes 0 to 303 are taken.
  EXPECT_THROW(image.AddClass("ONE MORE"), std::length_error);
  std::uint32_t untouched = 0;
  memory.Read(first_bucket_entries, &untouched, 4);
  EXPECT_EQ(untouched, 0x12345678u);
  EXPECT_EQ(FindClassIndex(&memory, "C303", 23), 303);
}

TEST(TerminalImage, GrowsAndChangesInPlace) {
  for (const int layout : {22, 30}) {
    platform::SparseMemory memory;
    SparseImageMemory sparse(memory);
    TerminalImage image(sparse, layout);
    image.AddClass("SPBFUT");
    const int bid = image.AddColumn("bid", ColumnType::kInteger, 0);
    // Steps differ from one security to the next (S299 has 300), so a lookup that lands on the
    // wrong record shows up below.
    for (int s = 0; s < 300; ++s)
      image.AddSecurity(0, "S" + std::to_string(s), s + 1, 0);
    // The 300 securities already exist here, so their value rows must take a column added late.
    const int offer = image.AddColumn("offer", ColumnType::kDouble, 4);  // after the classes
    image.SetIntegerCell(299, bid, 5);
    image.SetDoubleCell(299, offer, 6.0);
    EXPECT_EQ(FindSecurityIndex(&memory, 0, "S299", layout), 299);
    EXPECT_EQ(ReadPriceStep(&memory, 299, layout), 300);
    EXPECT_EQ(ReadTableQuote(&memory, 0, 299, bid, layout), 5);
    EXPECT_EQ(ReadTableQuote(&memory, 0, 299, offer, layout), 6);
    image.SetIntegerCell(299, bid, 7);
    EXPECT_EQ(ReadTableQuote(&memory, 0, 299, bid, layout), 7);

    // An order made active, then moved with its table as the table grows.
    for (int i = 0; i < 10; ++i)
      image.AddOrder({100.0 + i, 0});
    // Order 3 carries the number 103. Sixty more orders with flags 2 follow, and the search must
    // still return 103: the changed flags have to survive the growth, and the later orders must
    // not count as active.
    image.SetOrderFlags(3, 1);
    for (int i = 10; i < 70; ++i)
      image.AddOrder({100.0 + i, 2});
    EXPECT_EQ(FindLastActiveOrder(&memory, "", layout), 103);

    // A book that grows, shrinks and grows again.
    image.SetBook(7, {{1, 0}, {2, 0}, {3, 5}});
    // The shorter book must drop the old levels: a leftover level at 2 would raise the bid above
    // 1. With no offer the reader gives 99999999.
    image.SetBook(7, {{1, 0}});
    EXPECT_EQ(ReadBookQuotes(&memory, 7, layout).offer, 99999999);
    EXPECT_EQ(ReadBookQuotes(&memory, 7, layout).bid, 1);
    std::vector<BookLevel> deep;
    // Prices 100 to 111 are bids and 112 to 119 offers, so the best pair is 111 and 112.
    for (int i = 0; i < 20; ++i)
      deep.push_back({100 + i, i >= 12 ? 1u : 0u});
    image.SetBook(7, deep);
    EXPECT_EQ(ReadBookQuotes(&memory, 7, layout).bid, 111);
    EXPECT_EQ(ReadBookQuotes(&memory, 7, layout).offer, 112);
  }
}

}  // namespace
}  // namespace velkor::image
