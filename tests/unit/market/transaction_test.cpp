/*
 * Sends transaction texts to a market and checks the notifications that come back and the state
 * left behind. The resting order's number is filled into a text first, then the text runs, and the
 * reply is read from the front of the result, ahead of order and trade events. One suite covers
 * texts that must be carried out; another runs one body over two tables of refusals and requires
 * the orders to stay as they were. Both rely on the fixture having placed its resting order
 * beforehand. Separate tests cover the order of events, odd bytes, blanks and a repeated kill.
 */
#include "practice/market/transaction_executor.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <string_view>

#include "unit/market/market_test_helpers.h"

namespace velkor::market {
namespace {

using testing::Kinds;
using testing::OfKind;

// Replaces every "{N}" of `text` with `number`.
std::string WithNumber(std::string text, std::uint64_t number) {
  // Searching from the start each time still ends, because the digits put in cannot form the
  // placeholder again. The 3 is the length of "{N}". Text without it comes back unchanged.
  for (std::size_t at; (at = text.find("{N}")) != std::string::npos;)
    text.replace(at, 3, std::to_string(number));
  return text;
}

// Narrows the view from both ends without copying, so the result is valid only as long as the
// caller's characters are. The empty checks come first because front() and back() need at least
// one character, which matters for a text of blanks only. Tabs are kept.
std::string_view Trim(std::string_view text) {
  while (!text.empty() && text.front() == ' ')
    text.remove_prefix(1);
  while (!text.empty() && text.back() == ' ')
    text.remove_suffix(1);
  return text;
}

// The empty check is needed because a search in an empty text also finds no wrong character and
// would count as success. A sign or a blank makes the result false.
bool AllDigits(std::string_view text) {
  return !text.empty() && text.find_first_not_of("0123456789") == std::string_view::npos;
}

// How the trading program reads an order number out of a reply's message: after the first ':',
// the integer before the next ','; after that, another ':' and an integer.
std::optional<std::uint64_t> OrderNumberInMessage(std::string_view message) {
  // For "a: 12, b: 3" this leaves " 12, b: 3", which is then split at the comma into " 12" and "
  // b: 3". The second part must also come down to digits after its own colon, but only 12 is
  // returned.
  const std::size_t colon = message.find(':');
  if (colon != std::string_view::npos) message.remove_prefix(colon + 1);
  const std::size_t comma = message.find(',');
  if (comma == std::string_view::npos) return std::nullopt;
  const std::string_view first = Trim(message.substr(0, comma));
  std::string_view rest = message.substr(comma + 1);
  const std::size_t second_colon = rest.find(':');
  if (second_colon != std::string_view::npos) rest.remove_prefix(second_colon + 1);
  // Both parts are tested before the conversion, since std::stoull throws on text that does not
  // start with a number.
  if (!AllDigits(first) || !AllDigits(Trim(rest))) return std::nullopt;
  return std::stoull(std::string(first));
}

// RIZ1 at 150000 / 150010 and EDZ1 at 1.1700 / 1.1701, 5 lots at every crowd level, and one
// resting RIZ1 buy of 2 lots at 149950 whose number is `resting`.
class TransactionTest : public ::testing::Test {
 protected:
  // The quotes are set first so that 149950 is sure to lie below the offer and the buy rests
  // whole. It is also the market's first order: one refusal row spells its number out as
  // 5000000001, so placing another order ahead of it would break that row.
  TransactionTest() {
    market.SetQuotes("RIZ1", 150000, 150010, 5);
    // EDZ1 prices are passed as integers with four decimals, so 11700 stands for 1.1700.
    market.SetQuotes("EDZ1", 11700, 11701, 5);
    // The id 9 differs from the ids in the sent texts, so an event can be traced to this order.
    // Contract number 0 is RIZ1.
    resting = market.PlaceOrder({9, "SPBFUT00042", 0, false, 149950, 2}).order_number;
  }

  // A text holding a zero byte must arrive as a std::string, since a view made from a plain char
  // pointer ends at the first one.
  Notifications Run(std::string_view text) { return ExecuteTransaction(market, text); }

