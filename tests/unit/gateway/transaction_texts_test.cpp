// The transaction texts, character by character, and the values that must never reach one.

#include "gateway/transaction_texts.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <limits>
#include <set>
#include <string>

namespace velkor {
namespace {

// The last member is the decimal separator: with ',' the price 1.3457 is printed as 1,3457. The
// tests change one member of this valid set at a time.
TransactionValues Values(char separator = ',') {
  return TransactionValues{"SPBFUT", "RIZ1", "SPBFUT", "RTS", separator};
}

EngineTransactionId Id(int hour, int minute, int second, EngineAction action) {
  return MakeEngineTransactionId(platform::TimeOfDay{hour, minute, second}, action);
}

// The text is HHMMSS followed by one digit for the action, so 9:30:15 with StopMoved (digit 1)
// gives "0930151". The value is that text read as a number.
TEST(EngineTransactionIdTest, IsTheTimeAndTheActionDigitAndTheNumberTheyMake) {
  struct Case {
    platform::TimeOfDay time;
    EngineAction action;
    const char* text;
    // Leading zeros survive only in the text: five seconds past midnight with StopPlaced is
    // "0000052" but 52 here, so the two are checked separately.
    std::uint32_t value;
  };
  const Case cases[] = {
      {{9, 30, 15}, EngineAction::StopMoved, "0930151", 930151},
      {{0, 0, 5}, EngineAction::StopPlaced, "0000052", 52},
      {{10, 0, 0}, EngineAction::StopCancelled, "1000003", 1000003},
      {{23, 59, 59}, EngineAction::TakePlaced, "2359595", 2359595},
      {{12, 34, 56}, EngineAction::TakeCancelled, "1234566", 1234566},
      {{0, 0, 0}, EngineAction::TakeMoved, "0000004", 4},
  };
  for (const Case& c : cases) {
    const EngineTransactionId id = MakeEngineTransactionId(c.time, c.action);
    EXPECT_EQ(id.text, c.text);
    EXPECT_EQ(id.value, c.value) << c.text;
  }
}

// Whole strings are compared, so the order of the pairs, the closing semicolon and the spaces
// inside MOVE_ORDERS all count.
TEST(TransactionTextsTest, EachTextCharacterByCharacter) {
  const TransactionValues v = Values();
  TransactionValues dot = Values('.');
  // An empty value is allowed: it leaves its key in place, as in "SECCODE=;ACCOUNT=;", and does
  // not empty the text.
  TransactionValues blank{"SPBFUT", "", "", "", ','};
  TransactionValues cyrillic = Values();
  // Non-ASCII letters must pass unchanged. Where char is signed their bytes are negative, so a
  // plain "below space" test for control characters would wrongly refuse them.
  cyrillic.Account = "Счёт-1";
  struct Case {
    Transaction built;
    const char* expected;
  };
  // Prices print without binary rounding noise, so 0.1 + 0.2 becomes 0,3, and a very small one
  // takes an exponent, 1E-5. Quantities of 0 and -2 are printed as given: the builders leave the
  // range of lots to their callers. An engine identifier goes in by its text, zeros included. A
  // move without a quantity gives MODE=0 and quantity 0; with 4 it gives MODE=1 and 4.
  const Case cases[] = {
      {NewOrderText(v, kBuyAtOfferTransId, Side::Buy, 150, 1),
       "TRANS_ID=1;ACTION=NEW_ORDER;CLASSCODE=SPBFUT;SECCODE=RIZ1;ACCOUNT=SPBFUT;OPERATION=B;"
       "PRICE=150;QUANTITY=1;TYPE=L;"},
      {NewOrderText(v, kSellAtBidTransId, Side::Sell, 1.3457, 3),
       "TRANS_ID=2;ACTION=NEW_ORDER;CLASSCODE=SPBFUT;SECCODE=RIZ1;ACCOUNT=SPBFUT;OPERATION=S;"
       "PRICE=1,3457;QUANTITY=3;TYPE=L;"},
      {NewOrderText(dot, kPlaceSellTransId, Side::Sell, 1.3456 + 0.0001, 10),
       "TRANS_ID=7;ACTION=NEW_ORDER;CLASSCODE=SPBFUT;SECCODE=RIZ1;ACCOUNT=SPBFUT;OPERATION=S;"
       "PRICE=1.3457;QUANTITY=10;TYPE=L;"},
      {NewOrderText(blank, kHotkeyOrderTransId, Side::Buy, -0.5, -2),
       "TRANS_ID=5;ACTION=NEW_ORDER;CLASSCODE=SPBFUT;SECCODE=;ACCOUNT=;OPERATION=B;"
       "PRICE=-0,5;QUANTITY=-2;TYPE=L;"},
      {NewOrderText(cyrillic, kHotkeyOrderTransId, Side::Sell, 0.00001, 0),
       "TRANS_ID=5;ACTION=NEW_ORDER;CLASSCODE=SPBFUT;SECCODE=RIZ1;ACCOUNT=Счёт-1;OPERATION=S;"
       "PRICE=1E-5;QUANTITY=0;TYPE=L;"},
      {NewOrderText(v, Id(23, 59, 59, EngineAction::TakePlaced), Side::Sell, 151200, 2),
       "TRANS_ID=2359595;ACTION=NEW_ORDER;CLASSCODE=SPBFUT;SECCODE=RIZ1;ACCOUNT=SPBFUT;"
       "OPERATION=S;PRICE=151200;QUANTITY=2;TYPE=L;"},
      {NewOrderText(v, Id(0, 0, 5, EngineAction::StopPlaced), Side::Buy, 0.1 + 0.2, 1),
       "TRANS_ID=0000052;ACTION=NEW_ORDER;CLASSCODE=SPBFUT;SECCODE=RIZ1;ACCOUNT=SPBFUT;"
       "OPERATION=B;PRICE=0,3;QUANTITY=1;TYPE=L;"},
      {KillOrderText(v, kHotkeyOrderTransId, 1234567890),
       "TRANS_ID=5;ACTION=KILL_ORDER;ORDER_KEY=1234567890;CLASSCODE=SPBFUT;SECCODE=RIZ1;"
       "ACCOUNT=SPBFUT;TYPE=L;"},
      {KillOrderText(v, Id(10, 0, 0, EngineAction::StopCancelled), 98765432101),
       "TRANS_ID=1000003;ACTION=KILL_ORDER;ORDER_KEY=98765432101;CLASSCODE=SPBFUT;SECCODE=RIZ1;"
       "ACCOUNT=SPBFUT;TYPE=L;"},
      {KillAllFuturesOrdersText(v),
       "TRANS_ID=1000;ACTION=KILL_ALL_FUTURES_ORDERS;CLASSCODE=SPBFUT;SECCODE=RIZ1;"
       "ACCOUNT=SPBFUT;BASE_CONTRACT=RTS;"},
      {MoveOrdersText(v, Id(9, 30, 15, EngineAction::StopMoved), 1234567890, 149.5),
       "TRANS_ID=0930151;ACTION=MOVE_ORDERS;CLASSCODE=SPBFUT;SECCODE=RIZ1;MODE=0; "
       "FIRST_ORDER_NUMBER=1234567890;FIRST_ORDER_NEW_PRICE=149,5; FIRST_ORDER_NEW_QUANTITY=0;"},
      {MoveOrdersText(v, Id(14, 5, 9, EngineAction::TakeMoved), 77, 151300, 4),
       "TRANS_ID=1405094;ACTION=MOVE_ORDERS;CLASSCODE=SPBFUT;SECCODE=RIZ1;MODE=1; "
       "FIRST_ORDER_NUMBER=77;FIRST_ORDER_NEW_PRICE=151300; FIRST_ORDER_NEW_QUANTITY=4;"},
  };
  for (const Case& c : cases)
    EXPECT_EQ(c.built.text, c.expected);
}

// Every builder, with the settings values it carries.
struct Builder {
  const char* name;
  // Names of the TransactionValues members that end up in this text. They must be spelled as in
  // the test's own list of fields, since the two are matched as strings.
  std::set<std::string> fields;
  std::function<std::string(const TransactionValues&)> build;  // the text
};

std::vector<Builder> Builders() {
  // The lambdas capture this by value because they are called after the function has returned.
  const EngineTransactionId id = Id(9, 30, 15, EngineAction::StopMoved);
  const std::set<std::string> order = {"ClassCode", "SecCode", "Account"};
  return {
      {"hotkey new order", order,
       [](const auto& v) { return NewOrderText(v, 1, Side::Buy, 150, 1).text; }},
      {"engine new order", order,
       [id](const auto& v) { return NewOrderText(v, id, Side::Sell, 150, 1).text; }},
      {"hotkey kill order", order, [](const auto& v) { return KillOrderText(v, 5, 1234).text; }},
      {"engine kill order", order, [id](const auto& v) { return KillOrderText(v, id, 1234).text; }},
      {"kill all",
       {"ClassCode", "SecCode", "Account", "BaseContract"},
       [](const auto& v) { return KillAllFuturesOrdersText(v).text; }},
      {"move",
       {"ClassCode", "SecCode"},
       [id](const auto& v) { return MoveOrdersText(v, id, 1234, 150).text; }},
      {"move with quantity",
       {"ClassCode", "SecCode"},
       [id](const auto& v) { return MoveOrdersText(v, id, 1234, 150, 2).text; }},
  };
}

// Checks both directions: a bad value empties every text that carries it, and leaves alone a text
// that does not. A bad Account, for example, stops an order but not a move, which has no ACCOUNT
// pair.
TEST(TransactionTextsTest, NoSettingsValueCanAddAPair) {
  const std::pair<const char*, std::string TransactionValues::*> fields[] = {
      {"ClassCode", &TransactionValues::ClassCode},
      {"SecCode", &TransactionValues::SecCode},
      {"Account", &TransactionValues::Account},
      {"BaseContract", &TransactionValues::BaseContract},
  };
  // A semicolon or equals sign could start a pair of its own: the first value would put a second
  // OPERATION into the text. The others hold control characters. The explicit length 3 keeps the
  // zero byte; without it the string would end at "A", which is a valid value.
  const std::string bad_values[] = {"SPBFUT;OPERATION=S",   "A=B",   "A;",  "=", "A\nB", "A\tB",
                                    std::string("A\0B", 3), "A\x1f", "\x01"};
  for (const Builder& builder : Builders()) {
    for (const auto& [field, member] : fields) {
      for (const std::string& bad : bad_values) {
        // Fresh values on each pass, so that exactly one member is bad.
        TransactionValues v = Values();
        v.*member = bad;
        const bool carried = builder.fields.count(field) > 0;
        EXPECT_EQ(builder.build(v).empty(), carried) << builder.name << ", " << field;
      }
    }
  }
}

TEST(TransactionTextsTest, ASeparatorOrNumberThatCouldCorruptTheTextGivesNoText) {
  const double nan = std::numeric_limits<double>::quiet_NaN();
  const double inf = std::numeric_limits<double>::infinity();
  const EngineTransactionId id = Id(9, 30, 15, EngineAction::StopMoved);
  // The digit is as harmful as the punctuation: with '5' as the separator, 1.5 would read 155.
  for (const char separator : {';', '=', '\n', '5'}) {
    // Printed as a number so that the newline is legible in a failure message.
    SCOPED_TRACE(static_cast<int>(separator));
    const TransactionValues v = Values(separator);
    EXPECT_TRUE(NewOrderText(v, 1, Side::Buy, 1.5, 1).Empty());
    // The separator is refused even though 1234 has no fraction to print with it.
    EXPECT_TRUE(KillOrderText(v, 5, 1234).Empty());
    EXPECT_TRUE(MoveOrdersText(v, id, 1234, 1.5).Empty());
    EXPECT_FALSE(KillAllFuturesOrdersText(v).Empty());  // it prints no number
  }
  // The separator is valid from here on, so an empty text can come only from the bad number or
  // identifier.
  const TransactionValues v = Values();
  EXPECT_TRUE(NewOrderText(v, id, Side::Buy, nan, 1).Empty());
  EXPECT_TRUE(NewOrderText(v, 1, Side::Sell, -inf, 1).Empty());
  // Order numbers are passed as floating point, so they can be infinite or NaN just as prices can.
  EXPECT_TRUE(KillOrderText(v, id, inf).Empty());
  EXPECT_TRUE(MoveOrdersText(v, id, nan, 150).Empty());
  EXPECT_TRUE(MoveOrdersText(v, id, 1234, inf, 1).Empty());
  // An engine identifier is copied in as text, so it is checked too: this one would bring in an
  // ACTION pair ahead of the real one.
  EXPECT_TRUE(MoveOrdersText(v, EngineTransactionId{"1;ACTION=KILL", 1}, 1234, 150).Empty());
}

}  // namespace
}  // namespace velkor
