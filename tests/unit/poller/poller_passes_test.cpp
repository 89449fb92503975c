// The poller's passes on the calling thread, with the sleep and the stop request injected: what
// it publishes and when, where it sleeps and looks at the stop request, and that each pass
// reads one instrument whole.

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "app/opd_tread.h"
#include "trading/entry_price.h"
#include "unit/poller/poller_market.h"

namespace velkor {
namespace {

// The poller's passes as one line of events: "P(bid,offer,position,average)" for a
// publication, "U" for a failed reading said, "S<ms>" for a sleep and "?" for a look at the stop
// request. `between[i]` runs
// during the i-th sleep; the stop request is granted after the last of them has run once more
// through a pass.
// With `moves`, "M" marks where the poller says the quotes moved. `told`, when given, is what
// the poller finds when it looks for the library's reports of an order or a trade; the look
// takes it down.
std::string Passes(Market& m, const std::vector<std::function<void()>>& between,
                   std::function<bool(const PolledValues&)> accept = nullptr, bool moves = false,
                   bool* told = nullptr) {
  std::string events;
  std::size_t sleeps = 0;
  TDataTread::Execute(
      m.state, m.journal, '.',
      [&](const PolledValues& v, const std::shared_ptr<const Instrument>& instrument) {
        EXPECT_EQ(instrument, m.state.Instrument.Snapshot()) << "read for another instrument";
        events += "P(" + std::to_string(v.Bid) + "," + std::to_string(v.Offer) + "," +
                  std::to_string(v.Position) + "," + std::to_string(v.AvgPrice) + ")";
        return accept ? accept(v) : true;
      },
      [&](std::chrono::milliseconds duration) {
        events += "S" + std::to_string(duration.count());
        if (sleeps < between.size()) between[sleeps]();
        ++sleeps;
      },
      [&] {
        events += "?";
        return sleeps > between.size();
      },
      [&] { events += "U"; },
      [&] {
        if (moves) events += "M";
      },
      [&] { return told != nullptr && std::exchange(*told, false); });
  return events;
}

constexpr const char* kRiz = "P(150000,150010,1,149980)";

TEST(PollerPassesTest, PublishesFirstWhateverThenOnlyOnAChange) {
  struct Case {
    const char* name;
    std::function<void(Market&)> change;  // during the first sleep
    std::string events;
  };
  const Case cases[] = {
      {"nothing changes", [](Market&) {}, std::string(kRiz) + "S40?S40?"},
      {"the bid alone", [](Market& m) { m.terminal.image.SetIntegerCell(0, 0, 149990); },
       std::string(kRiz) + "S40?P(149990,150010,1,149980)S40?"},
      {"the quote source", [](Market& m) { m.state.QuotesFromBook = 1; },
       std::string(kRiz) + "S40?P(149990,150000,1,149980)S40?"},
      {"the instrument", [](Market& m) { m.Select(m.edz); },
       std::string(kRiz) + "S40?P(11700,11705,-2,11710)S40?"},
      // The window shows no quotes after a change of contract until the poller publishes.
      {"the same contract chosen again", [](Market& m) { m.Select(m.riz); },
       std::string(kRiz) + "S40?" + kRiz + "S40?"},
  };
  for (const Case& k : cases) {
    Market m;
    EXPECT_EQ(Passes(m, {[&] { k.change(m); }}), k.events) << k.name;
  }
}

// The position and the trades are read again at once when the library reports an order or a
// trade, on every pass for a while after it or after a change of the position or its average,
// and otherwise every kTradesEvery passes: a position or a trade the library never told of shows
// by then.
TEST(PollerPassesTest, ThePositionIsReadWhenToldOfATradeOrOrderAndEverySoOften) {
  const std::string idle = [] {
    std::string passes;
    for (int i = 0; i < TDataTread::kTradesEvery; ++i)
      passes += "S40?";
    return passes;
  }();
  struct Case {
    const char* name;
    // During the sleeps, one after the other; what the library tells is said by `told`.
    std::vector<std::function<void(Market&, bool& told)>> between;
    std::string events;
  };
  const auto quiet = [](Market&, bool&) {};
  // The one buy of 1 at 149980 explains half of a position of 2: no average until the other lot
  // has its reference.
  const auto two_lots = [](Market& m, bool&) { m.terminal.image.SetPosition(m.riz_position, 2); };
  const auto fill = [](Market& m, bool& told) {
    m.terminal.image.AddTrade({0, 0, 150010, 1});
    m.terminal.image.SetPosition(m.riz_position, 2);
    told = true;
  };
  std::vector<std::function<void(Market&, bool&)>> untold_position(TDataTread::kTradesEvery, quiet);
  untold_position[0] = two_lots;
  std::vector<std::function<void(Market&, bool&)>> untold_trade(TDataTread::kTradesEvery, quiet);
  untold_trade[0] = [](Market& m, bool&) { m.terminal.image.AddTrade({0, 0, 149960, 1}); };
  const Case cases[] = {
      {"the position, nothing told", untold_position,
       std::string(kRiz) + idle + "P(150000,150010,2,0)S40?"},
      {"the average alone, nothing told", untold_trade,
       std::string(kRiz) + idle + "P(150000,150010,1,149960)S40?"},
      {"a fill told",
       {quiet, quiet, quiet, fill},
       std::string(kRiz) + "S40?S40?S40?S40?P(150000,150010,2,149990)S40?"},
      // The report may come before the terminal's tables show what it reports.
      {"told before the tables follow",
       {[](Market&, bool& told) { told = true; }, quiet, fill},
       std::string(kRiz) + "S40?S40?S40?P(150000,150010,2,149990)S40?"},
      {"the trade a pass after its position",
       {[&](Market& m, bool& told) {
          two_lots(m, told);
          told = true;
        },
        [](Market& m, bool&) {
          m.terminal.image.AddTrade({0, 0, 150010, 1});
        }},
       std::string(kRiz) + "S40?P(150000,150010,2,0)S40?P(150000,150010,2,149990)S40?"},
      // A move of the quotes tells nothing of the position: the trade is read when the trades'
      // period runs out, as with nothing moving.
      {"the average alone, right after the quotes moved",
       {[](Market& m, bool&) { m.terminal.image.SetIntegerCell(0, 0, 149990); },
        [](Market& m, bool&) {
          m.terminal.image.AddTrade({0, 0, 149960, 1});
        },
        quiet, quiet, quiet, quiet},
       std::string(kRiz) + "S40?P(149990,150010,1,149980)S40?S40?S40?S40?S40?" +
           "P(149990,150010,1,149960)S40?"},
  };
  for (const Case& k : cases) {
    Market m;
    bool told = false;
    std::vector<std::function<void()>> between;
    for (const auto& step : k.between)
      between.push_back([&m, &told, &step] { step(m, told); });
    EXPECT_EQ(Passes(m, between, nullptr, false, &told), k.events) << k.name;
  }
}

// Between the readings of the position the poller reads what the quotes need and nothing more,
// the table's cells where the last full pass found them; a report of the library has the next
// pass read the position and the trades again.
TEST(PollerPassesTest, AQuietPassReadsOnlyTheQuotes) {
  Market m;
  const auto terminal = m.state.QuikTerminal.Snapshot();
  const std::uint64_t quotes = m.terminal.ReadsOf([&] {
    const Reading reading(*terminal, BlockSizes{16 * 1024});
    reading.BestQuotes(m.riz, false);
  });
  const std::uint64_t whole = m.terminal.ReadsOf([&] {
    TradeTally tally;
    const Reading reading(*terminal, tally, BlockSizes{16 * 1024});
    reading.BestQuotes(m.riz, false);
    reading.Position(m.riz, "ACC1");
    reading.Trades(m.riz);
  });
  ASSERT_GT(whole, quotes) << "the position and the trades read nothing of their own";
  // A quiet pass reads the table's two cells where the last full pass found the columns'
  // descriptors saying, without reading those.
  const auto columns = Reading(*terminal).QuoteColumnsOf(m.riz);
  ASSERT_TRUE(columns);
  const std::uint64_t cells = m.terminal.ReadsOf([&] {
    const Reading reading(*terminal, BlockSizes{16 * 1024});
    EXPECT_EQ(reading.TableQuotesAt(m.riz, *columns).bid, 150000);
  });
  ASSERT_LT(cells, quotes) << "the columns' descriptors are read again";
  bool told = false;
  std::vector<std::uint64_t> reads;  // by the pass before each sleep
  std::string anyway;                // what the poller said before each sleep: "y" or "n"
  std::vector<std::function<void()>> between(TDataTread::kTradesEvery + 1, [] {});
  between[2] = [&] { told = true; };
  m.terminal.memory.ResetReads();
  std::size_t sleeps = 0;
  TDataTread::Execute(
      m.state, m.journal, '.', [](const PolledValues&, const auto&) { return true; },
      [&](std::chrono::milliseconds) {
        reads.push_back(m.terminal.memory.Reads());
        m.terminal.memory.ResetReads();
        between[sleeps++]();
      },
      [&] { return sleeps >= between.size(); }, {}, {}, [&] { return std::exchange(told, false); },
      [&](bool reads_anyway) { anyway += reads_anyway ? "y" : "n"; });
  // The first pass and every pass of the lively second the report starts read the position
  // and the trades; the two between read the quotes alone.
  ASSERT_EQ(reads.size(), between.size());
  for (std::size_t pass = 0; pass < reads.size(); ++pass) {
    if (pass == 1 || pass == 2) {
      EXPECT_EQ(reads[pass], cells) << "pass " << pass;
    } else {
      EXPECT_GT(reads[pass], quotes) << "pass " << pass;
    }
  }
  // A report ends a sleep only while the next pass would read the quotes alone: the third sleep,
  // which this one comes in, and not those of the lively second it starts.
  EXPECT_EQ(anyway, "nnnyyyy");
}

TEST(PollerPassesTest, AMoveOfTheQuotesIsSaidBeforeItIsPublishedAndNothingElseIs) {
  struct Case {
    const char* name;
    std::function<void(Market&)> change;
    std::string events;
  };
  const Case cases[] = {
      {"the offer", [](Market& m) { m.terminal.image.SetDoubleCell(0, 1, 150020); },
       std::string("M") + kRiz + "S40?MP(150000,150020,1,149980)S40?"},
      {"the average alone",
       [](Market& m) {
         m.terminal.image.AddTrade({0, 0, 149960, 1});
       },
       std::string("M") + kRiz + "S40?S40?"},
      {"the same contract chosen again", [](Market& m) { m.Select(m.riz); },
       std::string("M") + kRiz + "S40?" + kRiz + "S40?"},
  };
  for (const Case& k : cases) {
    Market m;
    EXPECT_EQ(Passes(m, {[&] { k.change(m); }}, nullptr, true), k.events) << k.name;
  }
}

TEST(PollerPassesTest, NothingIsPublishedWhileTheTerminalCannotBeRead) {
  // The labels keep what they show (the window blanks them when the terminal goes): a reading
  // that could not be made, or failed, tells nothing.
  struct Case {
    const char* name;
    std::function<void(Market&)> lose;
  };
  const Case cases[] = {
      {"no terminal", [](Market& m) { m.state.QuikTerminal.Publish(nullptr); }},
      {"an instrument of another terminal",
       [](Market& m) { m.state.QuikTerminal.Publish(m.terminal.MakeTerminal(2)); }},
      {"the process ended", [](Market& m) { m.terminal.memory.End(); }},
      {"the position table unreadable",
       [](Market& m) {
         m.terminal.memory.WriteU32(m.terminal.image.row()[kPositionPointersAt], 0xDEAD0000);
       }},
  };
  for (const Case& k : cases) {
    Market m;
    k.lose(m);
    EXPECT_EQ(Passes(m, {[] {}}), "S40?S40?") << k.name;
  }
}

TEST(PollerPassesTest, AFailureAfterAPublicationIsSaidOnceAndTheNextReadingShownWhatever) {
  Market m;
  const auto terminal = m.state.QuikTerminal.Snapshot();
  EXPECT_EQ(Passes(m, {[&] { m.state.QuikTerminal.Publish(nullptr); }, [] {},
                       [&] { m.state.QuikTerminal.Publish(terminal); }}),
            std::string(kRiz) + "S40?US40?S40?" + kRiz + "S40?");
}

TEST(PollerPassesTest, TheFirstReadingOfATerminalFoundAnewIsPublished) {
  Market m;
  m.state.QuikTerminal.Publish(nullptr);
  EXPECT_EQ(Passes(m, {[&] {
                     m.state.QuikTerminal.Publish(m.terminal.MakeTerminal(2));
                     Instrument again = m.riz;
                     again.TerminalGeneration = 2;
                     m.Select(again);
                   }}),
            std::string("S40?") + kRiz + "S40?");
}

TEST(PollerPassesTest, ACarriedLotCountsFromTheBidOnceSeenThenFromTheTypedPrice) {
  // RIZ1 long 2 of which the session's one buy at 149980 explains one: the other lot is
  // priced from the bid once seen in a few passes in a row, and said so, whether or not any
  // exit runs; then from the price the trader typed; flat, the reference goes.
  Market m;
  m.terminal.image.SetPosition(m.riz_position, 2);
  std::vector<std::function<void()>> between(kCarriedSightings - 1, [] {});
  between.push_back([&] { m.state.CarriedEntries.Type("RIZ1", 150100); });
  between.push_back([&] { m.terminal.image.SetPosition(m.riz_position, 0); });
  EXPECT_EQ(Passes(m, between), std::string("P(150000,150010,2,0)") +
                                    "S40?S40?P(150000,150010,2,149990)" +
                                    "S40?P(150000,150010,2,150040)S40?P(150000,150010,0,0)S40?");
  EXPECT_FALSE(m.state.CarriedEntries.Of("RIZ1").has_value());
  const std::vector<JournalEvent> said = m.journal.Events();
  ASSERT_EQ(said.size(), 1u);
  EXPECT_EQ(said[0].words,
            "Позиция RIZ1: 1 лот не объясняется сделками сессии, выходы считаются от цены "
            "входа 150000 (лучшая цена закрытия); настоящую можно ввести на первой вкладке");
}

TEST(PollerPassesTest, ARefusedPublicationEndsThePoller) {
  Market m;
  // Refused at once: no pass follows.
  EXPECT_EQ(Passes(m, {}, [](const PolledValues&) { return false; }), kRiz);
  // Refused on a change: the poller ends there, before sleeping again.
  int publications = 0;
  EXPECT_EQ(Passes(m, {[&] { m.terminal.image.SetIntegerCell(0, 0, 1); }, [] {}},
                   [&](const PolledValues&) { return ++publications < 2; }),
            std::string(kRiz) + "S40?P(1,150010,1,149980)");
}

}  // namespace
}  // namespace velkor
