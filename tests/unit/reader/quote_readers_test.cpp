#include "reader/quote_readers.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <vector>

#include "terminal_fixture.h"

namespace velkor {
namespace {

using image::BookLevel;
using image::ColumnType;

// One class, two securities, an integer column and a double column both at slot 3.
struct QuoteTerminal : TerminalFixture {
  explicit QuoteTerminal(int layout) : TerminalFixture(layout) {
    image.AddClass("SPBFUT");
    image.AddClass("SPBOPT");
    image.AddSecurity(0, "LKZ1", 1, 0);
    image.AddSecurity(0, "RIZ1", 10, 0);
    int_column = image.AddColumn("bid", ColumnType::kInteger, 3);
    double_column = image.AddColumn("offer", ColumnType::kDouble, 3);
  }
  // The value row of security 1, found the way the terminal lays it out.
  std::uint32_t ValueRow() const { return Dword(Dword(image.row()[kValueRowsAt]) + 4); }

  int int_column = 0;
  int double_column = 0;
};

TEST(ReadTableQuote, SlotsAddressIntegersAndDoublesApart) {
  for (const int layout : {1, 30}) {
    QuoteTerminal terminal(layout);
    terminal.image.SetIntegerCell(1, terminal.int_column, 145670);
    terminal.image.SetDoubleCell(1, terminal.double_column, 145680.0);
    const auto* p = terminal.process();
    EXPECT_EQ(ReadTableQuote(p, 0, 1, terminal.int_column, layout), 145670);
    EXPECT_EQ(ReadTableQuote(p, 0, 1, terminal.double_column, layout), 145680);
    EXPECT_EQ(ReadTableQuote(p, 0, 0, terminal.int_column, layout), 0);
    // Slot 3 is the dword at +48 of an integer column and the double at +320 of a double one.
    terminal.memory.WriteU32(terminal.ValueRow() + 48, 777);
    terminal.memory.WriteDouble(terminal.ValueRow() + 320, 888.0);
    EXPECT_EQ(ReadTableQuote(p, 0, 1, terminal.int_column, layout), 777);
    EXPECT_EQ(ReadTableQuote(p, 0, 1, terminal.double_column, layout), 888);
  }
}

struct CellCase {
  double stored;
  std::int32_t read;
};

class DoubleCell : public testing::TestWithParam<CellCase> {};

TEST_P(DoubleCell, RoundsHalvesToEvenAndGivesZeroWithoutAnInteger) {
  QuoteTerminal terminal(23);
  terminal.image.SetDoubleCell(1, terminal.double_column, GetParam().stored);
  EXPECT_EQ(ReadTableQuote(terminal.process(), 0, 1, terminal.double_column, 23), GetParam().read);
}

INSTANTIATE_TEST_SUITE_P(Cases, DoubleCell,
                         testing::Values(CellCase{1234.5, 1234}, CellCase{1235.5, 1236},
                                         CellCase{-1234.5, -1234}, CellCase{1234.4999, 1234},
                                         CellCase{-2147483648.4, -2147483647 - 1},
                                         CellCase{2147483647.4, 2147483647},
                                         CellCase{2147483647.5, 0}, CellCase{-3e9, 0},
                                         CellCase{std::numeric_limits<double>::infinity(), 0},
                                         CellCase{std::numeric_limits<double>::quiet_NaN(), 0}));

TEST(ReadTableQuote, NegativeIndexesReadNothing) {
  QuoteTerminal terminal(30);
  const auto* p = terminal.process();
  EXPECT_EQ(terminal.ReadsOf([&] {
    EXPECT_EQ(ReadTableQuote(p, -1, 1, 0, 30), 0);
    EXPECT_EQ(ReadTableQuote(p, 0, -1, 0, 30), 0);
    EXPECT_EQ(ReadTableQuote(p, 0, 1, -1, 30), 0);
  }),
            0u);
}

struct BookCase {
  const char* name;
  std::vector<BookLevel> levels;
  BookQuotes quotes;
};

class Book : public testing::TestWithParam<BookCase> {};

TEST_P(Book, BestOfferIsTheFirstOfferedLevelAndTheBidTheOneBelow) {
  QuoteTerminal terminal(22);
  terminal.image.SetBook(0, {{50, 0}, {60, 1}});  // another security's node comes first
  terminal.image.SetBook(1, GetParam().levels);
  const BookQuotes quotes = ReadBookQuotes(terminal.process(), 1, 22);
  EXPECT_EQ(quotes.bid, GetParam().quotes.bid);
  EXPECT_EQ(quotes.offer, GetParam().quotes.offer);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, Book,
    testing::Values(BookCase{"Both", {{98, 0}, {99, 0}, {100, 2}, {101, 1}}, {99, 100}},
                    BookCase{"LowestOffered", {{100, 5}, {101, 3}}, {0, 100}},
                    BookCase{"BidsOnly", {{98, 0}, {99, 0}, {100, 0}}, {100, 99999999}},
                    BookCase{"OnlyTopOffered", {{98, 0}, {99, 0}, {100, 4}}, {99, 100}},
                    BookCase{"SingleBid", {{97, 0}}, {97, 99999999}},
                    BookCase{"NoLevels", {}, {0, 99999999}}),
    [](const auto& info) { return info.param.name; });

TEST(ReadBookQuotes, SecurityWithoutNodeAndReplacedLevels) {
  QuoteTerminal terminal(30);
  const auto* p = terminal.process();
  EXPECT_EQ(ReadBookQuotes(p, 1, 30).offer, 99999999);
  terminal.image.SetBook(0, {{50, 0}, {60, 1}});
  const BookQuotes none = ReadBookQuotes(p, 1, 30);
  EXPECT_EQ(none.bid, 0);
  EXPECT_EQ(none.offer, 99999999);
  EXPECT_EQ(ReadBookQuotes(p, 0, 30).bid, 50);
  // The practice terminal replaces a book in place as the market moves.
  terminal.image.SetBook(0, {{40, 0}, {41, 0}, {42, 0}, {43, 7}, {44, 1}});
  EXPECT_EQ(ReadBookQuotes(p, 0, 30).bid, 42);
  EXPECT_EQ(ReadBookQuotes(p, 0, 30).offer, 43);
  terminal.image.SetBook(0, {{55, 3}});
  EXPECT_EQ(ReadBookQuotes(p, 0, 30).bid, 0);
  EXPECT_EQ(ReadBookQuotes(p, 0, 30).offer, 55);
  EXPECT_EQ(terminal.ReadsOf([&] { EXPECT_EQ(ReadBookQuotes(p, -1, 30).offer, 99999999); }), 0u);
}

}  // namespace
}  // namespace velkor
