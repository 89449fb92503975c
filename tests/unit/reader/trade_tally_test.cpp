// The trades read as they come against the whole table walked every time: every trade reader
// gives the same values and the same verdict (failed or not) while the table grows, is rebuilt
// (its count falls, its newest record holds another trade, it moves), vanishes and comes back,
// and in a terminal found anew; a randomized soak plays them in any order. And a reading of a
// long table with one trade new reads no more than the blocks of its count and its newest
// records.
#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <random>
#include <sstream>
#include <string>

#include "reader/terminal.h"
#include "reader/trade_tally.h"
#include "terminal_fixture.h"

namespace velkor {
namespace {

constexpr int kRiz = 2;
constexpr int kOther = 5;

Instrument Contract(int sec_index) {
  Instrument contract;
  contract.SecCode = sec_index == kRiz ? "RIZ1" : "S" + std::to_string(sec_index);
  contract.SecIndex = sec_index;
  contract.PriceStep = 10;
  return contract;
}

// Every trade reader of two contracts, as text, with the reading's verdict last.
std::string ReadTrades(const Reading& r) {
  std::ostringstream out;
  for (const int sec_index : {kRiz, kOther}) {
    const Instrument contract = Contract(sec_index);
    const TradeTotals totals = r.Trades(contract);
    out << sec_index << ": " << r.TradeSum(contract, 3) << " " << totals.net_lots << " "
        << totals.cash << " " << totals.low << " " << totals.high;
    for (const std::int32_t position : {1, 4, 9, 1000, -1, -6, -1000}) {
      const PositionTrades taken = r.TradesOfPosition(contract, position);
      out << " [" << position << ": " << taken.lots << " " << taken.price_sum << " "
          << r.AveragePrice(contract, position) << "]";
    }
    out << "; ";
  }
  out << "failed=" << r.Failed();
  return out.str();
}

class Tallied {
 public:
  explicit Tallied(int layout) : t(layout) {
    t.image.AddClass("SPBFUT");
    for (int s = 0; s < 8; ++s)
      t.image.AddSecurity(0, s == kRiz ? "RIZ1" : "S" + std::to_string(s), 10, 0);
  }

  // The tally's reading against the full walk's, on the terminal of `generation`: the same
  // verdict, and the same values unless the reading failed (its values then tell nothing, and
  // a walk cut short by a failed read ends where it failed).
  void ExpectSame(const std::string& step, std::uint64_t generation = 1) {
    const auto terminal = t.MakeTerminal(generation);
    const Reading full(*terminal);
    const std::string walked = ReadTrades(full);
    const Reading tallied(*terminal, tally);
    const std::string read = ReadTrades(tallied);
    ASSERT_EQ(tallied.Failed(), full.Failed()) << step << " at layout " << t.layout;
    if (!full.Failed()) {
      EXPECT_EQ(read, walked) << step << " at layout " << t.layout;
    }
  }
  void Add(std::uint16_t security, bool buy, std::int32_t price, std::int32_t quantity) {
    t.image.AddTrade(
        {security, static_cast<std::uint16_t>(buy ? records::kBuy : 2), price, quantity});
  }
  // Where the table keeps its count.
  std::uint32_t CountAt() const {
    const std::uint32_t at = t.image.row()[kTradesAt];
    return UsesTableObjectWalk(t.layout) ? t.Dword(at) + 52 : at;
  }
  void SetCount(std::uint32_t count) { t.memory.WriteU32(CountAt(), count); }
  void Rewrite(int index, std::uint16_t security, std::int32_t quantity) {
    const std::uint32_t record = t.image.TradeRecordAddress(index);
    t.memory.WriteU16(record + t.image.row()[kTradeSecurityOffset], security);
    t.memory.Write(record + t.image.row()[kTradeQuantityOffset], &quantity, 4);
  }