  Market market{MarketOptions{.seed = 21}};
  std::uint64_t resting = 0;
};

// The texts the trading program sends, byte for byte.
struct SentCase {
  const char* name;
  const char* text;  // "{N}" stands for the resting order's number
  // The id as a number, without the leading zero a text may have: 0930152 gives 930152.
  std::uint32_t trans_id;
  // Letters as built by Kinds, so "ROT" is a reply, then the order, then one trade.
  const char* kinds;
};

class SentTextTest : public TransactionTest, public ::testing::WithParamInterface<SentCase> {};

TEST_P(SentTextTest, IsCarriedOut) {
  const SentCase& c = GetParam();
  const Notifications out = Run(WithNumber(c.text, resting));
  // front() needs at least one notification, and std::get throws if the first one is not a reply.
  ASSERT_FALSE(out.empty());
  const Reply& reply = std::get<Reply>(out.front());
  EXPECT_EQ(reply.reply_code, kReplyExecuted) << reply.message;
  EXPECT_EQ(reply.result, 0);
  EXPECT_EQ(reply.trans_id, c.trans_id);
  EXPECT_EQ(Kinds(out), c.kinds);
  // The number is read back from the wording as the receiving program would do it, so a reworded
  // reply that moves the colon or the comma fails here. A message without a readable number gives
  // an empty optional, which does not equal any number.
  EXPECT_EQ(OrderNumberInMessage(reply.message), static_cast<std::uint64_t>(reply.order_num))
      << reply.message;
  for (const OrderEvent& order : OfKind<OrderEvent>(out))
    EXPECT_EQ(order.trans_id, order.number == static_cast<double>(resting) ? 9u : c.trans_id);
}

// With 5 lots a level, the sell of 6 down to 149980 takes 5 at 150000 and 1 at 149990, giving two
// trades, while the sell of 3 at 149000 is done at the first level. For moves, MODE=0 keeps the
// balance and passes over the quantity of 0, and MODE=1 uses the quantity given. A move gives two
// order events, for the cancelled order and the new one, and a trade follows when the new price
// reaches the offer, as 150010 does.
INSTANTIATE_TEST_SUITE_P(
    Table, SentTextTest,
    ::testing::Values(
        SentCase{"BuyAtOffer",
                 "TRANS_ID=1;ACTION=NEW_ORDER;CLASSCODE=SPBFUT;SECCODE=RIZ1;ACCOUNT=SPBFUT00042;"
                 "OPERATION=B;PRICE=150020;QUANTITY=1;TYPE=L;",
                 1, "ROT"},
        SentCase{"SellAtBid",
                 "TRANS_ID=2;ACTION=NEW_ORDER;CLASSCODE=SPBFUT;SECCODE=RIZ1;ACCOUNT=SPBFUT00042;"
                 "OPERATION=S;PRICE=149990;QUANTITY=1;TYPE=L;",
                 2, "ROT"},
        SentCase{"PlaceBuy",
                 "TRANS_ID=5;ACTION=NEW_ORDER;CLASSCODE=SPBFUT;SECCODE=RIZ1;ACCOUNT=SPBFUT00042;"
                 "OPERATION=B;PRICE=149990;QUANTITY=1;TYPE=L;",
                 5, "RO"},
        SentCase{"PlaceSell",
                 "TRANS_ID=7;ACTION=NEW_ORDER;CLASSCODE=SPBFUT;SECCODE=RIZ1;ACCOUNT=SPBFUT00042;"
                 "OPERATION=S;PRICE=150030;QUANTITY=1;TYPE=L;",
                 7, "RO"},
        SentCase{"CloseWalksTwoLevels",
                 "TRANS_ID=5;ACTION=NEW_ORDER;CLASSCODE=SPBFUT;SECCODE=RIZ1;ACCOUNT=SPBFUT00042;"
                 "OPERATION=S;PRICE=149980;QUANTITY=6;TYPE=L;",
                 5, "ROTT"},
        SentCase{"EngineStopBeforeTen",
                 "TRANS_ID=0930152;ACTION=NEW_ORDER;CLASSCODE=SPBFUT;SECCODE=RIZ1;"
                 "ACCOUNT=SPBFUT00042;OPERATION=S;PRICE=149000;QUANTITY=3;TYPE=L;",
                 930152, "ROT"},
        SentCase{"EngineTakeProfit",
                 "TRANS_ID=2359595;ACTION=NEW_ORDER;CLASSCODE=SPBFUT;SECCODE=RIZ1;"
                 "ACCOUNT=SPBFUT00042;OPERATION=S;PRICE=150500;QUANTITY=3;TYPE=L;",
                 2359595, "RO"},
        SentCase{"DecimalComma",
                 "TRANS_ID=7;ACTION=NEW_ORDER;CLASSCODE=SPBFUT;SECCODE=EDZ1;ACCOUNT=SPBFUT00042;"
                 "OPERATION=S;PRICE=1,1705;QUANTITY=1;TYPE=L;",
                 7, "RO"},
        SentCase{"DecimalPoint",
                 "TRANS_ID=1;ACTION=NEW_ORDER;CLASSCODE=SPBFUT;SECCODE=EDZ1;ACCOUNT=SPBFUT00042;"
                 "OPERATION=B;PRICE=1.1701;QUANTITY=1;TYPE=L;",
                 1, "ROT"},
        SentCase{"CancelAll",
                 "TRANS_ID=1000;ACTION=KILL_ALL_FUTURES_ORDERS;CLASSCODE=SPBFUT;SECCODE=RIZ1;"
                 "ACCOUNT=SPBFUT00042;BASE_CONTRACT=RTS;",
                 1000, "RO"},
        SentCase{"CancelLastActive",
                 "TRANS_ID=5;ACTION=KILL_ORDER;ORDER_KEY={N};CLASSCODE=SPBFUT;SECCODE=RIZ1;"
                 "ACCOUNT=SPBFUT00042;TYPE=L;",
                 5, "RO"},
        SentCase{"EngineCancel",
                 "TRANS_ID=1015006;ACTION=KILL_ORDER;ORDER_KEY={N};CLASSCODE=SPBFUT;SECCODE=RIZ1;"
                 "ACCOUNT=SPBFUT00042;TYPE=L;",
                 1015006, "RO"},
        SentCase{"EngineMoveKeepingQuantity",
                 "TRANS_ID=0930151;ACTION=MOVE_ORDERS;CLASSCODE=SPBFUT;SECCODE=RIZ1;MODE=0; "
                 "FIRST_ORDER_NUMBER={N};FIRST_ORDER_NEW_PRICE=149960; FIRST_ORDER_NEW_QUANTITY=0;",
                 930151, "ROO"},
        SentCase{"EngineMoveNewQuantity",
                 "TRANS_ID=1200004;ACTION=MOVE_ORDERS;CLASSCODE=SPBFUT;SECCODE=RIZ1;MODE=1; "
                 "FIRST_ORDER_NUMBER={N};FIRST_ORDER_NEW_PRICE=149960; FIRST_ORDER_NEW_QUANTITY=3;",
                 1200004, "ROO"},
        SentCase{"EngineMoveIntoTheMarket",
                 "TRANS_ID=1200004;ACTION=MOVE_ORDERS;CLASSCODE=SPBFUT;SECCODE=RIZ1;MODE=0; "
                 "FIRST_ORDER_NUMBER={N};FIRST_ORDER_NEW_PRICE=150010; FIRST_ORDER_NEW_QUANTITY=0;",
                 1200004, "ROOT"}),
    [](const auto& info) { return info.param.name; });

// Seven lots take 5 at 1.1701 and the last 2 at 1.1702, so the order is already filled when its
// one event is sent.
TEST_F(TransactionTest, ReplyComesFirstThenTheOrderThenItsTrades) {
  const Notifications out =
      Run("TRANS_ID=1;ACTION=NEW_ORDER;CLASSCODE=SPBFUT;SECCODE=EDZ1;ACCOUNT=SPBFUT00042;"
          "OPERATION=B;PRICE=1.1702;QUANTITY=7;TYPE=L;");
  // This has to be an ASSERT, because the four fixed indices below rely on exactly this shape.
  ASSERT_EQ(Kinds(out), "ROTT");
  const Reply& reply = std::get<Reply>(out[0]);
  const OrderEvent& order = std::get<OrderEvent>(out[1]);
  const TradeEvent& first = std::get<TradeEvent>(out[2]);
  const TradeEvent& second = std::get<TradeEvent>(out[3]);
  // The reply, the order event and the trades carry the same order number, which is how a receiver
  // can join them up.
  EXPECT_EQ(order.number, reply.order_num);
  EXPECT_EQ(order.status, kStatusFilled);
  EXPECT_EQ(order.balance, 0);
  EXPECT_EQ(order.sec_code, "EDZ1");
  // Events give prices as decimals, unlike the integers used for quotes, so they are compared with
  // the small tolerance of EXPECT_DOUBLE_EQ.
  EXPECT_DOUBLE_EQ(order.price, 1.1702);
  EXPECT_EQ(first.order_number, reply.order_num);
  EXPECT_DOUBLE_EQ(first.price, 1.1701);
  EXPECT_EQ(first.qty, 5);
  EXPECT_DOUBLE_EQ(second.price, 1.1702);
  EXPECT_EQ(second.qty, 2);
  EXPECT_EQ(second.number, first.number + 1);
  // Contract number 3 is EDZ1, and 5 + 2 lots bought make 7.
  EXPECT_EQ(market.PositionOf("SPBFUT00042", 3), 7);
  // Numbers rise, beyond 32 bits, and are whole.
  EXPECT_GT(reply.order_num, static_cast<double>(resting));
  // 4294967295 is the largest unsigned 32-bit value, so an order number kept in 32 bits would lose
  // its upper part.
  EXPECT_GT(reply.order_num, 4294967295.0);
}

struct RefusedCase {
  const char* name;
  const char* text;
  // In the tables 2 marks a text that could not be taken as a valid request, and 4 marks one that
  // was read and then turned down.
  std::int32_t reply_code;
  // Compared in full, so a change of wording has to be made here as well.
  const char* message;
  // This is 0 where no usable id was read. An id that stands ahead of the broken part is still
  // reported, like the 3 in the row with the lower-case key.
  std::uint32_t trans_id;
};

// Two tables use this suite, and their prefixes Refusals and Malformed keep the generated test
// names apart.
class RefusedTextTest : public TransactionTest,
                        public ::testing::WithParamInterface<RefusedCase> {};

TEST_P(RefusedTextTest, SaysWhyAndChangesNothing) {
  const RefusedCase& c = GetParam();
  // Taken before the run, so that an order stored by mistake shows as a higher count. A kill
  // carried out by mistake would leave the count alone, which is why the resting order is checked
  // as well.
  const std::size_t orders = market.Orders().size();
  const Notifications out = Run(WithNumber(c.text, resting));
  ASSERT_EQ(Kinds(out), "R");
  const Reply& reply = std::get<Reply>(out[0]);
  EXPECT_EQ(reply.reply_code, c.reply_code);
  EXPECT_EQ(reply.message, c.message);
  EXPECT_EQ(reply.trans_id, c.trans_id);
  // No order number is given back, even where the text named an existing order, and the extended
  // error must be set.
  EXPECT_EQ(reply.order_num, 0);
  EXPECT_NE(reply.ext_error, 0);
  EXPECT_EQ(market.Orders().size(), orders);
  EXPECT_TRUE(market.FindOrder(resting)->Active());
}

// Works by joining adjacent string literals, so `fields` has to be literal text and not a
// variable. The semicolons before and after it are supplied here, so it needs none at its ends.
// Rows built this way expect the id 12 from the prefix.
#define NEW_ORDER_WITH(fields) \
  "TRANS_ID=12;ACTION=NEW_ORDER;CLASSCODE=SPBFUT;ACCOUNT=SPBFUT00042;" fields ";TYPE=L;"

// Five crowd levels of 5 lots lie above the own buy at 149950, so a sell of 26 is the smallest
// that would reach it. Quantity 4294967297 is 2^32 + 1 and would turn into 1 if cut to 32 bits, as
// the price 4294967300 would turn into 4. A negative quantity too long for 64 bits is still
// reported as not above zero. The TYPE=M row also has a price of 0, so its message fixes that the
// type is reported ahead of the price.
INSTANTIATE_TEST_SUITE_P(
    Refusals, RefusedTextTest,
    ::testing::Values(
        RefusedCase{"UnknownContract",
                    NEW_ORDER_WITH("SECCODE=RIZ9;OPERATION=B;PRICE=150000;QUANTITY=1"), 4,
                    "Неизвестный инструмент", 12},
        RefusedCase{"UnknownClass",
                    "TRANS_ID=12;ACTION=NEW_ORDER;CLASSCODE=TQBR;SECCODE=RIZ1;ACCOUNT=A;"
                    "OPERATION=B;PRICE=150000;QUANTITY=1;",
                    4, "Неизвестный инструмент", 12},
        RefusedCase{"ZeroQuantity",
                    NEW_ORDER_WITH("SECCODE=RIZ1;OPERATION=B;PRICE=150000;QUANTITY=0"), 4,
                    "Количество должно быть больше нуля", 12},
        RefusedCase{"NegativeQuantity",
                    NEW_ORDER_WITH("SECCODE=RIZ1;OPERATION=B;PRICE=150000;QUANTITY=-3"), 4,
                    "Количество должно быть больше нуля", 12},
        RefusedCase{"OverflowingNegativeQuantity",
                    NEW_ORDER_WITH("SECCODE=RIZ1;OPERATION=B;PRICE=150000;"
                                   "QUANTITY=-99999999999999999999"),
                    4, "Количество должно быть больше нуля", 12},
        RefusedCase{"QuantityBeyond32Bits",
                    NEW_ORDER_WITH("SECCODE=RIZ1;OPERATION=B;PRICE=150000;QUANTITY=4294967297"), 4,
                    "Количество больше допустимого", 12},
        RefusedCase{"PriceOffTheStep",
                    NEW_ORDER_WITH("SECCODE=RIZ1;OPERATION=B;PRICE=150005;QUANTITY=1"), 4,
                    "Цена не кратна шагу цены 10", 12},
        RefusedCase{"PriceBelowTheLastDecimal",
                    NEW_ORDER_WITH("SECCODE=EDZ1;OPERATION=B;PRICE=1.17005;QUANTITY=1"), 4,
                    "Цена не кратна шагу цены 0.0001", 12},
        RefusedCase{"ZeroPrice", NEW_ORDER_WITH("SECCODE=RIZ1;OPERATION=S;PRICE=0;QUANTITY=1"), 4,
                    "Цена должна быть больше нуля", 12},
        RefusedCase{"NegativePrice",
                    NEW_ORDER_WITH("SECCODE=RIZ1;OPERATION=S;PRICE=-150000;QUANTITY=1"), 4,
                    "Цена должна быть больше нуля", 12},
        RefusedCase{"HugePrice",
                    NEW_ORDER_WITH("SECCODE=RIZ1;OPERATION=B;PRICE=99999999999999999999;"
                                   "QUANTITY=1"),
                    4, "Цена вне допустимого диапазона", 12},
        RefusedCase{"PriceBeyond32Bits",
                    NEW_ORDER_WITH("SECCODE=RIZ1;OPERATION=B;PRICE=4294967300;QUANTITY=1"), 4,
                    "Цена вне допустимого диапазона", 12},
        RefusedCase{"CrossesOwnOrder",
                    NEW_ORDER_WITH("SECCODE=RIZ1;OPERATION=S;PRICE=149950;QUANTITY=26"), 4,
                    "Заявка исполнилась бы против собственной заявки", 12},
        RefusedCase{"MarketOrder",
                    "TRANS_ID=12;ACTION=NEW_ORDER;CLASSCODE=SPBFUT;SECCODE=RIZ1;ACCOUNT=A;"
                    "OPERATION=B;PRICE=0;QUANTITY=1;TYPE=M;",
                    4, "Принимаются только лимитные заявки (TYPE=L)", 12},
        RefusedCase{"UnknownOrder",
                    "TRANS_ID=5;ACTION=KILL_ORDER;ORDER_KEY=123;CLASSCODE=SPBFUT;SECCODE=RIZ1;"
                    "ACCOUNT=SPBFUT00042;TYPE=L;",
                    4, "Заявка 123 не найдена", 5},
        RefusedCase{"OrderOfAnotherContract",
                    "TRANS_ID=5;ACTION=KILL_ORDER;ORDER_KEY={N};CLASSCODE=SPBFUT;SECCODE=LKZ1;"
                    "ACCOUNT=SPBFUT00042;TYPE=L;",
                    4, "Заявка 5000000001 не найдена", 5},
        RefusedCase{"MoveOfUnknownOrder",
                    "TRANS_ID=1200001;ACTION=MOVE_ORDERS;CLASSCODE=SPBFUT;SECCODE=RIZ1;MODE=0; "
                    "FIRST_ORDER_NUMBER=7;FIRST_ORDER_NEW_PRICE=149960; "
                    "FIRST_ORDER_NEW_QUANTITY=0;",
                    4, "Заявка 7 не найдена", 1200001},
        RefusedCase{"MoveToZeroQuantity",
                    "TRANS_ID=1200001;ACTION=MOVE_ORDERS;CLASSCODE=SPBFUT;SECCODE=RIZ1;MODE=1; "
                    "FIRST_ORDER_NUMBER={N};FIRST_ORDER_NEW_PRICE=149960; "
                    "FIRST_ORDER_NEW_QUANTITY=0;",
                    4, "Количество должно быть больше нуля", 1200001},
        RefusedCase{"MoveInAnotherMode",
                    "TRANS_ID=1200001;ACTION=MOVE_ORDERS;CLASSCODE=SPBFUT;SECCODE=RIZ1;MODE=2; "
                    "FIRST_ORDER_NUMBER={N};FIRST_ORDER_NEW_PRICE=149960; "
                    "FIRST_ORDER_NEW_QUANTITY=0;",
                    4, "Неподдерживаемый режим MODE", 1200001},
        RefusedCase{"MoveWithoutItsQuantity",
                    "TRANS_ID=1200001;ACTION=MOVE_ORDERS;CLASSCODE=SPBFUT;SECCODE=RIZ1;MODE=1; "
                    "FIRST_ORDER_NUMBER={N};FIRST_ORDER_NEW_PRICE=149960;",
                    2, "Не задан параметр FIRST_ORDER_NEW_QUANTITY", 1200001},
        RefusedCase{"KillAllOfUnknownBase",
                    "TRANS_ID=1000;ACTION=KILL_ALL_FUTURES_ORDERS;CLASSCODE=SPBFUT;SECCODE=RIZ1;"
                    "ACCOUNT=SPBFUT00042;BASE_CONTRACT=XYZ;",
                    4, "Неизвестный инструмент", 1000}),
    [](const auto& info) { return info.param.name; });

// Texts that must be refused as unreadable, never crash and never trade.
INSTANTIATE_TEST_SUITE_P(
    Malformed, RefusedTextTest,
    ::testing::Values(
        RefusedCase{"Empty", "", 2, "Неверный формат транзакции", 0},
        RefusedCase{"OnlySeparators", " ; ;; ", 2, "Неверный формат транзакции", 0},
        RefusedCase{"NoPairs", "garbage", 2, "Неверный формат транзакции", 0},
        RefusedCase{"HighBytes", "\xff\xfe\x80=\x01;", 2, "Неверный формат транзакции", 0},
        RefusedCase{"ControlByteInValue",
                    "TRANS_ID=3;ACTION=NEW_ORDER;CLASSCODE=SPBFUT\r;SECCODE=RIZ1;", 2,
                    "Неверный формат транзакции", 3},
        RefusedCase{"LowerCaseKey", "TRANS_ID=3;action=NEW_ORDER;", 2, "Неверный формат транзакции",
                    3},
        RefusedCase{"EmptyKey", "TRANS_ID=3;=NEW_ORDER;", 2, "Неверный формат транзакции", 3},
        RefusedCase{"EqualsInValue", "TRANS_ID=3;ACTION=NEW_ORDER=KILL_ORDER;", 2,
                    "Неверный формат транзакции", 3},
        RefusedCase{"MissingTransId",
                    "ACTION=NEW_ORDER;CLASSCODE=SPBFUT;SECCODE=RIZ1;ACCOUNT=A;OPERATION=B;"
                    "PRICE=150000;QUANTITY=1;",
                    2, "Не задан параметр TRANS_ID", 0},
        RefusedCase{"TransIdBeyond32Bits",
                    "TRANS_ID=4294967296;ACTION=NEW_ORDER;CLASSCODE=SPBFUT;SECCODE=RIZ1;"
                    "ACCOUNT=A;OPERATION=B;PRICE=150000;QUANTITY=1;",
                    2, "Неверное значение параметра TRANS_ID", 0},
        RefusedCase{"NegativeTransId", "TRANS_ID=-1;ACTION=KILL_ORDER;", 2,
                    "Неверное значение параметра TRANS_ID", 0},
        RefusedCase{"MissingAction", "TRANS_ID=3;CLASSCODE=SPBFUT;", 2, "Не задан параметр ACTION",
                    3},
        RefusedCase{"UnknownAction", "TRANS_ID=3;ACTION=BUY;", 2, "Неизвестное действие ACTION", 3},
        RefusedCase{"MissingQuantity", NEW_ORDER_WITH("SECCODE=RIZ1;OPERATION=B;PRICE=150000"), 2,
                    "Не задан параметр QUANTITY", 12},
        RefusedCase{"EmptyAccount",
                    "TRANS_ID=12;ACTION=NEW_ORDER;CLASSCODE=SPBFUT;SECCODE=RIZ1;ACCOUNT=;"
                    "OPERATION=B;PRICE=150000;QUANTITY=1;",
                    2, "Не задан параметр ACCOUNT", 12},
        RefusedCase{"AccountTooLong",
                    "TRANS_ID=12;ACTION=NEW_ORDER;CLASSCODE=SPBFUT;SECCODE=RIZ1;"
                    "ACCOUNT=SPBFUT0004200;OPERATION=B;PRICE=150000;QUANTITY=1;",
                    2, "Неверное значение параметра ACCOUNT", 12},
        RefusedCase{"UnknownOperation",
                    NEW_ORDER_WITH("SECCODE=RIZ1;OPERATION=BUY;PRICE=150000;QUANTITY=1"), 2,
                    "Неверное значение параметра OPERATION", 12},
        RefusedCase{"ScientificPrice",
                    NEW_ORDER_WITH("SECCODE=RIZ1;OPERATION=B;PRICE=1.5E5;QUANTITY=1"), 2,
                    "Неверное значение параметра PRICE", 12},
        RefusedCase{"TwoSeparators",
                    NEW_ORDER_WITH("SECCODE=EDZ1;OPERATION=B;PRICE=1,17.01;QUANTITY=1"), 2,
                    "Неверное значение параметра PRICE", 12},
        RefusedCase{"FractionalQuantity",
                    NEW_ORDER_WITH("SECCODE=RIZ1;OPERATION=B;PRICE=150000;QUANTITY=1.5"), 2,
                    "Неверное значение параметра QUANTITY", 12},
        RefusedCase{"KeyTwice",
                    NEW_ORDER_WITH("SECCODE=RIZ1;OPERATION=B;PRICE=150000;QUANTITY=1;"
                                   "QUANTITY=100"),
                    2, "Параметр QUANTITY задан несколько раз", 12},
        RefusedCase{"KeyTheMarketDoesNotHonour",
                    NEW_ORDER_WITH("SECCODE=RIZ1;OPERATION=B;PRICE=150000;QUANTITY=1;"
                                   "EXECUTION_CONDITION=FILL_OR_KILL"),
                    2, "Параметр EXECUTION_CONDITION не поддерживается для этого действия", 12},
        RefusedCase{"SecondOrderOfAMove",
                    "TRANS_ID=1200001;ACTION=MOVE_ORDERS;CLASSCODE=SPBFUT;SECCODE=RIZ1;MODE=0; "
                    "FIRST_ORDER_NUMBER={N};FIRST_ORDER_NEW_PRICE=149960; "
                    "FIRST_ORDER_NEW_QUANTITY=0;SECOND_ORDER_NUMBER=1;",
                    2, "Параметр SECOND_ORDER_NUMBER не поддерживается для этого действия",
                    1200001},
        RefusedCase{"GarbageOrderKey",
                    "TRANS_ID=5;ACTION=KILL_ORDER;ORDER_KEY=12x;CLASSCODE=SPBFUT;SECCODE=RIZ1;", 2,
                    "Неверное значение параметра ORDER_KEY", 5}),
    [](const auto& info) { return info.param.name; });

TEST_F(TransactionTest, HostileBytesAreRefusedWithoutHarm) {
  // The zero byte sits inside the literal, so the length has to come from the array: sizeof counts
  // the whole array with its closing zero byte, which the - 1 drops. Building the string from the
  // pointer alone would stop after SPBFUT.
  constexpr char kWithNul[] = "TRANS_ID=3;ACTION=NEW_ORDER;CLASSCODE=SPBFUT\0;SECCODE=RIZ1;";
  const std::string nul(kWithNul, sizeof kWithNul - 1);
  std::string megabyte(1 << 20, 'A');
  // Without the 2000 blanks this is a valid buy that would trade at once. The blanks must count
  // towards the length limit, even though trimming them would leave a good order.
  std::string long_valid =
      "TRANS_ID=1;ACTION=NEW_ORDER;CLASSCODE=SPBFUT;SECCODE=RIZ1;ACCOUNT=A;OPERATION=B;"
      "PRICE=150020;QUANTITY=1;TYPE=L;" +
      std::string(2000, ' ');
  std::string every_byte;
  // The counter is an int because an 8-bit char cannot hold 256, the value that ends the loop. The
  // resulting 256 bytes are refused for their format and not for their length.
  for (int b = 0; b < 256; ++b)
    every_byte += static_cast<char>(b);
  // The std::string keeps its length with each text, so the zero bytes inside two of them survive;
  // a char pointer would cut the text there.
  const struct {
    std::string text;
    const char* message;
  } cases[] = {{nul, "Неверный формат транзакции"},
               {megabyte, "Слишком длинная транзакция"},
               {long_valid, "Слишком длинная транзакция"},
               {every_byte, "Неверный формат транзакции"}};
  for (const auto& c : cases) {
    const Notifications out = Run(c.text);
    ASSERT_EQ(Kinds(out), "R");
    // Bad format and excess length share one reply code, so only the message tells them apart.
    EXPECT_EQ(std::get<Reply>(out[0]).reply_code, kReplyInvalid);
    EXPECT_EQ(std::get<Reply>(out[0]).message, c.message);
  }
  // Only the fixture's resting buy may exist, which also shows that the padded buy was not
  // entered.
  EXPECT_EQ(market.Orders().size(), 1u);
}

// Blanks stand before and after keys, around the equals sign and ahead of a value, with one tab
// after a separator, and the last pair has no closing semicolon. Without trimming, the account
// would start with a space and the id would not be read as a number.
TEST_F(TransactionTest, BlanksAroundKeysAndValuesAreTolerated) {
  const Notifications out =
      Run(" TRANS_ID = 8 ; ACTION=NEW_ORDER ;CLASSCODE=SPBFUT;\tSECCODE=RIZ1;ACCOUNT= SPBFUT00042;"
          "OPERATION=B;PRICE=149990;QUANTITY=2");
  // A buy at 149990 is under the offer of 150010, so it rests and no trade follows.
  ASSERT_EQ(Kinds(out), "RO");
  EXPECT_EQ(std::get<Reply>(out[0]).trans_id, 8u);
  EXPECT_EQ(market.Orders().back().account, "SPBFUT00042");
  EXPECT_EQ(market.Orders().back().balance, 2);
}

// The first kill ends the resting order. Its result is not looked at here, but the second reply
// could not say "not active" if it had failed. Neither text has an ACCOUNT, so a kill works
// without one.
TEST_F(TransactionTest, KillOfAFinishedOrderSaysItIsNotActive) {
  Run(WithNumber("TRANS_ID=5;ACTION=KILL_ORDER;ORDER_KEY={N};CLASSCODE=SPBFUT;SECCODE=RIZ1;",
                 resting));
  const Notifications again = Run(WithNumber(
      "TRANS_ID=6;ACTION=KILL_ORDER;ORDER_KEY={N};CLASSCODE=SPBFUT;SECCODE=RIZ1;", resting));
  ASSERT_EQ(Kinds(again), "R");
  // A finished order can still be found by its number, so the reply differs from the not-found
  // message that an unknown number gets.
  EXPECT_EQ(std::get<Reply>(again[0]).reply_code, kReplyRefused);
  EXPECT_EQ(std::get<Reply>(again[0]).message, WithNumber("Заявка {N} не активна", resting));
}

}  // namespace
}  // namespace velkor::market
