#include <gtest/gtest.h>

#include <array>
#include <cstdio>
#include <string>

#include "finder_scene.h"
#include "layouts/finder/layout_finder.h"
#include "practice/image/decoys.h"
#include "practice/image/layout_placement.h"
#include "practice/market/seeded_random.h"
#include "reader/terminal_records.h"

namespace velkor {
namespace {

const image::AddressRange kData{kSceneDataBegin, kSceneDataEnd};

bool Located(ColumnFinding finding) {
  return finding == ColumnFinding::kFound || finding == ColumnFinding::kPredicted;
}

// The proposal is the hidden layout in every column whose table holds records, and 0, not
// found, in the rest: never another address.
void ExpectRecovered(const Scene& scene, const LayoutProposal& proposal) {
  const MemoryLayout expected = scene.Expected();
  std::string notes;
  for (const std::string& note : proposal.notes)
    notes += "; " + note;
  EXPECT_TRUE(proposal.Proposable()) << proposal.problem;
  for (std::size_t c = 0; c < kLayoutColumns; ++c) {
    EXPECT_EQ(proposal.layout.row[c], expected.row[c]) << "column " << c << notes;
    EXPECT_EQ(Located(proposal.findings[c]), expected.row[c] != 0) << "column " << c;
  }
  EXPECT_EQ(proposal.layout.walk, expected.walk);
}

// How often each column was located, over the columns whose data existed.
struct HitRate {
  std::array<int, kLayoutColumns> hits{};
  std::array<int, kLayoutColumns> chances{};
  std::array<int, kLayoutColumns> predicted{};

