// Readings through the block cache against readings field by field: every reader gives the same
// values and the same verdict (failed or not) on ordinary and hostile images, with and without
// knowledge of the memory's regions; a reading sees memory no older than its start and reads
// each block once; a block that cannot be read falls back to the field; and the calls a reading
// makes of a 10,000-record terminal stay within a bound.
#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <sstream>
#include <string>

#include "reader/terminal.h"
#include "reader/terminal_discovery.h"
#include "terminal_fixture.h"

namespace velkor {
namespace {

constexpr BlockSizes kFields{.table = 64 * 1024, .most = 64u << 20, .fields_only = true};
constexpr BlockSizes kBlocks{};
constexpr BlockSizes kSmallBlocks{.table = 4096, .most = 16 * 1024, .fields_only = false};
constexpr std::uint32_t kNowhere = 0xDEAD0000;
constexpr std::uint32_t kHuge = 0x7FFFFFFF;

// A terminal with `n` trades, orders and positions, RIZ1 among other securities, quotes in the
// table and the book, and the only active orders near the start, so that the order walk goes far.
void Fill(image::TerminalImage& image, int n) {
  image.SetVersionText("5.24.0.58");
  image.AddClass("EQBR");
  const int futures = image.AddClass("SPBFUT");
  for (int s = 0; s < 20; ++s)
    image.AddSecurity(futures, s == 7 ? "RIZ1" : "S" + std::to_string(s), 10, 0);
  image.AddColumn("last", image::ColumnType::kInteger, 0);
  image.AddColumn("bid", image::ColumnType::kInteger, 4);
  image.AddColumn("offer", image::ColumnType::kDouble, 6);
  image.SetIntegerCell(7, 1, 150000);
  image.SetDoubleCell(7, 2, 150010.5);
  image.SetBook(3, {{10, 0}, {20, 5}});
  image.SetBook(7, {{149990, 0}, {150000, 0}, {150010, 4}, {150020, 9}});
  for (int i = 0; i < n; ++i) {
    image.AddTrade({static_cast<std::uint16_t>(i % 3 == 0 ? 7 : i % 20),
                    static_cast<std::uint16_t>(i % 5 == 0), 150000 + 10 * (i % 7), i % 4 + 1});
    image.AddOrder({1000.0 + i, i < 3 ? 1u : 2u});
    if (i < 200) image.AddPosition(i % 2 ? "ACC1" : "ACC2", i == 150 ? "RIZ1" : "S1", i);
  }
}

Instrument Riz() {
  Instrument riz;
  riz.SecCode = "RIZ1";
  riz.ClassIndex = 1;
  riz.SecIndex = 7;
  riz.PriceStep = 10;
  riz.PositionBase = 3;
  return riz;
}

// Every reader once, as text, with the reading's verdict last.
std::string ReadAll(const Terminal& terminal, BlockSizes sizes) {
  const Reading r(terminal, sizes);
  const Instrument riz = Riz();
  std::ostringstream out;
  const auto table = r.BestQuotes(riz, false);
  const auto book = r.BestQuotes(riz, true);
  const std::int32_t position = r.Position(riz, "ACC1");
  out << r.ClassIndex("SPBFUT") << " " << r.SecurityIndex(1, "RIZ1") << " "
      << r.ColumnIndex("offer") << " " << r.PriceStep(7) << " " << r.PriceDecimals(7) << " ["
      << TrimControls(r.VersionText()) << "] " << table.bid << " " << table.offer << " " << book.bid
      << " " << book.offer << " " << position << " " << r.TradeSum(riz, 3) << " "
      << r.AveragePrice(riz, position) << " " << r.AveragePrice(riz, -7) << " "
      << r.LastActiveOrder(riz) << " failed=" << r.Failed();
  return out.str();
}

void ExpectSameThroughBlocks(TerminalFixture& t, const std::string& name) {
  const auto terminal = t.MakeTerminal(1, 1, 2);
  const std::string fields = ReadAll(*terminal, kFields);
  for (const bool hidden : {false, true}) {
    t.memory.HideRegions(hidden);
    for (const BlockSizes sizes : {kBlocks, kSmallBlocks}) {
      const auto fresh = t.MakeTerminal(1, 1, 2);  // regions found anew
      EXPECT_EQ(ReadAll(*fresh, sizes), fields)
          << name << " at layout " << t.layout << (hidden ? ", regions unknown" : "")
          << ", table blocks of " << sizes.table;
      EXPECT_EQ(ReadAll(*fresh, sizes), fields) << name << ": regions kept";
    }
  }
  t.memory.HideRegions(false);
}

struct Damage {
  const char* name;
  std::function<void(TerminalFixture&)> apply;
};

class SameThroughBlocks : public testing::TestWithParam<int> {};

TEST_P(SameThroughBlocks, OnOrdinaryAndHostileImages) {
  const int layout = GetParam();
  const Damage damages[] = {
      {"an ordinary image", [](TerminalFixture&) {}},
      {"huge counts",
       [](TerminalFixture& t) {
         const LayoutRow& row = t.image.row();
         for (const LayoutColumn count : {kClassCountAt, kColumnCountAt, kPositionCountAt})
           t.memory.WriteU32(row[count], kHuge);
         if (UsesTableObjectWalk(t.layout)) {
           t.memory.WriteU32(t.Dword(row[kTradesAt]) + 52, kHuge);
           t.memory.WriteU32(t.Dword(row[kOrdersAt]) + 52, kHuge);
         } else {
           t.memory.WriteU32(row[kTradesAt], kHuge);
           t.memory.WriteU32(row[kOrdersAt], kHuge);
         }
       }},
      {"pointers into nowhere",
       [](TerminalFixture& t) {
         const LayoutRow& row = t.image.row();
         t.memory.WriteU32(t.image.PositionRecordAddress(3) - 0, 0);
         t.memory.WriteU32(row[kValueRowsAt], kNowhere);
         t.memory.WriteU32(t.image.BookNodeAddress(3), kNowhere);
         t.memory.WriteU32(row[kSecurityPointersAt], 0xFFFFFFF0);
       }},
      {"a cyclic book list",
       [](TerminalFixture& t) {
         t.memory.WriteU32(t.image.BookNodeAddress(7), t.image.BookNodeAddress(3));
       }},
      {"records that vanished under the walk",
       [](TerminalFixture& t) {
         t.memory.Unmap(t.image.TradeRecordAddress(1500), 1);
         t.memory.Unmap(t.image.OrderRecordAddress(1900), 1);
       }},
      {"tables that end at a region's edge, counted one past it",
       [](TerminalFixture& t) {
         // Nothing mapped after the last trade's and the last order's page: the walks run to
         // the edge, and their counts claim one record beyond it.
         for (const auto& [record, count_at] :
              {std::pair{t.image.TradeRecordAddress(1999), t.image.row()[kTradesAt]},
               std::pair{t.image.OrderRecordAddress(1999), t.image.row()[kOrdersAt]}}) {
           const std::uint32_t edge = (record + 400) & ~0xFFFu;
           t.memory.Unmap(edge, 0x100000);
           if (UsesTableObjectWalk(t.layout)) {
             t.memory.WriteU32(t.Dword(count_at) + 52, 2001);
           } else {
             t.memory.WriteU32(count_at, 2001);
           }
         }
       }},
      {"an ended process", [](TerminalFixture& t) { t.memory.End(); }},
  };
  for (const Damage& damage : damages) {
    TerminalFixture t(layout);
    Fill(t.image, 2000);
    damage.apply(t);
    ExpectSameThroughBlocks(t, damage.name);
  }
}

INSTANTIATE_TEST_SUITE_P(BothWalks, SameThroughBlocks, testing::Values(22, 30));

TEST(Reading, SeesMemoryNoOlderThanItsStartAndReadsEachBlockOnce) {
  TerminalFixture t(30);
  Fill(t.image, 100);
  const auto terminal = t.MakeTerminal(1, 1, 2);
  const Reading reading(*terminal);
  const Instrument riz = Riz();
  const std::int32_t before = reading.TradeSum(riz, 0);
  const std::uint64_t calls = reading.Calls();
  EXPECT_EQ(reading.TradeSum(riz, 0), before);
  EXPECT_EQ(reading.Calls(), calls) << "the second walk is served from the blocks";
  t.image.AddTrade({7, 0, 150000, 5});
  EXPECT_EQ(reading.TradeSum(riz, 0), before) << "within one reading, the memory of its start";
  EXPECT_EQ(Reading(*terminal).TradeSum(riz, 0), before + 5) << "a new reading sees the trade";
}

// A process that tells of regions larger than what can be read: each block read across the gap
// fails, and the fields are read one by one, with the same values.
class OverstatedRegions final : public platform::ProcessMemory {
 public:
  explicit OverstatedRegions(const platform::SparseMemory& memory) : memory_(memory) {}
  bool Read(std::uint32_t address, void* out, std::size_t size) const override {
    return memory_.Read(address, out, size);
  }
  std::optional<platform::MemoryRegion> Region(std::uint32_t address) const override {
    return platform::MemoryRegion{address & 0xF0000000u, (address & 0xF0000000u) + 0x10000000ull,
                                  true};
  }

