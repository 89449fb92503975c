/*
 * Checks sums, totals, averages, active orders and positions read from tables written into a
 * simulated terminal's memory. Each parameterized test starts with its own terminal at one layout,
 * appends records through the image writer, then reads the same memory back and compares results,
 * and sometimes the number of memory reads, with expected figures. The two closing tests call no
 * reader: they follow raw addresses to the records, one for each of the two ways a layout reaches
 * them.
 */
#include "reader/trade_readers.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <limits>

#include "reader/record_list.h"
#include "terminal_fixture.h"

namespace velkor {
namespace {

using image::Order;
using image::Trade;

constexpr std::uint16_t kSell = 1;

class TradesAtLayout : public testing::TestWithParam<int> {
 protected:
  TradesAtLayout() : terminal(GetParam()) {}
  int layout() const { return GetParam(); }
  const platform::ProcessMemory* p() const { return terminal.process(); }

  TerminalFixture terminal;
};

TEST_P(TradesAtLayout, SumTradesAddsBuysAndSubtractsSellsOnTopOfTheBase) {
  EXPECT_EQ(SumTrades(p(), 0, layout(), 7), 7);
  terminal.image.AddTrade({0, records::kBuy, 1500, 2});
  terminal.image.AddTrade({0, kSell, 1510, 5});
  EXPECT_EQ(SumTrades(p(), 0, layout(), 7), 4);
  terminal.image.AddTrade({0, 2, 1510, 1});  // any direction but 0 sells
  // The base is 0 here, so the result is the bare net: 2 - 5 - 1 = -4.
  EXPECT_EQ(SumTrades(p(), 0, layout(), 0), -4);
  // One below the minimum wraps to the maximum, so four below it is the maximum less 3.
  EXPECT_EQ(SumTrades(p(), 0, layout(), std::numeric_limits<std::int32_t>::min()),
            std::numeric_limits<std::int32_t>::max() - 3);  // wraps like signed 32-bit
}

TEST_P(TradesAtLayout, SumTradesTakesOnlyItsOwnContractsTrades) {
  terminal.image.AddTrade({0, records::kBuy, 1500, 2});
  terminal.image.AddTrade({3, records::kBuy, 11700, 5});  // another contract's fill
  terminal.image.AddTrade({3, kSell, 11710, 1});
  EXPECT_EQ(SumTrades(p(), 0, layout(), 0), 2);
  EXPECT_EQ(SumTrades(p(), 3, layout(), 0), 4);
  // Contract 7 has no trades, so its base comes back unchanged.
  EXPECT_EQ(SumTrades(p(), 7, layout(), 1), 1);
  // A security lookup gives -1 when it finds nothing. That index must be turned away before even
  // the table's count is read, hence zero reads.
  EXPECT_EQ(terminal.ReadsOf([&] { SumTrades(p(), -1, layout(), 0); }), 0u);  // not found
}

TEST_P(TradesAtLayout, SumTradesCountsEveryRecordAcrossBlockGrowth) {
  std::int32_t expected = 0;
  for (int i = 0; i < 100; ++i) {
    // Lots cycle through 1 to 7 while each third trade, starting with the first, is a sell. The
    // two cycles share no factor, so a skipped or doubled record shifts the sum.
    const std::int32_t lots = i % 7 + 1;
    const bool buy = i % 3 != 0;
    terminal.image.AddTrade({0, buy ? records::kBuy : kSell, 1000 + i, lots});
    expected += buy ? lots : -lots;
  }
  // Three reads a trade of the contract (its security, direction, quantity), plus the count and
  // the table's pointers.
  std::uint64_t reads =
      terminal.ReadsOf([&] { EXPECT_EQ(SumTrades(p(), 0, layout(), 0), expected); });
  // The count is exact, so one more read per record fails here. The table object costs six reads
  // up front (table, count, four pointers to the block), then three a trade. The pointer array
  // costs two (count, array), then four a trade, as each record's own pointer is read too.
  EXPECT_EQ(reads, UsesTableObjectWalk(layout()) ? 6u + 300u : 2u + 400u);
}

TEST_P(TradesAtLayout, TradeTotalsOfEachContractCountItsLotsAndMoneyBothWays) {
  terminal.image.AddTrade({0, records::kBuy, 1500, 2});   // pays 3000
  terminal.image.AddTrade({3, kSell, 11710, 4});          // another contract's
  terminal.image.AddTrade({0, kSell, 1530, 3});           // brings 4590
  terminal.image.AddTrade({3, records::kBuy, 11700, 4});  // flat again, 40 the better
  terminal.image.AddTrade({0, records::kBuy, 1490, 1});   // pays 1490
  const TradeTotals riz = ReadTradeTotals(p(), 0, layout());
  EXPECT_EQ(riz.net_lots, 0);
  // Cash is money in less money out, here 100; with the lots flat again, that is the contract's
  // result in price points.
  EXPECT_EQ(riz.cash, 4590 - 3000 - 1490);
  // The net lots went 2, -1, 0 along the way.
  EXPECT_EQ(riz.low, -1);
  EXPECT_EQ(riz.high, 2);
  const TradeTotals edz = ReadTradeTotals(p(), 3, layout());
  EXPECT_EQ(edz.net_lots, 0);
  EXPECT_EQ(edz.cash, 40);
  EXPECT_EQ(ReadTradeTotals(p(), 5, layout()).cash, 0);
  EXPECT_EQ(terminal.ReadsOf([&] { ReadTradeTotals(p(), -1, layout()); }), 0u);
}

// The walk goes back from the newest trade, taking only buys of this security until the position
// is covered. For 3 lots it takes both lots at 1500 and just one of the five at 1490; the sell
// between them uses up nothing.
TEST_P(TradesAtLayout, AveragePriceOfALongPositionFromTheLastBuys) {
  terminal.image.AddTrade({0, records::kBuy, 1490, 5});
  terminal.image.AddTrade({1, records::kBuy, 1700, 9});  // another security
  terminal.image.AddTrade({0, kSell, 1600, 9});          // the other direction
  terminal.image.AddTrade({0, records::kBuy, 1500, 2});
  // 2 x 1500 + 1 x 1490 = 4490; / 3 = 1496.67 -> 1497 -> 1490 on a step of 10.
  EXPECT_EQ(ReadAveragePrice(p(), 0, 3, layout(), 10), 1490);
  EXPECT_EQ(ReadAveragePrice(p(), 0, 3, layout(), 1), 1497);
  // A step of 0 leaves the rounded price as it is, and a negative step acts by its size. Steps cut
  // down rather than to the nearest: 1497 becomes 1490, not 1500.
  EXPECT_EQ(ReadAveragePrice(p(), 0, 3, layout(), 0), 1497);
  EXPECT_EQ(ReadAveragePrice(p(), 0, 3, layout(), -10), 1490);
  // Trades cover 7 of 9 lots: the divisor is the whole position.
  EXPECT_EQ(ReadAveragePrice(p(), 0, 9, layout(), 1), 1161);  // 10450 / 9
  EXPECT_EQ(ReadAveragePrice(p(), 1, 1, layout(), 1), 1700);
}

TEST_P(TradesAtLayout, AveragePriceOfAShortPositionFromTheLastSells) {
  terminal.image.AddTrade({0, kSell, 1520, 4});
  terminal.image.AddTrade({0, records::kBuy, 1400, 1});
  terminal.image.AddTrade({0, kSell, 1510, 1});
  // 1510 + 1520 = 3030; / 2 = 1515 -> 1510 on a step of 10.
  EXPECT_EQ(ReadAveragePrice(p(), 0, -2, layout(), 10), 1510);
  EXPECT_EQ(ReadAveragePrice(p(), 0, -2, layout(), 1), 1515);
  // A flat position reads no trade.
  EXPECT_EQ(terminal.ReadsOf([&] { EXPECT_EQ(ReadAveragePrice(p(), 0, 0, layout(), 1), 0); }), 0u);
}

TEST_P(TradesAtLayout, AveragePriceOverOneBuyDividesByTheWholePosition) {
  terminal.image.AddTrade({0, records::kBuy, 1500, 1});
  EXPECT_EQ(ReadAveragePrice(p(), 0, 4, layout(), 1), 375);
  // Halves round to even: 1500 / 8 = 187.5 -> 188, 1500 / 24 = 62.5 -> 62.
  EXPECT_EQ(ReadAveragePrice(p(), 0, 8, layout(), 1), 188);
  EXPECT_EQ(ReadAveragePrice(p(), 0, 24, layout(), 1), 62);
  // With no sell to cover a short position the sum stays 0, and so does the average.
  EXPECT_EQ(ReadAveragePrice(p(), 0, -4, layout(), 1), 0);  // no sells
}

TEST_P(TradesAtLayout, LastActiveOrderIsFoundFromTheEnd) {
  EXPECT_EQ(FindLastActiveOrder(p(), "RIZ1", layout()), 0);
  terminal.image.AddOrder({101, 2});  // filled
  const int active = terminal.image.AddOrder({102, records::kOrderActiveFlag});
  terminal.image.AddOrder({103, 4});  // cancelled
  EXPECT_EQ(FindLastActiveOrder(p(), "RIZ1", layout()), 102);
  terminal.image.SetOrderFlags(active, 2);
  EXPECT_EQ(FindLastActiveOrder(p(), "RIZ1", layout()), 0);
  // Flags of 3 hold the active bit beside another one, so the reader must test the bit and not
  // compare the whole value. The newer order 105 lacks it and is passed over.
  terminal.image.AddOrder({104, 3});
  terminal.image.AddOrder({105, 0});
  EXPECT_EQ(FindLastActiveOrder(p(), "RIZ1", layout()), 104);
}

TEST_P(TradesAtLayout, PositionTableLastMatchingRecordWins) {
  auto& image = terminal.image;
  image.AddPosition("A1", "RIZ1", 3);
  image.AddPosition("A2", "RIZ1", 5);
  const int later = image.AddPosition("A1", "RIZ1", -2);
  image.AddPosition("A1", "LKZ1", 9);
  image.AddPosition("ACCOUNT0011", "RIZ1", 11);   // 11 bytes: compared whole
  image.AddPosition("ACCOUNT00012", "RIZ1", 12);  // 12 bytes: only 11 are read
  EXPECT_EQ(ReadPositionTable(p(), "RIZ1", "A1", layout()), -2);
  EXPECT_EQ(ReadPositionTable(p(), "LKZ1", "A1", layout()), 9);
  EXPECT_EQ(ReadPositionTable(p(), "GZZ1", "A1", layout()), 0);
  EXPECT_EQ(ReadPositionTable(p(), "RIZ1", "ACCOUNT0011", layout()), 11);
  // The name asked for is not cut, so 12 bytes can't equal the 11 read from the record.
  EXPECT_EQ(ReadPositionTable(p(), "RIZ1", "ACCOUNT00012", layout()), 0);
  // The 12-byte record reads as its first 11 bytes.
  EXPECT_EQ(ReadPositionTable(p(), "RIZ1", "ACCOUNT0001", layout()), 12);
  // A shorter name that merely begins a stored one doesn't match.
  EXPECT_EQ(ReadPositionTable(p(), "RIZ1", "ACCOUNT000", layout()), 0);
  image.SetPosition(later, 6);
  EXPECT_EQ(ReadPositionTable(p(), "RIZ1", "A1", layout()), 6);
}

// Layout 1 uses the pointer array and 30 the table object, so each test above covers both walks.
INSTANTIATE_TEST_SUITE_P(KnownRows, TradesAtLayout, testing::Values(1, 22, 23, 30));

// The newer walk found by hand: table T at [c11] / [c14], count at T + 52, the block at
// [[[[T + 40] + 60]] + 12], records 400 bytes in, 384 bytes apart for trades, 264 for orders.
TEST(TableObjectWalk, RecordsLieBackToBackInTheBlock) {
  TerminalFixture terminal(30);
  for (int i = 0; i < 20; ++i) {
    terminal.image.AddTrade({0, records::kBuy, 100 + i, 1});
    terminal.image.AddOrder({1000.0 + i, 0});
  }
  const LayoutRow& row = terminal.image.row();
  for (const auto& [table_at, stride] : {std::pair{row[kTradesAt], 384u}, {row[kOrdersAt], 264u}}) {
    const std::uint32_t table = terminal.Dword(table_at);
    EXPECT_EQ(terminal.Dword(table + 52), 20u);
    const std::uint32_t block =
        terminal.Dword(terminal.Dword(terminal.Dword(terminal.Dword(table + 40) + 60)) + 12);
    // The first record checks the 400-byte start, the second one stride, the last that nothing
    // drifts: trade 19 lies at 400 + 384 x 19 = 7696.
    for (const int i : {0, 1, 19}) {
      const std::uint32_t record = block + 400 + stride * i;
      // The stride also tells the tables apart: trades are checked by the price dword at +92,
      // orders by their number, an 8-byte double at +8.
      if (stride == 384) {
        EXPECT_EQ(terminal.Dword(record + 92), 100u + i);
      } else {
        double number = 0;
        terminal.memory.Read(record + 8, &number, 8);
        EXPECT_EQ(number, 1000.0 + i);
      }
    }
  }
}

// The older walk found by hand: count at c11 / c14, the pointer array at [c12] / [c15].
TEST(PointerArrayWalk, RecordsAreReachedThroughTheArray) {
  TerminalFixture terminal(1);
  for (int i = 0; i < 20; ++i)
    terminal.image.AddTrade({0, records::kBuy, 100 + i, 1});
  const LayoutRow& row = terminal.image.row();
  // In this layout the cell holds the count itself, not the address of a table object.
  EXPECT_EQ(terminal.Dword(row[kTradesAt]), 20u);
  const std::uint32_t array = terminal.Dword(row[kTradePointersAt]);
  for (const int i : {0, 1, 19})
    EXPECT_EQ(terminal.Dword(terminal.Dword(array + 4 * i) + 92), 100u + i);
}

}  // namespace
}  // namespace velkor
