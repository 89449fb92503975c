// What the first tab says and draws of the exits, from what the engine and the poller know.
#include "app/exits_picture.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>

namespace velkor {
namespace {

using Role = platform::PriceMark::Role;

// Long 2 in RIZ1 at 150010, the market 150000 / 150010, both sides on.
ExitsFacts Long2() {
  // The base each line case starts from and then alters. The scale of 1 lets prices read as they
  // are written.
  ExitsFacts facts;
  facts.sec_code = "RIZ1";
  facts.price_scale = 1;
  facts.bid = 150000;
  facts.offer = 150010;
  facts.position = 2;
  facts.average = 150010;
  // The view has to exist before the two switches are set through it.
  facts.engine = ExitEngineView{};
  facts.engine->Take.Enabled = true;
  facts.engine->Stop.Enabled = true;
  // The position is stated twice, here and in `position`, so a case that makes it flat changes
  // both.
  facts.position_view = {"RIZ1", 2, 0, 2};
  return facts;
}

// Adds a sell of 2 lots, the side and size that close the long position. The engine view must be
// present, so a case that resets it cannot call this afterwards.
void Holds(ExitsFacts& facts, ExitKind kind, std::int32_t price,
           OrderState state = OrderState::kLive, const char* sec_code = "RIZ1") {
  ExitOrder order;
  order.kind = kind;
  order.side = Side::Sell;
  order.price = price;
  order.lots = 2;
  order.state = state;
  Instrument contract;
  contract.SecCode = sec_code;
  // The order carries its own contract, which lets a case add one that belongs to another code
  // than the selected one.
  order.contract = std::make_shared<const Instrument>(contract);
  facts.engine->Orders.push_back(order);
}

// Sets a stop level for RIZ1 at scale 1; a test with another scale builds its own view, as the
// marks test does with 100.
void Waits(ExitsFacts& facts, std::int64_t level) {
  facts.trigger = StopTriggerView{level, TriggerSource::kActivation, "RIZ1", 1};
}

// `given` changes a fresh set of facts, and both texts are then expected in full.
struct LinesCase {
  const char* name;
  std::function<void(ExitsFacts&)> given;
  const char* take;
  const char* stop;
};

// Each row runs as a test of its own, so one failing row does not hide the others.
class ExitLines : public ::testing::TestWithParam<LinesCase> {};

// Checks both lines in every case, so a change meant for one exit that disturbs the other is
// caught.
TEST_P(ExitLines, SayWhatEachExitHoldsOrWhyNot) {
  ExitsFacts facts = Long2();
  GetParam().given(facts);
  const ExitsPicture picture = PictureOf(facts);
  EXPECT_EQ(picture.take, GetParam().take);
  EXPECT_EQ(picture.stop, GetParam().stop);
}

// The last argument names each test after its row, so names must be unique and hold only
// characters GoogleTest accepts.
INSTANTIATE_TEST_SUITE_P(
    Table, ExitLines,
    ::testing::Values(
        LinesCase{"TakePlacedStopWaiting",
                  [](ExitsFacts& f) {
                    Holds(f, ExitKind::Take, 150110);
                    Waits(f, 149940);
                  },
                  "тейк: выставлен, продажа 2 по 150110", "стоп: ждёт уровня 149940"},
        LinesCase{"StopPlacedTakeAside",
                  [](ExitsFacts& f) {
                    // Order and level are both present: the stop line reports the order rather
                    // than the waiting, and the take, having no order, gives way.
                    Holds(f, ExitKind::Stop, 149960);
                    Waits(f, 149960);
                  },
                  "тейк: в стороне, пока стоит стоп", "стоп: выставлен, продажа 2 по 149960"},
        LinesCase{"OrdersOnTheirWay",
                  [](ExitsFacts& f) {
                    // The take has an order of its own here, so its line names that order even
                    // though a stop order exists too.
                    Holds(f, ExitKind::Take, 150110, OrderState::kPlacing);
                    Holds(f, ExitKind::Stop, 149960, OrderState::kPlacing);
                  },
                  "тейк: выставляется, продажа 2 по 150110",
                  "стоп: выставляется, продажа 2 по 149960"},
        LinesCase{"SwitchedOffOneOrderLeft",
                  [](ExitsFacts& f) {
                    // A switched-off exit is still reported while its order lives; the stop, with
                    // no order, is simply off.
                    f.engine->Take.Enabled = false;
                    f.engine->Stop.Enabled = false;
                    Holds(f, ExitKind::Take, 150110);
                  },
                  "тейк выключен; в квике осталась продажа 2 по 150110", "стоп выключен"},
        LinesCase{"NoEngineYetTheBoxesSay",
                  [](ExitsFacts& f) {
                    // Without an engine view the lines come from the facts' own switches: take_on
                    // is set, and the stop's is left at its default.
                    f.engine.reset();
                    f.take_on = true;
                  },
                  "тейк: ждёт", "стоп выключен"},
        LinesCase{"Flat",
                  [](ExitsFacts& f) {
                    f.position = 0;
                    f.position_view.Size = 0;
                  },
                  "тейк: ждёт позиции", "стоп: ждёт позиции"},
        LinesCase{"BarredByACancelInTheTerminal",
                  [](ExitsFacts& f) {
                    // Differs from switching off: the take stays enabled but may not act, and the
                    // stop goes on waiting for its level.
                    f.engine->Take.Allowed = false;
                    Waits(f, 149940);
                  },
                  "тейк: в стороне, его заявку сняли в квике", "стоп: ждёт уровня 149940"},
        LinesCase{"TheTradersOwnOrdersCloseThePosition",
                  [](ExitsFacts& f) {
                    // Compared with the base, the 2 moves from the last number to the one before
                    // it, and both exits step aside.
                    f.position_view = {"RIZ1", 2, 2, 0};
                  },
                  "тейк: в стороне, позицию закрывают свои заявки",
                  "стоп: в стороне, позицию закрывают свои заявки"},
        LinesCase{"TerminalUnreadable", [](ExitsFacts& f) { f.engine->Holding = true; },
                  "тейк: ждёт, квик не читается", "стоп: ждёт, квик не читается"},
        // Orders of another contract protect its own position; the selected one has none.
        LinesCase{"AnotherContractsOrders",
                  [](ExitsFacts& f) {
                    Holds(f, ExitKind::Take, 150110, OrderState::kLive, "SRZ1");
                    Waits(f, 149940);
                  },
                  "тейк: ждёт", "стоп: ждёт уровня 149940"}),
    [](const auto& info) { return info.param.name; });

// Compares the marks as an ordered list, so their sequence counts as much as their prices: offer,
// bid, average, stop level, stop order, own order. The buy at price 0 has no entry among the
// expected marks.
TEST(ExitMarks, DrawTheMarketTheAverageTheExitsAndTheTradersOrdersEachWithItsPrice) {
  ExitsFacts facts = Long2();
  // Marks keep the scaled price while labels show it divided: 15001000 / 100 gives "150010". The
  // values are whole, so the separator set below appears in no label.
  facts.price_scale = 100;
  facts.decimal_separator = ',';
  facts.bid = 15000000;
  facts.offer = 15001000;
  facts.average = 15001000;
  Holds(facts, ExitKind::Stop, 14996000);
  facts.trigger = StopTriggerView{14994000, TriggerSource::kActivation, "RIZ1", 100};
  facts.own = {{Side::Sell, 15011000, 1}, {Side::Buy, 0, 1}};  // a price not known: not drawn
  const std::vector<platform::PriceMark> expected{{15001000, "150010 оффер", Role::kOffer},
                                                  {15000000, "150000 бид", Role::kBid},
                                                  {15001000, "150010 средняя", Role::kAverage},
                                                  {14994000, "149940 ур. стопа", Role::kStopLevel},
                                                  {14996000, "149960 стоп", Role::kStop},
                                                  {15011000, "150110 прод. 1", Role::kOwnOrder}};
  EXPECT_EQ(PictureOf(facts).marks, expected);
}

// The contract and scale are filled in, so the empty result comes from the prices and the
// position, not from a missing selection.
TEST(ExitMarks, NoQuoteNoPositionNothingDrawn) {
  ExitsFacts facts;
  facts.sec_code = "RIZ1";
  facts.price_scale = 1;
  facts.offer = 99999999;  // the order book without an offer
  facts.average = 150000;  // flat: an average means nothing
  EXPECT_TRUE(PictureOf(facts).marks.empty());
}

}  // namespace
}  // namespace velkor