 private:
  const platform::SparseMemory& memory_;
};

TEST(Reading, ABlockThatCannotBeReadFallsBackToTheField) {
  TerminalFixture t(30);
  Fill(t.image, 2000);
  // Holes between the records: every other page of the trade block is gone.
  for (int i = 0; i < 2000; i += 40)
    t.memory.Unmap(t.image.TradeRecordAddress(i) & ~0xFFFu, 1);
  const std::string fields = ReadAll(*t.MakeTerminal(1, 1, 2), kFields);
  const OverstatedRegions overstated(t.memory);
  const Terminal liar(
      0x7000, 1,
      std::shared_ptr<const platform::ProcessMemory>(std::shared_ptr<void>{}, &overstated), 30, 1);
  Terminal& columns = const_cast<Terminal&>(liar);
  columns.SetQuoteColumns(1, 2);
  EXPECT_EQ(ReadAll(liar, kBlocks), fields);
  EXPECT_NE(fields.find("failed=1"), std::string::npos) << "the holes cut the trade walk";
}

// The calls one reading makes of a terminal of 10,000 trades, orders (of which the last few are
// active) and 100 positions, once the terminal's regions are known: a count, not a time.
TEST(Reading, CallsOfEachKindStayWithinTheirBoundAtTenThousandRecords) {
  for (const int layout : {22, 30}) {
    TerminalFixture t(layout);
    auto& image = t.image;
    image.SetVersionText("5.24.0.58");
    const int futures = image.AddClass("SPBFUT");
    image.AddSecurity(futures, "RIZ1", 10, 0);
    image.AddColumn("bid", image::ColumnType::kInteger, 1);
    image.AddColumn("offer", image::ColumnType::kDouble, 2);
    image.SetBook(0, {{149990, 0}, {150000, 0}, {150010, 4}});
    for (int i = 0; i < 100; ++i)
      image.AddPosition("H" + std::to_string(i), "RIZ1", i);
    image.AddPosition("ACC1", "RIZ1", 2);
    for (int i = 0; i < 10000; ++i) {
      image.AddTrade(
          {static_cast<std::uint16_t>(i % 5), static_cast<std::uint16_t>(i % 2), 150000, 1});
      image.AddOrder({1000.0 + i, i >= 9996 ? 1u : 3u});
    }
    const auto terminal = t.MakeTerminal(1, 0, 1);
    // 3.84 MB of trades in 256 KiB blocks, and the first blocks of the other tables.
    const std::uint64_t walk = 40;
    Instrument riz;
    riz.SecCode = "RIZ1";
    riz.PriceStep = 10;
    const struct {
      const char* name;
      std::function<void(const Reading&)> read;
      std::uint64_t bound;
    } kinds[] = {
        {"poller pass",
         [&](const Reading& r) {
           r.BestQuotes(riz, false);
           r.AveragePrice(riz, r.Position(riz, "ACC1"));
         },
         16},
        {"engine cycle, both exits on",
         [&](const Reading& r) {
           for (int step = 0; step < 2; ++step)
             r.AveragePrice(riz, r.TradeSum(riz, 0) + 2);
           r.BestQuotes(riz, true);
         },
         walk},
        {"hotkey press",
         [&](const Reading& r) {
           r.LastActiveOrder(riz);
           r.Position(riz, "ACC1");
         },
         12},
        {"start-up lookups",
         [&](const Reading& r) {
           r.VersionText();
           const int class_index = r.ClassIndex("SPBFUT");
           const int sec_index = r.SecurityIndex(class_index, "RIZ1");
           r.ColumnIndex("bid");
           r.ColumnIndex("offer");
           r.PriceStep(sec_index);
           r.PriceDecimals(sec_index);
           r.Position(riz, "ACC1");
           r.TradeSum(riz, 0);
         },
         walk + 10},
    };
    for (const auto& kind : kinds) {
      kind.read(Reading(*terminal));  // the regions, found once per terminal
      const Reading reading(*terminal);
      kind.read(reading);
      EXPECT_FALSE(reading.Failed()) << kind.name;
      EXPECT_LE(reading.Calls(), kind.bound) << kind.name << " at layout " << layout;
      const Reading fields(*terminal, kFields);
      kind.read(fields);
      EXPECT_GT(fields.Calls(), 10 * kind.bound / 4) << kind.name << ": field by field";
    }
  }
}

}  // namespace
}  // namespace velkor
