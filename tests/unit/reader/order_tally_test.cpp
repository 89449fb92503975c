// The order table read as it comes against the whole table walked every time: the same facts
// and the same verdict (failed or not) for every kind of lookup while the table grows, its
// orders end in place, it is rebuilt (its count falls, its newest or an active record holds
// another order, it moves), vanishes and comes back, and in a terminal found anew; a randomized
// soak plays them in any order. And a lookup in a long table with one order new reads no more
// than the blocks of its count, its newest records and its active ones.
#include <gtest/gtest.h>

#include <cstdint>
#include <random>
#include <sstream>
#include <string>
#include <vector>

#include "reader/order_lookup.h"
#include "reader/order_tally.h"
#include "reader/terminal.h"
#include "terminal_fixture.h"

namespace velkor {
namespace {

constexpr double kFirstNumber = 1000;

struct Ask {
  std::vector<double> numbers;
  bool other_active = false;
  std::vector<double> known;
};

std::string Text(const std::optional<OrderTableFacts>& facts, bool failed) {
  if (!facts || failed) return "failed";
  std::ostringstream out;
  for (const auto& [number, active] : facts->found)
    out << number << (active ? "+ " : "- ");
  out << "other=" << facts->other_active;
  return out.str();
}

class Tallied {
 public:
  explicit Tallied(int layout) : t(layout) {}

  double Add(bool active) {
    const double number = kFirstNumber + t.image.OrderCount();
    t.image.AddOrder({number, active ? 1u : 0u});
    return number;
  }
  std::uint32_t CountAt() const {
    const std::uint32_t at = t.image.row()[kOrdersAt];
    return UsesTableObjectWalk(t.layout) ? t.Dword(at) + 52 : at;
  }
  void SetCount(std::uint32_t count) { t.memory.WriteU32(CountAt(), count); }
  void Renumber(int index, double number) {
    t.memory.WriteDouble(t.image.OrderRecordAddress(index) + records::kOrderNumberOffset, number);
  }

  // The lookups a cycle may make: the newest, a middle and the first order, one that is not
  // there, with and without looking for another active one.
  std::vector<Ask> Asks() const {
    const int count = t.image.OrderCount();
    const double newest = kFirstNumber + count - 1;
    const double middle = kFirstNumber + count / 2;
    return {{{newest}, false, {}},
            {{kFirstNumber, middle, 7, middle}, false, {}},
            {{}, true, {}},
            {{newest}, true, {kFirstNumber + 1, kFirstNumber + 3}},
            {{7}, true, {}}};
  }

  // Each lookup through the tally against the full walk, on the terminal of `generation`.
  void ExpectSame(const std::string& step, std::uint64_t generation = 1) {
    const auto terminal = t.MakeTerminal(generation);
    const LayoutRef layout(*terminal->Layout());
    for (const Ask& ask : Asks()) {
      const Reading full(*terminal);
      const auto walked =
          LookUpOrders(&full.Memory(), layout, ask.numbers, ask.other_active, ask.known);
      const Reading tallied(*terminal);
      const auto read = tally.LookUp(&tallied.Memory(), layout, generation, ask.numbers,
                                     ask.other_active, ask.known);
      ASSERT_EQ(Text(read, tallied.Failed()), Text(walked, full.Failed()))
          << step << " at layout " << t.layout;
    }
  }

  TerminalFixture t;
  OrderTally tally;
};

class OrderTallyTest : public testing::TestWithParam<int> {};

TEST_P(OrderTallyTest, EqualsTheFullWalkAsTheTableGrowsChangesIsRebuiltAndVanishes) {
  Tallied s(GetParam());
  s.ExpectSame("no orders");
  s.Add(true);
  s.ExpectSame("the first order");
  for (int i = 0; i < 300; ++i)
    s.Add(i % 7 == 0);
  s.ExpectSame("grown, the table moved as it grew");
  s.ExpectSame("nothing new");
  s.t.image.SetOrderFlags(0, 0);
  s.t.image.SetOrderFlags(8, 0);
  s.ExpectSame("two orders ended in place");
  s.SetCount(120);
  s.ExpectSame("the count fell");
  s.Renumber(119, 5);
  s.ExpectSame("the last record read holds another order");
  s.Renumber(113, kFirstNumber + 3);
  s.ExpectSame("an active record holds another order");
  s.SetCount(static_cast<std::uint32_t>(s.t.image.OrderCount()));
  s.Add(true);
  s.ExpectSame("grown again");
  const std::uint32_t count_at = s.CountAt();
  s.t.memory.Unmap(count_at & ~0xFFFu, 4096);
  s.ExpectSame("the count unreadable");
  s.t.memory.Map(count_at & ~0xFFFu, 4096);
  s.ExpectSame("back, its count gone to 0");
  s.SetCount(static_cast<std::uint32_t>(s.t.image.OrderCount()));
  s.ExpectSame("back whole");
  s.t.memory.Unmap(s.t.image.OrderRecordAddress(s.t.image.OrderCount() - 1), 1);
  s.ExpectSame("the newest record vanished");
  s.t.memory.Map(s.t.image.OrderRecordAddress(s.t.image.OrderCount() - 1), 1);
  s.ExpectSame("a terminal found anew", 2);
  s.t.memory.End();
  s.ExpectSame("the process ended", 2);
}

TEST_P(OrderTallyTest, ARandomSoakNeverTellsTheTallyFromTheFullWalk) {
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
        what = "the newest record renumbered";
        s.Renumber(count - 1, kFirstNumber + pick(count + 3));
        break;
      case 2:
        what = "a terminal found anew";
        ++generation;
        break;
      case 3:
      case 4:
        // An order ends; none ever becomes active again.
        if (count == 0) break;
        what = "an order ended";
        s.t.image.SetOrderFlags(pick(count), 0);
        break;
      default:
        what = "orders added";
        // The image appends after its own last record: the count first catches up with it.
        s.SetCount(static_cast<std::uint32_t>(s.t.image.OrderCount()));
        for (int k = pick(6); k >= 0; --k)
          s.Add(pick(3) == 0);
        count = s.t.image.OrderCount();
        break;
    }
    s.ExpectSame("step " + std::to_string(step) + ": " + what, generation);
    if (testing::Test::HasFailure()) return;
  }
}

TEST_P(OrderTallyTest, ALookupWithOneOrderNewReadsAFewBlocksWhateverTheTableHolds) {
  Tallied s(GetParam());
  s.t.image.ReserveRecords(0, 10010);
  for (int i = 0; i < 10000; ++i)
    s.Add(i >= 9996);
  const auto terminal = s.t.MakeTerminal();
  const LayoutRef layout(*terminal->Layout());
  const auto look_up = [&] {
    const Reading r(*terminal);
    // A number that is not there: the full walk reads the whole table for it.
    ASSERT_TRUE(s.tally.LookUp(&r.Memory(), layout, 1, {7}, true, {}));
  };
  const std::uint64_t first = s.t.ReadsOf(look_up);
  s.Add(true);
  const std::uint64_t then = s.t.ReadsOf(look_up);
  EXPECT_LE(then, 8u) << "the first lookup made " << first;
}

INSTANTIATE_TEST_SUITE_P(BothWalks, OrderTallyTest, testing::Values(22, 30));

}  // namespace
}  // namespace velkor
