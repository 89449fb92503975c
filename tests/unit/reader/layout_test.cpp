#include <gtest/gtest.h>

#include <set>
#include <tuple>

#include "reader/known_builds.h"
#include "reader/layout_table.h"
#include "reader/terminal_records.h"

namespace velkor {
namespace {

TEST(LayoutTable, OnlyRowsWithAddressesAreKnown) {
  // The loop runs past both ends of the table, so a number outside it must give null and not index
  // the array.
  for (int layout = -1; layout <= kLayoutRows + 1; ++layout) {
    const bool known = layout == 1 || layout == 22 || layout == 23 || layout == 30;
    EXPECT_EQ(KnownLayoutRow(layout) != nullptr, known) << layout;
  }
  // Layout numbers start at 1 and the array at 0, so layout 1 is element 0.
  EXPECT_EQ(KnownLayoutRow(1), &LayoutTable[0]);
  EXPECT_EQ((*KnownLayoutRow(30))[kVersionTextAt], 0x7A1A30u);
}

TEST(LayoutTable, KnownRowsAreConsistent) {
  for (const int layout : {1, 22, 23, 30}) {
    const LayoutRow& row = *KnownLayoutRow(layout);
    // The 20011 buckets of 12 bytes end exactly where the security pointer lies.
    EXPECT_EQ(row[kSecurityHashAt] + 12 * 20011, row[kSecurityPointersAt]) << layout;
    // The newer walk has no pointer arrays for trades and orders.
    EXPECT_EQ(row[kTradePointersAt] == 0, UsesTableObjectWalk(layout)) << layout;
    EXPECT_EQ(row[kOrderPointersAt] == 0, UsesTableObjectWalk(layout)) << layout;
    // Every fixed table lies where the practice terminal keeps its fixed region.
    for (const LayoutColumn column :
         {kClassCountAt, kClassPointersAt, kSecurityHashAt, kSecurityPointersAt, kColumnCountAt,
          kColumnNamesAt, kColumnDescriptorsAt, kValueRowsAt, kPositionCountAt, kPositionPointersAt,
          kTradesAt, kBookFirstNodeAt, kOrdersAt, kVersionTextAt}) {
      EXPECT_GE(row[column], 0x6C0000u) << layout << " " << column;
      EXPECT_LT(row[column], 0x8F0000u) << layout << " " << column;
    }
  }
}

TEST(SecurityHash, SumsShiftedBytesIntoBuckets) {
  // The shift grows by 3 per byte: (82 << 3) + (73 << 6) + (90 << 9) + (49 << 12) = 656 + 4672 +
  // 46080 + 200704 = 252112. The remainder by 20011 is bucket 11980.
  EXPECT_EQ(records::SecurityCodeHash("RIZ1"), 252112u);
  EXPECT_EQ(records::SecurityBucket("RIZ1"), 11980u);
  EXPECT_EQ(records::SecurityCodeHash(""), 0u);
  // Bytes count unsigned, and the shift of byte 11 wraps to 1.
  EXPECT_EQ(records::SecurityCodeHash("\xFF"), 0xFFu << 3);
  EXPECT_EQ(records::SecurityCodeHash(std::string(10, '\0') + "\x01"), 2u);
}

struct BuildCase {
  platform::FileVersion version;
  int layout;
};

class LayoutForBuild : public testing::TestWithParam<BuildCase> {};

TEST_P(LayoutForBuild, MatchesMajorMinorAndBuildOnly) {
  EXPECT_EQ(LayoutIndexForBuild(GetParam().version), GetParam().layout);
}

INSTANTIATE_TEST_SUITE_P(
    KnownBuilds, LayoutForBuild,
    testing::Values(BuildCase{{5, 12, 0, 160}, 1}, BuildCase{{5, 11, 9, 259}, 2},
                    BuildCase{{5, 18, 7, 248}, 27}, BuildCase{{5, 16, 0, 128}, 16},
                    BuildCase{{5, 17, 0, 167}, 22}, BuildCase{{5, 18, 0, 141}, 23},
                    BuildCase{{5, 21, 3, 27}, 29}, BuildCase{{5, 24, 0, 58}, 30},
                    BuildCase{{5, 18, 0, 249}, 0}, BuildCase{{6, 12, 0, 160}, 0},
                    BuildCase{{5, 13, 0, 76}, 0}, BuildCase{{0, 0, 0, 0}, 0}));

// With 28 different layouts between 1 and 30, and 14 and 15 absent, no other number in that range
// can be missing.
TEST(KnownBuilds, AreDistinctAndSkipLayouts14And15) {
  std::set<std::tuple<int, int, int>> builds;
  std::set<int> layouts;
  for (const KnownBuild& known : KnownBuilds) {
    builds.insert({known.major, known.minor, known.build});
    layouts.insert(known.layout);
  }
  EXPECT_EQ(builds.size(), 28u);
  EXPECT_EQ(layouts.size(), 28u);
  EXPECT_EQ(layouts.count(14) + layouts.count(15), 0u);
  EXPECT_EQ(*layouts.begin(), 1);
  EXPECT_EQ(*layouts.rbegin(), 30);
}

}  // namespace
}  // namespace velkor
