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
  // Securities and columns are added in the order that fixes their indexes: RIZ1 is security 1,
  // the integer column 0 and the double column 1. Using security 1 makes a reader that ignores the
  // index show up.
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

  // Column indexes as the image returned them, not slots: both columns share slot 3.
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

// Rounding comes before the range check: -2147483648.4 rounds to the smallest 32-bit integer and
// is kept, while 2147483647.5 rounds to the even 2147483648, one too large, and gives 0. Infinity
// and NaN give 0 as well.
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

// Each index is negative in turn while the other two are valid, so every one of them needs its own
// check before the first read.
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

// Levels are listed by rising price as price and offered amount; an amount of 0 marks a level that
// is not offered.
struct BookCase {
  const char* name;
  std::vector<BookLevel> levels;
  BookQuotes quotes;
};

class Book : public testing::TestWithParam<BookCase> {};

// In the case Both, 100 is the lowest price with an amount, so it is the offer, and 99 just below
// it is the bid. If the lowest level is already offered, the bid is 0; if none is offered, the top
// level is the bid.
TEST_P(Book, BestOfferIsTheFirstOfferedLevelAndTheBidTheOneBelow) {
  QuoteTerminal terminal(22);
  terminal.image.SetBook(0, {{50, 0}, {60, 1}});  // another security's node comes first
  terminal.image.SetBook(1, GetParam().levels);
  const BookQuotes quotes = ReadBookQuotes(terminal.process(), 1, 22);
  EXPECT_EQ(quotes.bid, GetParam().quotes.bid);
  EXPECT_EQ(quotes.offer, GetParam().quotes.offer);
}

// The last argument names each case by its own name field, so these must be unique and hold only
// letters and digits or underscores.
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
  // No book has been set yet, so this covers the empty list; the next read covers a list holding
  // only another security's node.
  EXPECT_EQ(ReadBookQuotes(p, 1, 30).offer, 99999999);
  terminal.image.SetBook(0, {{50, 0}, {60, 1}});
  const BookQuotes none = ReadBookQuotes(p, 1, 30);
  EXPECT_EQ(none.bid, 0);
  EXPECT_EQ(none.offer, 99999999);
  EXPECT_EQ(ReadBookQuotes(p, 0, 30).bid, 50);
  // The practice terminal replaces a book in place as the market moves.
  terminal.image.SetBook(0, {{40, 0}, {41, 0}, {42, 0}, {43, 7}, {44, 1}});
  // The new book is longer than the old one, and its first offered level is 43, with 42 below it.
  EXPECT_EQ(ReadBookQuotes(p, 0, 30).bid, 42);
  EXPECT_EQ(ReadBookQuotes(p, 0, 30).offer, 43);
  terminal.image.SetBook(0, {{55, 3}});
  // The book has shrunk to one offered level, so levels left from the longer book must not supply
  // a bid.
  EXPECT_EQ(ReadBookQuotes(p, 0, 30).bid, 0);
  EXPECT_EQ(ReadBookQuotes(p, 0, 30).offer, 55);
  EXPECT_EQ(terminal.ReadsOf([&] { EXPECT_EQ(ReadBookQuotes(p, -1, 30).offer, 99999999); }), 0u);
}

// A spot is where a whole reading found the quotes: a look there reads what the full readers
// read, until the row or node is made anew elsewhere. Then the table's old spot reads the old row
// (a look is only a sign, and the next whole reading finds the new row), the columns' cells read
// the new row, and the book's old node, now another security's, reads nothing.
TEST(QuoteSpot, ALookThereReadsWhatTheWholeWayReadsUntilTheWayChanges) {
  QuoteTerminal terminal(30);
  terminal.image.SetIntegerCell(1, terminal.int_column, 145670);
  terminal.image.SetDoubleCell(1, terminal.double_column, 145680.0);
  const auto* p = terminal.process();
  const auto spot = FindTableQuoteSpot(p, 0, 1, terminal.int_column, terminal.double_column, 30);
  ASSERT_TRUE(spot);
  const auto looked = LookAtQuoteSpot(p, *spot);
  ASSERT_TRUE(looked);
  EXPECT_EQ(looked->bid, 145670);
  EXPECT_EQ(looked->offer, 145680);
  terminal.image.SetDoubleCell(1, terminal.double_column, 145690.4);
  EXPECT_EQ(LookAtQuoteSpot(p, *spot)->offer, 145690);
  EXPECT_FALSE(FindTableQuoteSpot(p, 0, 1, terminal.int_column, -1, 30));

  // The row made anew elsewhere: a copy of it, with other prices, put in its place.
  const std::uint32_t old_row = terminal.ValueRow();
  const std::uint32_t new_row = old_row + 0x10000;
  std::vector<std::uint8_t> bytes(1024);
  terminal.memory.Read(old_row, bytes.data(), bytes.size());
  terminal.memory.Write(new_row, bytes.data(), bytes.size());
  terminal.memory.WriteU32(terminal.Dword(terminal.image.row()[kValueRowsAt]) + 4, new_row);
  terminal.memory.WriteU32(new_row + 48, 145600);
  EXPECT_EQ(ReadTableQuote(p, 0, 1, terminal.int_column, 30), 145600);
  EXPECT_EQ(LookAtQuoteSpot(p, *spot)->bid, 145670);
  // The columns' cells alone stand: the row is found anew and read where the full reader reads.
  const auto quotes = ReadTableQuotes(p, 1, spot->columns, 30);
  ASSERT_TRUE(quotes);
  EXPECT_EQ(quotes->bid, 145600);
  EXPECT_EQ(quotes->offer, ReadTableQuote(p, 0, 1, terminal.double_column, 30));
  const auto found_again =
      FindTableQuoteSpot(p, 0, 1, terminal.int_column, terminal.double_column, 30);
  ASSERT_TRUE(found_again);
  EXPECT_EQ(LookAtQuoteSpot(p, *found_again)->bid, 145600);

  terminal.image.SetBook(1, {{98, 0}, {99, 0}, {100, 2}});
  const auto node = FindBookQuoteSpot(p, 1, 30);
  ASSERT_TRUE(node);
  EXPECT_EQ(LookAtQuoteSpot(p, *node)->bid, 99);
  terminal.image.SetBook(1, {{97, 0}, {101, 2}});
  EXPECT_EQ(LookAtQuoteSpot(p, *node)->bid, 97);
  EXPECT_FALSE(FindBookQuoteSpot(p, 0, 30));    // no book
  terminal.memory.WriteU32(node->node + 4, 0);  // the node is another security's now
  EXPECT_FALSE(LookAtQuoteSpot(p, *node));
}

}  // namespace
}  // namespace velkor
