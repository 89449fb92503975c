// The poller's passes on the calling thread, with the sleep and the stop request injected: what
// it publishes and when, where it sleeps and looks at the stop request, and that each pass
// reads one instrument whole.

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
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
// With `moves`, "M" marks where the poller says the quotes moved.
std::string Passes(Market& m, const std::vector<std::function<void()>>& between,
                   std::function<bool(const PolledValues&)> accept = nullptr, bool moves = false) {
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
      });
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
      // The one buy of 1 at 149980 now explains half of the position: no average until the
      // other lot has its reference.
      {"the position, quotes unchanged",
       [](Market& m) { m.terminal.image.SetPosition(m.riz_position, 2); },
       std::string(kRiz) + "S40?P(150000,150010,2,0)S40?"},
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

// The trades are read again at once when the position moves, on every pass for a while after
// any change, and otherwise every kTradesEvery passes: a trade that leaves the position as it was
// shows by then.
TEST(PollerPassesTest, TheTradesAreReadWhenThePositionMovesAndEverySoOften) {
  const std::string idle = [] {
    std::string passes;
    for (int i = 0; i < TDataTread::kTradesEvery; ++i)
      passes += "S40?";
    return passes;
  }();
  {
    SCOPED_TRACE("the average alone");
    Market m;
    std::vector<std::function<void()>> between(TDataTread::kTradesEvery, [] {});
    between[0] = [&] { m.terminal.image.AddTrade({0, 0, 149960, 1}); };
    EXPECT_EQ(Passes(m, between), std::string(kRiz) + idle + "P(150000,150010,1,149960)S40?");
  }
  {
    SCOPED_TRACE("a fill: the position and its trade together");
    Market m;
    std::vector<std::function<void()>> between(3, [] {});
    between.push_back([&] {
      m.terminal.image.AddTrade({0, 0, 150010, 1});
      m.terminal.image.SetPosition(m.riz_position, 2);
    });
    EXPECT_EQ(Passes(m, between),
              std::string(kRiz) + "S40?S40?S40?S40?P(150000,150010,2,149990)S40?");
  }
  {
    SCOPED_TRACE("the trade a pass after its position");
    Market m;
    EXPECT_EQ(Passes(m, {[&] { m.terminal.image.SetPosition(m.riz_position, 2); },
                         [&] {
                           m.terminal.image.AddTrade({0, 0, 150010, 1});
                         }}),
              std::string(kRiz) + "S40?P(150000,150010,2,0)S40?P(150000,150010,2,149990)S40?");
  }
  {
    // Whatever changed, the tables may still be catching up with one another for a while.
    SCOPED_TRACE("the average alone, right after the quotes moved");
    Market m;
    EXPECT_EQ(Passes(m, {[&] { m.terminal.image.SetIntegerCell(0, 0, 149990); },
                         [&] {
                           m.terminal.image.AddTrade({0, 0, 149960, 1});
                         }}),
              std::string(kRiz) + "S40?P(149990,150010,1,149980)S40?P(149990,150010,1,149960)S40?");
  }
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
      {"the position alone", [](Market& m) { m.terminal.image.SetPosition(m.riz_position, 2); },
       std::string("M") + kRiz + "S40?P(150000,150010,2,0)S40?"},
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
