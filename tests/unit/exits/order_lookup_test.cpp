// The orders looked up by number in the terminal's order table, for the ledger's reconciliation.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "platform/headless/sparse_memory.h"
#include "practice/image/terminal_image.h"
#include "reader/order_lookup.h"
#include "reader/read_failures.h"
#include "support/sparse_image_memory.h"

namespace velkor {
namespace {

struct Lookup {
  const char* name;
  std::vector<double> numbers;
  bool find_other_active;
  std::vector<OrderFact> facts;  // one per number
  bool other_active;
  int records_read;  // from the last one back
};

class OrderLookup : public ::testing::TestWithParam<Lookup> {
 protected:
  // Orders 101 (active), 102, 103 (active), 104 and 105, oldest first.
  OrderLookup() {
    for (const auto& [number, flags] : std::vector<std::pair<double, std::uint32_t>>{
             {101, 1}, {102, 0}, {103, 1}, {104, 0}, {105, 0}})
      image.AddOrder({number, flags});
  }
  platform::SparseMemory memory;
  image::SparseImageMemory image_memory{memory};
  image::TerminalImage image{image_memory, 30};
};

TEST_P(OrderLookup, ReadsNoFurtherThanItHasTo) {
  const Lookup& c = GetParam();
  memory.ResetReads();
  const auto facts = LookUpOrders(&memory, 30, c.numbers, c.find_other_active);
  ASSERT_TRUE(facts);
  for (std::size_t i = 0; i < c.numbers.size(); ++i)
    EXPECT_EQ(facts->Of(c.numbers[i]), c.facts[i]) << c.numbers[i];
  EXPECT_EQ(facts->other_active, c.other_active);
  // The table's walk costs a few reads; then a number and a flags word a record (a record not
  // asked for needs no flags unless other active orders are looked for).
  memory.ResetReads();
  LookUpOrders(&memory, 30, {}, false);
  const std::uint64_t walk = memory.Reads();
  memory.ResetReads();
  LookUpOrders(&memory, 30, c.numbers, c.find_other_active);
  EXPECT_LE(memory.Reads(), walk + 2u * static_cast<std::uint64_t>(c.records_read));
}

using enum OrderFact;

INSTANTIATE_TEST_SUITE_P(
    Table, OrderLookup,
    ::testing::Values(Lookup{"TheLastOrder", {105}, false, {kInactive}, false, 1},
                      Lookup{
                          "ActiveAndInactive", {103, 104}, false, {kActive, kInactive}, false, 3},
                      Lookup{"NotThere", {999}, false, {kAbsent}, false, 5},
                      Lookup{"AnotherActiveOrder", {104}, true, {kInactive}, true, 3},
                      Lookup{"NoOtherActiveOrder", {101, 103}, true, {kActive, kActive}, false, 5}),
    [](const auto& info) { return info.param.name; });

TEST(OrderLookupFailure, AnUnreadableTableShowsAsAFailedRead) {
  platform::SparseMemory memory;
  const FailedReadCounter counted(memory);
  LookUpOrders(&counted, 30, {101}, false);
  EXPECT_GT(counted.Failures(), 0);
  EXPECT_FALSE(LookUpOrders(nullptr, 30, {101}, false));
  EXPECT_FALSE(LookUpOrders(&memory, 0, {101}, false));
}

}  // namespace
}  // namespace velkor