  void Count(const Scene& scene, const LayoutProposal& proposal) {
    const MemoryLayout expected = scene.Expected();
    for (std::size_t c = 0; c < kLayoutColumns; ++c) {
      // A column whose table was left out gives no chance and no hit, so missing data does not
      // lower the rate.
      if (expected.row[c] == 0) continue;
      ++chances[c];
      if (proposal.layout.row[c] == expected.row[c] && Located(proposal.findings[c])) ++hits[c];
      // Counted even when the predicted address is wrong, so this figure is not a part of the
      // hits.
      if (proposal.findings[c] == ColumnFinding::kPredicted) ++predicted[c];
    }
  }
  void Print(const char* title) const {
    std::printf("%s: column hits/chances (predicted)\n", title);
    for (std::size_t c = 0; c < kLayoutColumns; ++c)
      if (chances[c] > 0) std::printf("  %2zu: %d/%d (%d)\n", c, hits[c], chances[c], predicted[c]);
  }
};

// Seed s: either walk, the printed rows' relations kept or broken, and now and then a table
// without records (no positions, trades, orders or books).
SceneOptions SeedScene(std::uint64_t seed) {
  SceneOptions options;
  options.seed = seed;
  // The divisors 2, 3, 5, 7, 11 and 13 share no factor, so the choices combine freely. Seed 35 is
  // odd and not a multiple of 3: table object walk, relations kept, no positions and no trades,
  // but orders and books.
  const TableWalk walk = seed % 2 ? TableWalk::kTableObject : TableWalk::kPointerArrays;
  const auto relations = seed % 3 == 0 ? image::Relations::kBroken : image::Relations::kKept;
  options.layout = image::DrawLayout(seed, walk, relations, kData);
  options.positions = seed % 7 != 0;
  options.trades = seed % 5 != 0;
  // Seed 55 lacks both trades and orders, the one seed up to 60 for which Expected() leaves the
  // walk at its default.
  options.orders = seed % 11 != 0;
  options.books = seed % 13 != 0;
  return options;
}

TEST(Finder, RecoversEveryHiddenLayoutOfTheSeedTable) {
  HitRate rate;
  // Seeds start at 1 because 0 is a multiple of every divisor in SeedScene and would drop all four
  // optional tables at once.
  for (std::uint64_t seed = 1; seed <= 60; ++seed) {
    SCOPED_TRACE("seed " + std::to_string(seed));
    const Scene scene(SeedScene(seed));
    const LayoutProposal proposal = FindLayout(scene.Memory(), scene.Input());
    ExpectRecovered(scene, proposal);
    rate.Count(scene, proposal);
  }
  rate.Print("60 seeds");
}

TEST(Finder, RecoversThePrintedRowsPlacedAsPrinted) {
  for (const int row : {1, 22, 23, 30}) {
    SCOPED_TRACE("row " + std::to_string(row));
    SceneOptions options;
    options.seed = static_cast<std::uint64_t>(row);
    options.layout = *BuiltInLayout(row);
    const Scene scene(options);
    const LayoutProposal proposal = FindLayout(scene.Memory(), scene.Input());
    ExpectRecovered(scene, proposal);
  }
}

struct DecoyCase {
  const char* name;
  unsigned decoys;
};

class FinderDecoys : public testing::TestWithParam<DecoyCase> {};

TEST_P(FinderDecoys, AreNeverTakenForTheTables) {
  HitRate rate;
  // Twelve seeds leave out positions at 7, trades at 5 and 10 and orders at 11; books are there
  // throughout, as the first seed without them is 13.
  for (std::uint64_t seed = 1; seed <= 12; ++seed) {
    SCOPED_TRACE("seed " + std::to_string(seed));
    SceneOptions options = SeedScene(seed);
    options.decoys = GetParam().decoys;
    const Scene scene(options);
    const LayoutProposal proposal = FindLayout(scene.Memory(), scene.Input());
    ExpectRecovered(scene, proposal);
    rate.Count(scene, proposal);
  }
  rate.Print(GetParam().name);
}

INSTANTIATE_TEST_SUITE_P(
    EachAndAll, FinderDecoys,
    testing::Values(DecoyCase{"Noise", image::kNoise},
                    DecoyCase{"ScatteredRecords", image::kScatteredRecords},
                    DecoyCase{"SecondArrays", image::kSecondArrays},
                    DecoyCase{"NamesWithoutDescriptors", image::kNamesWithoutDescriptors},
                    DecoyCase{"StrayTexts", image::kStrayTexts},
                    DecoyCase{"LookAlikeTables", image::kLookAlikeTables},
                    // Value rows whose quotes look like a market, but not like the book's: the
                    // quotes found must agree with the book.
                    DecoyCase{"LookAlikeValues", image::kLookAlikeValues},
                    DecoyCase{"All", image::kAllDecoys}),
    [](const testing::TestParamInfo<DecoyCase>& info) { return std::string(info.param.name); });

// Among every decoy, wherever the terminal's records lie: which look-alike passes for a table of
// the other walk depends on where they land, and the orders the trading interface reported and
// the positions tell the terminal's walk from it.
TEST(Finder, AmongEveryDecoyFindsTheWholeLayoutWhereverTheRecordsLie) {
  HitRate rate;
  for (std::uint64_t seed = 1; seed <= 40; ++seed) {
    SCOPED_TRACE("seed " + std::to_string(seed));
    SceneOptions options = SeedScene(seed);
    options.decoys = image::kAllDecoys;
    const std::uint32_t begin = 0x01000000u + static_cast<std::uint32_t>(seed * 0x0135F000u);
    options.records = {begin, begin + 0x08000000u};
    const Scene scene(options);
    FinderInput input = scene.Input();
    for (const NotifiedOrder& order : scene.Orders())
      input.order_numbers.push_back(order.number);
    const LayoutProposal proposal = FindLayout(scene.Memory(), input);
    ExpectRecovered(scene, proposal);
    rate.Count(scene, proposal);
  }
  rate.Print("40 seeds and placements among every decoy");
}

// A table of the other walk made of the first half of the terminal's own records, as a
// terminal might keep a part of them for a window of its own: it passes for that walk's table,
// and only the orders the trading interface reported (for an order table) or the positions the
// trades leave (for a trade table) tell the terminal's walk from it.
struct WalkCase {
  const char* name;
  bool trades;  // the terminal holds trades (else only orders)
};

class FinderWalks : public testing::TestWithParam<WalkCase> {};

// Writes, where `room` has space, a table of `walk` holding `count` records whose bytes are those
// of `records` (each `bytes` long); returns the fixed dword that leads to it, and the count's.
std::pair<std::uint32_t, std::uint32_t> WriteCopy(platform::SparseMemory& memory,
                                                  image::StaticRoom& room, TableWalk walk,
                                                  const std::vector<std::uint32_t>& records,
                                                  std::uint32_t bytes, std::uint32_t stride) {
  market::SeededRandom random(records.size());
  std::uint32_t next = 0x60000000;
  const auto allocate = [&](std::uint32_t size) {
    const std::uint32_t at = next;
    next += (size + 15) / 16 * 16;
    return at;
  };
  std::vector<std::uint8_t> record(bytes);
  const auto count = static_cast<std::uint32_t>(records.size());
  if (walk == TableWalk::kPointerArrays) {
    const std::uint32_t array = allocate(4 * count + 4);
    for (std::uint32_t i = 0; i < count; ++i) {
      memory.Read(records[i], record.data(), bytes);
      const std::uint32_t copy = allocate(bytes);
      memory.Write(copy, record.data(), bytes);
      memory.WriteU32(array + 4 * i, copy);
    }
    memory.WriteU32(array + 4 * count, 0);
    const std::uint32_t pointer_at = room.Take(4, random);
    const std::uint32_t count_at = room.Take(4, random);
    memory.WriteU32(pointer_at, array);
    memory.WriteU32(count_at, count);
    return {pointer_at, count_at};
  }
  const std::uint32_t table = allocate(records::kTableCountOffset + 4);
  const std::uint32_t a = allocate(records::kTableSecondLinkOffset + 4);
  const std::uint32_t b = allocate(4);
  const std::uint32_t c = allocate(records::kTableBlockOffset + 4);
  const std::uint32_t block = allocate(records::kBlockFirstRecordOffset + stride * count);
  for (std::uint32_t i = 0; i < count; ++i) {
    memory.Read(records[i], record.data(), bytes);
    memory.Write(block + records::kBlockFirstRecordOffset + stride * i, record.data(), bytes);
  }
  memory.WriteU32(table + records::kTableCountOffset, count);
  memory.WriteU32(table + records::kTableFirstLinkOffset, a);
  memory.WriteU32(a + records::kTableSecondLinkOffset, b);
  memory.WriteU32(b, c);
  memory.WriteU32(c + records::kTableBlockOffset, block);
  const std::uint32_t pointer_at = room.Take(4, random);
  memory.WriteU32(pointer_at, table);
  return {pointer_at, 0};
}

TEST_P(FinderWalks, TellTheTerminalsWalkFromATableOfTheOtherMadeOfItsRecords) {
  const WalkCase& w = GetParam();
  for (const TableWalk walk : {TableWalk::kTableObject, TableWalk::kPointerArrays}) {
    SCOPED_TRACE(walk == TableWalk::kTableObject ? "block" : "pointers");
    SceneOptions options;
    options.seed = 8;
    options.layout = image::DrawLayout(8, walk, image::Relations::kKept, kData);
    options.trades = w.trades;
    options.orders = !w.trades;
    Scene scene(options);
    auto& memory = const_cast<platform::SparseMemory&>(scene.Memory());
    image::StaticRoom room(kData, image::FixedFootprints(options.layout));
    const int count = w.trades ? scene.Image().TradeCount() : scene.Image().OrderCount();
    std::vector<std::uint32_t> half;
    for (int i = 0; i < count / 2; ++i)
      half.push_back(w.trades ? scene.Image().TradeRecordAddress(i)
                              : scene.Image().OrderRecordAddress(i));
    const TableWalk other =
        walk == TableWalk::kTableObject ? TableWalk::kPointerArrays : TableWalk::kTableObject;
    const std::uint32_t bytes = w.trades ? records::kTradeStride : records::kOrderStride;
    WriteCopy(memory, room, other, half, bytes, bytes);
    FinderInput input = scene.Input();
    for (const NotifiedOrder& order : scene.Orders())
      input.order_numbers.push_back(order.number);
    ExpectRecovered(scene, FindLayout(scene.Memory(), input));
  }
}

INSTANTIATE_TEST_SUITE_P(Cases, FinderWalks,
                         testing::Values(WalkCase{"TradesByThePositions", true},
                                         WalkCase{"OrdersByTheReportedOrders", false}),
                         [](const testing::TestParamInfo<WalkCase>& info) {
                           return std::string(info.param.name);
                         });

// A second array of value rows that reads as the terminal's own does (an old copy left behind
// while the market stands still): nothing tells the two apart, so the value rows are not found
// and nothing is proposed, rather than one of them by chance.
TEST(Finder, ProposesNoValueRowsWhereTwoArraysOfThemFit) {
  for (std::uint64_t seed = 1; seed <= 12; ++seed) {
    SCOPED_TRACE("seed " + std::to_string(seed));
    SceneOptions options = SeedScene(seed);
    options.decoys = image::kSecondValueRows;
    const Scene scene(options);
    const LayoutProposal proposal = FindLayout(scene.Memory(), scene.Input());
    EXPECT_EQ(proposal.findings[kValueRowsAt], ColumnFinding::kNotFound);
    EXPECT_FALSE(proposal.Proposable());
    for (std::size_t c = 0; c < kLayoutColumns; ++c) {
      const std::uint32_t value = proposal.layout.row[c];
      EXPECT_TRUE(value == 0 || value == scene.Expected().row[c]) << "column " << c;
    }
  }
}

TEST(Finder, ProposesNothingWithoutTheExecutableOrTheTradedContract) {
  platform::SparseMemory empty;
  // The temporary Scene lives until the end of the full expression, so the reference from Input()
  // stays valid while FindLayout runs.
  EXPECT_EQ(FindLayout(empty, Scene(SeedScene(1)).Input()).problem,
            "нет исполняемого файла по адресу 0x400000");

  const Scene scene(SeedScene(1));
  FinderInput input = scene.Input();
  // The first contract is the traded one. SiZ1 is in no scene, while the five behind it still are,
  // so the refusal comes from the traded one alone.
  input.contracts.insert(input.contracts.begin(), "SiZ1");
  const LayoutProposal proposal = FindLayout(scene.Memory(), input);
  EXPECT_FALSE(proposal.Proposable());
  EXPECT_EQ(proposal.problem, "не найдены столбцы 0, 1, 3, 4, 5, 6, 7, 8, 16");
  for (std::size_t c = 0; c < kLayoutColumns; ++c) {
    // A refused proposal may still be partly filled, but what it holds has to be right.
    const std::uint32_t value = proposal.layout.row[c];
    EXPECT_TRUE(value == 0 || value == scene.Expected().row[c]) << "column " << c;
  }
}

// A second dword holding what a column's dword holds (the security list's pointer, the version
// text's): where the structure of the printed rows puts the column, that place is taken as
// predicted; where it does not, or where it cannot tell the two apart, neither is.
struct TwinCase {
  const char* name;
  LayoutColumn column;
  image::Relations relations;
  std::uint32_t twin_at;
  bool taken;
};

class FinderTwins : public testing::TestWithParam<TwinCase> {};

TEST_P(FinderTwins, TakeOneOfTwoEqualPlacesOnlyWhereTheStructurePutsIt) {
  const TwinCase& t = GetParam();
  for (const TableWalk walk : {TableWalk::kTableObject, TableWalk::kPointerArrays}) {
    SCOPED_TRACE(walk == TableWalk::kTableObject ? "block" : "pointers");
    SceneOptions options;
    options.seed = 4;
    options.layout = image::DrawLayout(4, walk, t.relations, kData);
    Scene scene(options);
    // Writing through the cast is defined because scene itself is not const; on a const Scene, as
    // in the other tests, it would be undefined behaviour.
    platform::SparseMemory& memory = const_cast<platform::SparseMemory&>(scene.Memory());
    std::uint32_t value = 0;
    memory.Read(options.layout.row[t.column], &value, 4);
    // The original dword stays in place, so from here two addresses hold the same value and the
    // value alone cannot tell them apart.
    memory.WriteU32(t.twin_at, value);
    const LayoutProposal proposal = FindLayout(scene.Memory(), scene.Input());
    if (t.taken) {
      EXPECT_EQ(proposal.findings[t.column], ColumnFinding::kPredicted);
      EXPECT_EQ(proposal.layout.row[t.column], options.layout.row[t.column]);
      EXPECT_TRUE(proposal.Proposable()) << proposal.problem;
    } else {
      EXPECT_EQ(proposal.findings[t.column], ColumnFinding::kNotFound);
      EXPECT_EQ(proposal.layout.row[t.column], 0u);
      EXPECT_FALSE(proposal.Proposable());
    }
  }
}

// These are 0x8EFFC0 and 0x6C0010: both inside the data section and on a multiple of 4.
constexpr std::uint32_t kAboveAll = kSceneDataEnd - 64;
constexpr std::uint32_t kBelowAll = kSceneDataBegin + 16;

INSTANTIATE_TEST_SUITE_P(
    Cases, FinderTwins,
    testing::Values(
        TwinCase{"SecuritiesKept", kSecurityPointersAt, image::Relations::kKept, kAboveAll, true},
        TwinCase{"SecuritiesBroken", kSecurityPointersAt, image::Relations::kBroken, kAboveAll,
                 false},
        // The version text's dword lies below every table in the known builds.
        TwinCase{"VersionTextKeptAbove", kVersionTextAt, image::Relations::kKept, kAboveAll, true},
        TwinCase{"VersionTextKeptBelow", kVersionTextAt, image::Relations::kKept, kBelowAll, false},
        TwinCase{"VersionTextBroken", kVersionTextAt, image::Relations::kBroken, kAboveAll, false}),
    [](const testing::TestParamInfo<TwinCase>& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace velkor
