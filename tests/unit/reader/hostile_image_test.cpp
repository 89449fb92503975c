// Whatever the terminal's memory holds, every reader ends after a few reads with its not-found
// value: cyclic lists, huge counts over unreadable memory, pointers into nowhere, texts without
// a NUL.
#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <string>

#include "reader/lookups.h"
#include "reader/quote_readers.h"
#include "reader/terminal_discovery.h"
#include "reader/trade_readers.h"
#include "terminal_fixture.h"

namespace velkor {
namespace {

constexpr std::uint32_t kHuge = 0x7FFFFFFF;
constexpr std::uint32_t kNowhere = 0xDEAD0000;
constexpr std::uint64_t kFewReads = 16;

// Every reader at once, with the not-found values it must give.
void ExpectNothingFound(TerminalFixture& terminal) {
  const auto* p = terminal.process();
  const int layout = terminal.layout;
  const struct {
    const char* name;
    std::function<bool()> not_found;
  } readers[] = {
      {"class", [&] { return FindClassIndex(p, "SPBFUT", layout) == -1; }},
      {"security", [&] { return FindSecurityIndex(p, 0, "RIZ1", layout) == -1; }},
      {"column", [&] { return FindColumnIndex(p, "bid", layout) == -1; }},
      {"step", [&] { return ReadPriceStep(p, 0, layout) == 0; }},
      {"decimals", [&] { return ReadPriceDecimals(p, 0, layout) == 0; }},
      {"quote", [&] { return ReadTableQuote(p, 0, 0, 0, layout) == 0; }},
      {"book",
       [&] {
         const BookQuotes q = ReadBookQuotes(p, 0, layout);
         return q.bid == 0 && q.offer == 99999999;
       }},
      {"position", [&] { return ReadPositionTable(p, "RIZ1", "A1", layout) == 0; }},
      {"sum", [&] { return SumTrades(p, 0, layout, 7) == 7; }},
      {"average", [&] { return ReadAveragePrice(p, 0, 5, layout, 1) == 0; }},
      {"order", [&] { return FindLastActiveOrder(p, "RIZ1", layout) == 0; }},
      {"version", [&] { return ReadTerminalVersion(p, layout).empty(); }},
  };
  for (const auto& reader : readers) {
    bool not_found = false;
    const std::uint64_t reads = terminal.ReadsOf([&] { not_found = reader.not_found(); });
    EXPECT_TRUE(not_found) << reader.name << " at layout " << layout;
    EXPECT_LE(reads, kFewReads) << reader.name << " at layout " << layout;
  }
}

class HostileImage : public testing::TestWithParam<int> {};

TEST_P(HostileImage, HugeCountsOverUnreadableMemory) {
  TerminalFixture terminal(GetParam());
  const LayoutRow& row = terminal.image.row();
  auto& memory = terminal.memory;
  for (const LayoutColumn count : {kClassCountAt, kColumnCountAt, kPositionCountAt}) {
    memory.WriteU32(row[count], kHuge);
  }
  memory.WriteU32(row[kClassPointersAt], kNowhere);  // class 0 points nowhere
  memory.WriteU32(row[kSecurityHashAt] + 12 * 11980, kHuge);
  memory.WriteU32(row[kSecurityHashAt] + 12 * 11980 - 4, kNowhere);
  for (const LayoutColumn pointer : {kColumnNamesAt, kPositionPointersAt, kSecurityPointersAt,
                                     kValueRowsAt, kBookFirstNodeAt, kVersionTextAt}) {
    memory.WriteU32(row[pointer], kNowhere);
  }
  if (UsesTableObjectWalk(GetParam())) {
    for (const LayoutColumn table : {kTradesAt, kOrdersAt}) {
      const std::uint32_t object = terminal.Dword(row[table]);
      memory.WriteU32(object + 52, kHuge);
      const std::uint32_t c = terminal.Dword(terminal.Dword(terminal.Dword(object + 40) + 60));
      memory.WriteU32(c + 12, kNowhere);
    }
  } else {
    for (const auto& [count, array] :
         {std::pair{kTradesAt, kTradePointersAt}, std::pair{kOrdersAt, kOrderPointersAt}}) {
      memory.WriteU32(row[count], kHuge);
      memory.WriteU32(row[array], kNowhere);
    }
  }
  ExpectNothingFound(terminal);
}

TEST_P(HostileImage, PointersIntoNowhereAndCountsOverZeros) {
  TerminalFixture terminal(GetParam());
  auto& image = terminal.image;
  image.AddClass("EQBR");
  image.AddSecurity(0, "SBER", 1, 0);
  image.AddOrder({5, 0});
  image.AddPosition("A2", "SBER", 1);
  image.SetBook(3, {{1, 0}});
  const LayoutRow& row = image.row();
  auto& memory = terminal.memory;
  // Counts far past the records written: the arrays run into zero pointers, then nowhere.
  for (const LayoutColumn count : {kClassCountAt, kColumnCountAt, kPositionCountAt}) {
    memory.WriteU32(row[count], kHuge);
  }
  memory.WriteU32(row[kSecurityPointersAt], 0xFFFFFFF0);  // + 4s runs off the address space
  memory.WriteU32(row[kValueRowsAt], kNowhere);
  memory.WriteU32(image.BookNodeAddress(3), kNowhere);  // the next node
  ExpectNothingFound(terminal);
}

TEST_P(HostileImage, CyclicBookListEnds) {
  TerminalFixture terminal(GetParam());
  auto& image = terminal.image;
  for (int s = 1; s <= 5; ++s)
    image.SetBook(s, {{100, 0}, {101, 1}});
  // The last node leads back to the third: a list with a tail of two and a loop of three.
  terminal.memory.WriteU32(image.BookNodeAddress(5), image.BookNodeAddress(3));
  ExpectNothingFound(terminal);
  EXPECT_EQ(ReadBookQuotes(terminal.process(), 5, GetParam()).offer, 101);
  // A node that leads to itself.
  terminal.memory.WriteU32(image.BookNodeAddress(1), image.BookNodeAddress(1));
  ExpectNothingFound(terminal);
}

TEST_P(HostileImage, BookWithHugeLevelCountOverUnreadableLevels) {
  TerminalFixture terminal(GetParam());
  terminal.image.SetBook(0, {{100, 0}, {101, 0}});
  const std::uint32_t node = terminal.image.BookNodeAddress(0);
  terminal.memory.WriteU32(node + 12, kHuge);  // no offer among the levels that exist
  ExpectNothingFound(terminal);
  terminal.memory.WriteU32(node + 12, 2);
  terminal.memory.WriteU32(terminal.image.BookLevelAddress(0, 1), kNowhere);
  terminal.memory.Unmap(terminal.image.BookLevelAddress(0, 1), 1);  // a level that vanished
  ExpectNothingFound(terminal);
}

INSTANTIATE_TEST_SUITE_P(KnownRows, HostileImage, testing::Values(1, 23));

TEST(HostileImage, TextsWithoutNulAreCutToTheirFields) {
  TerminalFixture terminal(30);
  terminal.image.SetVersionText("5.24.0.58ABC");
  EXPECT_EQ(ReadTerminalVersion(terminal.process(), 30), "5.24.0.58ABC");
  terminal.image.AddClass("SPBFUTSPBFUT");
  EXPECT_EQ(FindClassIndex(terminal.process(), "SPBFUTSPBF", 30), 0);
}

TEST(UnknownLayout, MakesNoReadAtAll) {
  // A full terminal at layout 30, read as if no layout or one without addresses were known.
  TerminalFixture terminal(30);
  terminal.image.AddClass("SPBFUT");
  terminal.image.AddSecurity(0, "RIZ1", 10, 0);
  terminal.image.AddColumn("bid", image::ColumnType::kInteger, 0);
  terminal.image.SetBook(0, {{1, 0}, {2, 1}});
  terminal.image.AddPosition("A1", "RIZ1", 3);
  terminal.image.AddTrade({0, 0, 100, 1});
  terminal.image.AddOrder({5, 1});
  terminal.image.SetVersionText("5.24.0.58");
  for (const int layout : {0, 2, 14, 27, 29, 31}) {
    terminal.layout = layout;
    const std::uint64_t reads = terminal.ReadsOf([&] { ExpectNothingFound(terminal); });
    EXPECT_EQ(reads, 0u) << layout;
  }
}

}  // namespace
}  // namespace velkor
