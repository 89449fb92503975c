// What a press decides: the lots of each rule over long, flat and short positions with the
// largest-order clip, each command's exact text, quantities that may not go out and why, the
// position limit and the lock on opening, the window in front, unreadable quotes, and values
// that must not reach a transaction.

#include "trading/hotkey_commands.h"

#include <gtest/gtest.h>

#include <limits>
#include <string>
#include <vector>

#include "trading/press_messages.h"

namespace velkor {
namespace {

using Kind = HotkeyDecision::Kind;

// Bid 1500, offer 1510 at scale 1; offsets: market 5, place 3, close 7, reverse 9.
HotkeySnapshot Snapshot(std::int32_t position, std::int32_t lots, std::int32_t max_lots) {
  HotkeySnapshot s;
  s.InFront = true;
  s.BidCaption = "1500";
  s.OfferCaption = "1510";
  s.Position = position;
  s.MaxLots = max_lots;
  s.OrderQty = ClipOrderQty(lots, max_lots);
  s.PriceScale = 1;
  s.MarketOffset = 5;
  s.PlaceOffset = 3;
  s.CloseOffset = 7;
  s.ReverseOffset = 9;
  s.Values = {"SPBFUT", "RIZ1", "ACC1", "RTS", ','};
  return s;
}

std::string Order(const char* id, const char* side, const char* price, const char* quantity) {
  return std::string("TRANS_ID=") + id + ";ACTION=NEW_ORDER;CLASSCODE=SPBFUT;SECCODE=RIZ1;" +
         "ACCOUNT=ACC1;OPERATION=" + side + ";PRICE=" + price + ";QUANTITY=" + quantity +
         ";TYPE=L;";
}

struct Press {
  const char* name;
  std::int32_t position;
  std::int32_t lots;  // the lots box
  std::int32_t max_lots;
  int identifier;
  std::string text;  // the transaction sent, or (starting "!") why nothing is
};

std::string Refused(const char* why) {
  return std::string("!") + why;
}

class HotkeyOrders : public ::testing::TestWithParam<Press> {};

TEST_P(HotkeyOrders, TradeTheRulesLotsAtTheQuotePlusOrMinusTheOffset) {
  const Press& p = GetParam();
  const HotkeyDecision d = DecideHotkey(p.identifier, Snapshot(p.position, p.lots, p.max_lots));
  if (p.text.starts_with("!")) {
    EXPECT_EQ(d.kind, Kind::kRefuse);
    EXPECT_EQ(d.why, p.text.substr(1));
  } else {
    EXPECT_EQ(d.kind, p.text.empty() ? Kind::kNothing : Kind::kSend);
    EXPECT_EQ(d.transaction.text, p.text);
  }
}

INSTANTIATE_TEST_SUITE_P(
    Table, HotkeyOrders,
    ::testing::Values(
        // Flat, one lot: each command at its own quote, offset and identifier.
        Press{"FlatBuyAtOffer", 0, 1, 3, 111, Order("1", "B", "1515", "1")},
        Press{"FlatSellAtBid", 0, 1, 3, 112, Order("2", "S", "1495", "1")},
        Press{"FlatPlaceBuy", 0, 1, 3, 113, Order("5", "B", "1503", "1")},
        Press{"FlatPlaceSell", 0, 1, 3, 114, Order("7", "S", "1507", "1")},
        Press{"FlatClose", 0, 1, 3, 116, Refused("Закрывать нечего: позиции нет")},
        Press{"FlatReverse", 0, 1, 3, 117, Refused("Переворачивать нечего: позиции нет")},
        // Long 1, three lots.
        Press{"Long1Buy", 1, 3, 3, 111, Order("1", "B", "1515", "2")},
        Press{"Long1Sell", 1, 3, 3, 112, Order("2", "S", "1495", "1")},
        Press{"Long1PlaceBuy", 1, 3, 3, 113, Order("5", "B", "1503", "2")},
        Press{"Long1PlaceSell", 1, 3, 3, 114, Order("7", "S", "1507", "1")},
        Press{"Long1Close", 1, 3, 3, 116, Order("5", "S", "1493", "1")},
        Press{"Long1Reverse", 1, 3, 5, 117, Order("5", "S", "1491", "4")},
        // Short 2, three lots.
        Press{"Short2Buy", -2, 3, 3, 111, Order("1", "B", "1515", "2")},
        Press{"Short2Sell", -2, 3, 3, 112, Order("2", "S", "1495", "1")},
        Press{"Short2Close", -2, 3, 3, 116, Order("5", "B", "1517", "2")},
        Press{"Short2Reverse", -2, 3, 5, 117, Order("5", "B", "1519", "5")},
        // The lots box above the largest order trades the largest order.
        Press{"LotsClippedToMaxLots", 0, 5, 3, 111, Order("1", "B", "1515", "3")},
        // Long 7 with at most 5: closing is clipped; a reverse above the largest order is not
        // sent, nor is it cut to a part of the reverse.
        Press{"Long7CloseClipped", 7, 3, 5, 116, Order("5", "S", "1493", "5")},
        Press{"Long7ReverseAboveMax", 7, 3, 5, 117,
              Refused("Переворот не отправлен: 10 лотов больше наибольшей заявки 5")},
        Press{"Long2ReverseAtMax", 2, 3, 5, 117, Order("5", "S", "1491", "5")},
        Press{"Short7BuyBackClipped", -7, 3, 5, 111, Order("1", "B", "1515", "5")},
        // A position of the lots or more on the command's own side sends nothing: no order of
        // 0 or fewer lots goes out.
        Press{"Short7SellNothing", -7, 3, 5, 112,
              Refused("Продажа не отправлена: короткая позиция 7 не меньше лота 3")},
        Press{"Short3PlaceSellNothing", -3, 3, 5, 114,
              Refused("Продажа не поставлена: короткая позиция 3 не меньше лота 3")},
        Press{"Long3BuyNothing", 3, 3, 3, 111,
              Refused("Покупка не отправлена: длинная позиция 3 не меньше лота 3")},
        Press{"Long3PlaceBuyNothing", 3, 3, 3, 113,
              Refused("Покупка не поставлена: длинная позиция 3 не меньше лота 3")},
        Press{"Long5BuyNothing", 5, 3, 5, 111,
              Refused("Покупка не отправлена: длинная позиция 5 не меньше лота 3")},
        // No contract chosen: its largest order is 0, and no order goes out.
        Press{"NoContract", 0, 1, 0, 111, Refused("Покупка не отправлена: не выбран инструмент")},
        Press{"OtherIdentifier", 1, 1, 3, 123, ""}),
    [](const auto& info) { return std::string(info.param.name); });

// A press under the trader's limits: the largest net position either way, our orders on the
// press's side that may still trade, and the lock on opening.
struct LimitedCase {
  const char* name;
  std::int32_t position;
  std::int32_t lots;  // the lots box
  std::int32_t max_lots;
  std::int32_t max_position;
  std::int64_t pending_buys;
  std::int64_t pending_sells;
  const char* locked_by;
  int identifier;
  std::string text;  // the transaction sent, or (starting "!") why nothing is
  std::string cut;   // what the journal says of a cut
  bool opens;        // the lots sent open or add beyond what they close
};

class LimitedPresses : public ::testing::TestWithParam<LimitedCase> {};

TEST_P(LimitedPresses, GoAsFarAsTheLimitAllowsAndCloseWithoutOne) {
  const LimitedCase& c = GetParam();
  HotkeySnapshot s = Snapshot(c.position, c.lots, c.max_lots);
  s.MaxPosition = c.max_position;
  s.PendingBuys = c.pending_buys;
  s.PendingSells = c.pending_sells;
  s.LockedBy = c.locked_by;
  const HotkeyDecision d = DecideHotkey(c.identifier, s);
  if (c.text.starts_with("!")) {
    EXPECT_EQ(d.kind, Kind::kRefuse);
    EXPECT_EQ(d.why, c.text.substr(1));
    return;
  }
  EXPECT_EQ(d.kind, Kind::kSend);
  EXPECT_EQ(d.transaction.text, c.text);
  EXPECT_EQ(d.cut, c.cut);
  EXPECT_EQ(d.opens, c.opens);
}

INSTANTIATE_TEST_SUITE_P(
    Table, LimitedPresses,
    ::testing::Values(
        // At most 3 either way. Long: up to the limit, cut past it, nothing at it.
        LimitedCase{"FlatBuyBelow", 0, 2, 5, 3, 0, 0, "", 111, Order("1", "B", "1515", "2"), "",
                    true},
        LimitedCase{"FlatBuyAt", 0, 3, 5, 3, 0, 0, "", 111, Order("1", "B", "1515", "3"), "", true},
        LimitedCase{"FlatBuyPast", 0, 5, 5, 3, 0, 0, "", 111, Order("1", "B", "1515", "3"),
                    "Покупка урезана с 5 до 3: предел позиции 3, позиция 0", true},
        LimitedCase{"Long2PlaceBuyPast", 2, 5, 5, 3, 0, 0, "", 113, Order("5", "B", "1503", "1"),
                    "Покупка урезана с 3 до 1: предел позиции 3, позиция 2", true},
        LimitedCase{"Long3BuyNothing", 3, 5, 5, 3, 0, 0, "", 111,
                    Refused("Покупка не отправлена: предел позиции 3, позиция 3"), "", false},
        // Our orders count as filled: two quick presses never add up past the limit.
        LimitedCase{"Long1PendingBuy2Nothing", 1, 5, 5, 3, 2, 0, "", 111,
                    Refused("Покупка не отправлена: предел позиции 3, с заявками позиция 3"), "",
                    false},
        LimitedCase{"FlatPendingBuy2Cut", 0, 3, 5, 3, 2, 0, "", 111, Order("1", "B", "1515", "1"),
                    "Покупка урезана с 3 до 1: предел позиции 3, с заявками позиция 2", true},
        // Pending orders on the other side are not taken to fill: they may be cancelled.
        LimitedCase{"FlatPendingSellsLeaveBuysAlone", 0, 5, 5, 3, 0, 3, "", 111,
                    Order("1", "B", "1515", "3"),
                    "Покупка урезана с 5 до 3: предел позиции 3, позиция 0", true},
        // Short: the mirror.
        LimitedCase{"Short2SellPast", -2, 5, 5, 3, 0, 0, "", 112, Order("2", "S", "1495", "1"),
                    "Продажа урезана с 3 до 1: предел позиции 3, позиция -2", true},
        LimitedCase{"Short3PlaceSellNothing", -3, 5, 5, 3, 0, 0, "", 114,
                    Refused("Продажа не поставлена: предел позиции 3, позиция -3"), "", false},
        // Reversing: the closing part always goes, the new side up to the limit.
        LimitedCase{"Long2ReversePast", 2, 5, 10, 3, 0, 0, "", 117, Order("5", "S", "1491", "5"),
                    "Переворот урезан с 7 до 5: предел позиции 3, позиция 2", true},
        LimitedCase{"Short3ReverseAt", -3, 3, 10, 3, 0, 0, "", 117, Order("5", "B", "1519", "6"),
                    "", true},
        LimitedCase{"Long5ReverseOverTheLimitClosesAndOpensUpToIt", 5, 5, 10, 3, 0, 0, "", 117,
                    Order("5", "S", "1491", "8"),
                    "Переворот урезан с 10 до 8: предел позиции 3, позиция 5", true},
        // A cut may bring a reverse above the largest order within it.
        LimitedCase{"Short2ReverseCutToTheLargestOrder", -2, 3, 3, 1, 0, 0, "", 117,
                    Order("5", "B", "1519", "3"),
                    "Переворот урезан с 5 до 3: предел позиции 1, позиция -2", true},
        // Closing and reducing are never limited, even past the limit.
        LimitedCase{"Long5CloseBeyondTheLimit", 5, 3, 5, 3, 0, 0, "", 116,
                    Order("5", "S", "1493", "5"), "", false},
        LimitedCase{"Short5BuyBack", -5, 3, 5, 3, 0, 0, "", 111, Order("1", "B", "1515", "5"), "",
                    false},
        LimitedCase{"Long4SellDown", 4, 3, 5, 3, 0, 0, "", 112, Order("2", "S", "1495", "4"), "",
                    false},
        // Locked: nothing opens or adds; closing goes, a reverse is cut to its close.
        LimitedCase{"LockedFlatBuy", 0, 3, 5, 0, 0, 0, "лимит убытка RIZ1", 111,
                    Refused("Покупка не отправлена: открытие заблокировано (лимит убытка RIZ1)"),
                    "", false},
        LimitedCase{"LockedLong1PlaceSell", 1, 3, 5, 0, 0, 0, "аварийное закрытие", 114,
                    Order("7", "S", "1507", "1"), "", false},
        LimitedCase{"LockedLong2Close", 2, 3, 5, 3, 0, 0, "аварийное закрытие", 116,
                    Order("5", "S", "1493", "2"), "", false},
        LimitedCase{"LockedLong2Reverse", 2, 3, 5, 3, 0, 0, "аварийное закрытие", 117,
                    Order("5", "S", "1491", "2"),
                    "Переворот урезан с 5 до 2: открытие заблокировано (аварийное закрытие)",
                    false},
        // Our resting orders on the close's side that would carry it past the limit are
        // cancelled first, and the close goes for the whole position.
        LimitedCase{"LockedLong2SellsRestingCancelledFirst", 2, 3, 5, 0, 0, 2, "аварийное закрытие",
                    116, Order("5", "S", "1493", "2"),
                    "Заявки на продажу снимаются перед закрытием: открытие заблокировано "
                    "(аварийное закрытие), с заявками позиция 0",
                    false},
        LimitedCase{"Short2BuysRestingPastTheLimit", -2, 2, 5, 2, 4, 0, "", 116,
                    Order("5", "B", "1517", "2"),
                    "Заявки на покупку снимаются перед закрытием: предел позиции 2, с заявками "
                    "позиция 2",
                    false},
        LimitedCase{"Short2BuysRestingWithinTheLimit", -2, 2, 5, 3, 1, 0, "", 116,
                    Order("5", "B", "1517", "2"), "", false}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(HotkeyCommandsTest, TheWayOutIsHeldBackOnlyByACloseAlreadyOnItsWay) {
  HotkeySnapshot s = Snapshot(2, 3, 5);
  s.LastActiveOrder = 77;
  s.MaxPosition = 1;
  s.LockedBy = "аварийное закрытие";
  // Cancels and the close get the trader out; nothing that opens does.
  for (const int id : {115, 116, 118})
    EXPECT_TRUE(DecideHotkey(id, s).gets_out) << id;
  s.LockedBy.clear();
  for (const int id : {111, 112, 113, 114, 117})
    EXPECT_FALSE(DecideHotkey(id, s).gets_out) << id;
  // A close of ours for the position still on its way: a second one would go past flat.
  s.ClosingSells = 2;
  const HotkeyDecision again = DecideHotkey(116, s);
  EXPECT_EQ(again.kind, Kind::kRefuse);
  EXPECT_EQ(again.why, "Закрытие не отправлено: прежняя заявка на закрытие ещё в пути");
  // One on the other side is another position's.
  s.ClosingSells = 0;
  s.ClosingBuys = 2;
  EXPECT_EQ(DecideHotkey(116, s).kind, Kind::kSend);
}

TEST(HotkeyCommandsTest, CancelsNeedAnActiveOrder) {
  HotkeySnapshot s = Snapshot(0, 1, 3);
  for (int id : {115, 118}) {
    const HotkeyDecision d = DecideHotkey(id, s);
    EXPECT_EQ(d.kind, Kind::kRefuse) << id;
    EXPECT_EQ(d.why, "Снимать нечего: активных заявок нет") << id;
  }
  s.LastActiveOrder = 1234567890;
  EXPECT_EQ(DecideHotkey(115, s).transaction.text,
            "TRANS_ID=1000;ACTION=KILL_ALL_FUTURES_ORDERS;CLASSCODE=SPBFUT;SECCODE=RIZ1;"
            "ACCOUNT=ACC1;BASE_CONTRACT=RTS;");
  EXPECT_EQ(DecideHotkey(118, s).transaction.text,
            "TRANS_ID=5;ACTION=KILL_ORDER;ORDER_KEY=1234567890;CLASSCODE=SPBFUT;SECCODE=RIZ1;"
            "ACCOUNT=ACC1;TYPE=L;");
}

TEST(HotkeyCommandsTest, PricesFollowTheScaleAndTheSeparator) {
  HotkeySnapshot s = Snapshot(0, 1, 3);
  s.PriceScale = 100;
  s.BidCaption = "1,5";
  s.OfferCaption = "1,51";
  EXPECT_EQ(DecideHotkey(111, s).transaction.text, Order("1", "B", "1,56", "1"));
  EXPECT_EQ(DecideHotkey(112, s).transaction.text, Order("2", "S", "1,45", "1"));
  // A negative placing offset puts the buy below the bid and the sell above the offer.
  s = Snapshot(0, 1, 3);
  s.PlaceOffset = -20;
  EXPECT_EQ(DecideHotkey(113, s).transaction.text, Order("5", "B", "1480", "1"));
  EXPECT_EQ(DecideHotkey(114, s).transaction.text, Order("7", "S", "1530", "1"));
  // An unknown scale leaves the offsets unscaled, as the captions are.
  s.PriceScale = 0;
  EXPECT_EQ(DecideHotkey(111, s).transaction.text, Order("1", "B", "1515", "1"));
}

TEST(HotkeyCommandsTest, NothingActsWithAnotherWindowInFront) {
  HotkeySnapshot s = Snapshot(2, 1, 3);
  s.LastActiveOrder = 77;
  s.InFront = false;
  for (int id = 111; id <= 121; ++id)
    EXPECT_EQ(DecideHotkey(id, s).kind, Kind::kNothing) << id;
}

TEST(HotkeyCommandsTest, ForegroundMustBeTheTerminalsMainWindowOrOurs) {
  constexpr platform::WindowHandle kTerminal = 0x7000, kOwn = 0x10000;
  EXPECT_TRUE(TradingWindowInFront(kTerminal, kTerminal, kOwn));
  EXPECT_TRUE(TradingWindowInFront(kOwn, kTerminal, kOwn));
  EXPECT_FALSE(TradingWindowInFront(0x7010, kTerminal, kOwn));  // the terminal's dialog
  EXPECT_FALSE(TradingWindowInFront(0x9000, kTerminal, kOwn));  // a third program
  EXPECT_FALSE(TradingWindowInFront(0, 0, kOwn));               // nothing in front, no terminal
}

// The refusal of `id` under `s`, or what it decided instead.
std::string RefusalOf(int id, const HotkeySnapshot& s) {
  const HotkeyDecision d = DecideHotkey(id, s);
  return d.kind == Kind::kRefuse ? d.why : "(not refused) " + d.transaction.text;
}

TEST(HotkeyCommandsTest, QuotesThatAreNoNumberStopOnlyThePriceCommands) {
  HotkeySnapshot s = Snapshot(1, 3, 5);
  s.BidCaption = s.OfferCaption = "------";
  s.LastActiveOrder = 77;
  EXPECT_EQ(RefusalOf(111, s), "Покупка не отправлена: котировка «------» не число");
  for (int id : {112, 113, 114, 116, 117})
    EXPECT_NE(RefusalOf(id, s).find("котировка «------» не число"), std::string::npos) << id;
  EXPECT_EQ(DecideHotkey(115, s).kind, Kind::kSend);
  EXPECT_EQ(DecideHotkey(118, s).kind, Kind::kSend);
  EXPECT_EQ(DecideHotkey(119, s).kind, Kind::kToggleTake);
  EXPECT_EQ(DecideHotkey(120, s).kind, Kind::kToggleStop);
  EXPECT_EQ(DecideHotkey(121, s).kind, Kind::kToggleTrailing);
}

TEST(HotkeyCommandsTest, QuotesThatShowNoMarketPriceNothing) {
  // What the readers give for a book with no offer (99999999) and for no bid (0).
  HotkeySnapshot s = Snapshot(1, 3, 5);
  s.OfferCaption = "99999999";
  for (int id : {111, 114, 116, 117}) {
    s.Position = id == 116 || id == 117 ? -1 : 1;  // the short side prices from the offer
    EXPECT_NE(RefusalOf(id, s).find("котировка «99999999» не рыночная"), std::string::npos) << id;
  }
  s = Snapshot(1, 3, 5);
  s.BidCaption = "0";
  for (int id : {112, 113, 116, 117})
    EXPECT_NE(RefusalOf(id, s).find("котировка «0» не рыночная"), std::string::npos) << id;
  EXPECT_EQ(DecideHotkey(111, s).kind, Kind::kSend);  // the offer is a market
  // At scale 10000 the sentinel reads 9999,9999.
  s = Snapshot(0, 1, 3);
  s.PriceScale = 10000;
  s.OfferCaption = "9999,9999";
  EXPECT_EQ(RefusalOf(111, s), "Покупка не отправлена: котировка «9999,9999» не рыночная");
}

TEST(HotkeyCommandsTest, UnsafeValuesGiveAnEmptyTextToSend) {
  HotkeySnapshot s = Snapshot(std::numeric_limits<std::int32_t>::max(), 3, 3);
  EXPECT_EQ(RefusalOf(117, s),
            "Переворот не отправлен: 2147483650 лотов больше наибольшей заявки 3");
  s = Snapshot(std::numeric_limits<std::int32_t>::min(), 3, 3);
  EXPECT_EQ(DecideHotkey(116, s).transaction.text,
            Order("5", "B", "1517", "3"));  // clipped, no overflow
  s.Values.Account = "ACC1;PRICE=1";
  EXPECT_EQ(DecideHotkey(111, s).kind, Kind::kSend);
  EXPECT_EQ(DecideHotkey(111, s).transaction.text, "");
}

// Each state of a refused or cut press gives the words of its row of the messages' table, the
// "…" filled with what the moment gives.
struct PressMessageCase {
  const char* name;
  const RedLineMessage* message;
  int identifier;
  // The moment of the press: Snapshot(position, 3, 5) with an active order, then these.
  struct Moment {
    std::int32_t position = 0;
    std::int32_t max_lots = 5;
    std::int32_t order_qty = 3;
    std::int32_t max_position = 0;
    const char* locked_by = "";
    std::int64_t pending_buys = 0;
    std::int64_t pending_sells = 0;
    std::int64_t closing_buys = 0;
    const char* bid = "1500";
    const char* offer = "1510";
    double last_active_order = 77;
  } moment;
  std::vector<std::string_view> first;  // the first line's details; none for a command's outcome
  std::vector<std::string_view> second;
};

std::string Filled(std::string_view pattern, const std::vector<std::string_view>& details) {
  std::string line(pattern);
  std::size_t from = 0;
  for (const std::string_view detail : details) {
    from = line.find("…", from);
    if (from == std::string::npos) break;
    line.replace(from, std::string_view("…").size(), detail);
    from += detail.size();
  }
  return line;
}

std::string Words(const PressMessageCase& c) {
  const std::string first = c.message->first.starts_with("… не отправлена:")
                                ? NotSent(c.identifier) + ":"
                                : Filled(c.message->first, c.first);
  return first + " " + Filled(c.message->second, c.second);
}

class PressMessages : public ::testing::TestWithParam<PressMessageCase> {};

TEST_P(PressMessages, GiveTheTablesWords) {
  const PressMessageCase& c = GetParam();
  const PressMessageCase::Moment& m = c.moment;
  HotkeySnapshot s = Snapshot(m.position, 3, m.max_lots);
  s.OrderQty = m.order_qty;
  s.MaxPosition = m.max_position;
  s.LockedBy = m.locked_by;
  s.PendingBuys = m.pending_buys;
  s.PendingSells = m.pending_sells;
  s.ClosingBuys = m.closing_buys;
  s.BidCaption = m.bid;
  s.OfferCaption = m.offer;
  s.LastActiveOrder = m.last_active_order;
  const HotkeyDecision d = DecideHotkey(c.identifier, s);
  const bool cut = c.message == &kPressCut || c.message == &kPressCancelsFirst;
  EXPECT_EQ(d.kind, cut ? Kind::kSend : Kind::kRefuse);
  EXPECT_EQ(cut ? d.cut : d.why, Words(c));
}

using M = PressMessageCase::Moment;

INSTANTIATE_TEST_SUITE_P(
    Table, PressMessages,
    ::testing::Values(
        PressMessageCase("NoContract", &kPressNoContract, 113, M{.max_lots = 0}, {}, {}),
        PressMessageCase("QuoteNotNumber", &kPressQuoteNotNumber, 116,
                         M{.position = 1, .bid = "------"}, {}, {"------"}),
        PressMessageCase("QuoteOffMarket", &kPressQuoteOffMarket, 111, M{.offer = "99999999"}, {},
                         {"99999999"}),
        PressMessageCase("LongReached", &kPressLongReached, 111, M{.position = 3}, {}, {"3", "3"}),
        PressMessageCase("ShortReached", &kPressShortReached, 114, M{.position = -4}, {},
                         {"4", "3"}),
        PressMessageCase("NoLots", &kPressNoLots, 112, M{.order_qty = 0}, {}, {"0"}),
        PressMessageCase("TooManyLots", &kPressTooManyLots, 117, M{.position = 4}, {},
                         {"7 лотов", "5"}),
        PressMessageCase("AtLimit", &kPressAtLimit, 111, M{.position = 2, .max_position = 2}, {},
                         {"2", "2"}),
        PressMessageCase("AtLimitWithOrders", &kPressAtLimitWithOrders, 112,
                         M{.position = -1, .max_position = 3, .pending_sells = 2}, {}, {"3", "-3"}),
        PressMessageCase("Locked", &kPressLocked, 111, M{.locked_by = "лимит убытка RIZ1"}, {},
                         {"лимит убытка RIZ1"}),
        PressMessageCase("LockedWithOrders", &kPressLockedWithOrders, 113,
                         M{.locked_by = "аварийное закрытие", .pending_buys = 1}, {},
                         {"аварийное закрытие", "1"}),
        PressMessageCase("CloseInFlight", &kPressCloseInFlight, 116,
                         M{.position = -2, .closing_buys = 2}, {}, {}),
        PressMessageCase("NothingToKillAll", &kNothingToCancel, 115,
                         M{.position = 1, .last_active_order = 0}, {}, {}),
        PressMessageCase("NothingToKillLast", &kNothingToCancel, 118,
                         M{.position = 1, .last_active_order = 0}, {}, {}),
        PressMessageCase("NothingToClose", &kNothingToClose, 116, M{}, {}, {}),
        PressMessageCase("NothingToReverse", &kNothingToReverse, 117, M{}, {}, {}),
        PressMessageCase("Cut", &kPressCut, 117, M{.position = 1, .max_position = 2},
                         {"Переворот урезан", "4", "3"}, {"предел позиции 2, позиция 1"}),
        PressMessageCase("CancelsFirst", &kPressCancelsFirst, 116,
                         M{.position = 2, .max_position = 1, .pending_sells = 2}, {"продажу"},
                         {"предел позиции 1, с заявками позиция 0"})),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace velkor