  TerminalFixture t;
  TradeTally tally;
};

class TradeTallyTest : public testing::TestWithParam<int> {};

TEST_P(TradeTallyTest, EqualsTheFullWalkAsTheTableGrowsIsRebuiltAndVanishes) {
  Tallied s(GetParam());
  s.ExpectSame("no trades");
  s.Add(kRiz, true, 150000, 2);
  s.ExpectSame("the first trade");
  for (int i = 0; i < 300; ++i)
    s.Add(static_cast<std::uint16_t>(i % 3 == 0 ? kRiz : i % 8), i % 4 != 1, 149000 + 10 * (i % 37),
          i % 5 - 1);
  s.ExpectSame("grown, the table moved as it grew");
  s.ExpectSame("nothing new");
  s.Add(kOther, false, 1, 7);
  s.ExpectSame("another contract's trade last");
  s.SetCount(120);
  s.ExpectSame("the count fell");
  s.Rewrite(119, kRiz, 3);
  s.ExpectSame("the last record read holds another trade");
  s.Rewrite(119, kOther, 3);
  s.ExpectSame("the last record read now another contract's");
  s.SetCount(302);
  s.Add(kRiz, false, 151000, 4);  // the count goes on from the image's own
  s.ExpectSame("grown again");
  const std::uint32_t count_at = s.CountAt();
  s.t.memory.Unmap(count_at & ~0xFFFu, 4096);
  s.ExpectSame("the count unreadable");
  s.t.memory.Map(count_at & ~0xFFFu, 4096);
  s.ExpectSame("back, its count gone to 0");
  s.SetCount(303);
  s.ExpectSame("back whole");
  s.t.memory.Unmap(s.t.image.TradeRecordAddress(302), 1);
  s.ExpectSame("the newest record vanished");
  s.ExpectSame("a terminal found anew", 2);
  s.t.memory.End();
  s.ExpectSame("the process ended", 2);
}

TEST_P(TradeTallyTest, ARandomSoakNeverTellsTheTallyFromTheFullWalk) {
  std::mt19937 random(20270102u + static_cast<unsigned>(GetParam()));
  const auto pick = [&](int n) { return static_cast<int>(random() % static_cast<unsigned>(n)); };
  Tallied s(GetParam());
  std::uint64_t generation = 1;
  int count = 0;  // what the table's count says
  for (int step = 0; step < 600; ++step) {
    std::string what;
    switch (pick(10)) {
      case 0:
        what = "count fell";
        count = pick(count + 1);
        s.SetCount(static_cast<std::uint32_t>(count));
        break;
      case 1:
        if (count == 0) break;
        what = "the newest record rewritten";
        s.Rewrite(count - 1, static_cast<std::uint16_t>(pick(2) == 0 ? kRiz : pick(8)),
                  pick(9) - 2);
        break;
      case 2:
        what = "a terminal found anew";
        ++generation;
        break;
      default: {
        what = "trades added";
        // The image appends after its own last record: the count first catches up with it.
        s.SetCount(static_cast<std::uint32_t>(s.t.image.TradeCount()));
        for (int k = pick(6); k >= 0; --k)
          s.Add(static_cast<std::uint16_t>(pick(3) == 0 ? kRiz : pick(8)), pick(2) == 0,
                148000 + 10 * pick(300), pick(12) - 2);
        count = s.t.image.TradeCount();
        break;
      }
    }
    s.ExpectSame("step " + std::to_string(step) + ": " + what, generation);
    if (testing::Test::HasFailure()) return;
  }
}

TEST_P(TradeTallyTest, AReadingWithOneTradeNewReadsAFewBlocksWhateverTheTableHolds) {
  Tallied s(GetParam());
  s.t.image.ReserveRecords(10001, 0);
  for (int i = 0; i < 10000; ++i)
    s.Add(static_cast<std::uint16_t>(i % 8), i % 2 == 0, 150000, 1);
  const auto terminal = s.t.MakeTerminal();
  const Instrument riz = Contract(kRiz);
  const auto read = [&] {
    const Reading r(*terminal, s.tally);
    r.Trades(riz);
    r.AveragePrice(riz, 5);
  };
  const std::uint64_t first = s.t.ReadsOf(read);
  s.Add(kRiz, true, 150010, 1);
  const std::uint64_t then = s.t.ReadsOf(read);
  EXPECT_LE(then, 6u) << "the first reading made " << first;
}

INSTANTIATE_TEST_SUITE_P(BothWalks, TradeTallyTest, testing::Values(22, 30));

}  // namespace
}  // namespace velkor
