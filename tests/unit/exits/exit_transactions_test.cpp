// The texts of the engine's transactions and their identifiers.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <memory>
#include <set>

#include "trading/exit_transaction_ids.h"
#include "trading/exit_transactions.h"

namespace velkor {
namespace {

TEST(ExitTransactionIds, UniqueWithinTheSessionAndEndingInTheirKindsDigit) {
  ExitTransactionIds ids;
  // One set serves all five times, so an identifier that comes back in a later second or after
  // midnight fails just as one repeated within its own second does.
  std::set<std::uint32_t> seen;
  // A busy second, one that follows it, and midnight.
  const platform::TimeOfDay times[] = {{12, 0, 5}, {12, 0, 5}, {12, 0, 6}, {23, 59, 59}, {0, 0, 0}};
  for (const platform::TimeOfDay& time : times) {
    for (int i = 0; i < 150; ++i) {
      // The digits run from 1 to 6, so 150 turns ask for 25 identifiers of each action at one time
      // of day: the action's digit alone cannot keep them apart.
      const auto action = static_cast<EngineAction>(1 + i % 6);
      const EngineTransactionId id = ids.Next(time, action);
      EXPECT_TRUE(seen.insert(id.value).second) << id.text;
      EXPECT_EQ(id.value % 10, static_cast<std::uint32_t>(action));
      EXPECT_EQ(id.text, std::to_string(id.value));
      EXPECT_GT(id.value, 1000u);  // above every hotkey's identifier
    }
  }
  // The time of day still shows in an identifier of a quiet second.
  EXPECT_EQ(ExitTransactionIds().Next({9, 30, 15}, EngineAction::StopPlaced).text, "93015002");
}

class ExitTexts : public ::testing::Test {
 protected:
  ExitTexts() {
    Instrument edz1;
    edz1.SecCode = "EDZ1";
    edz1.BaseContract = "ED";
    // Prices are whole numbers of 1/10000: 11750 / 10000 = 1.175, which the context's decimal
    // comma turns into 1,175.
    edz1.PriceScale = 10000;
    order.class_code = "SPBFUT";
    order.contract = std::make_shared<const Instrument>(edz1);
    // Larger than 32 bits can hold (4294967295), so a number cut short on its way into a text
    // would show.
    order.number = 5000000003;
    order.lots = 3;
  }
  ExitTextContext context{"ACC1", ','};
  EngineTransactionId id{"120000014", 120000014};
  ExitOrder order;
};

TEST_F(ExitTexts, NameTheOrdersOwnContract) {
  EXPECT_EQ(PlaceText(context, "SPBFUT", *order.contract, id, Side::Sell, 11750, 3).text,
            "TRANS_ID=120000014;ACTION=NEW_ORDER;CLASSCODE=SPBFUT;SECCODE=EDZ1;ACCOUNT=ACC1;"
            "OPERATION=S;PRICE=1,175;QUANTITY=3;TYPE=L;");
  // Asking for the 3 lots the order already has gives MODE=0 and a quantity of 0; the 5 lots asked
  // for next differ, so the mode becomes 1 and the quantity is written out.
  EXPECT_EQ(MoveText(context, order, id, 11760, 3).text,
            "TRANS_ID=120000014;ACTION=MOVE_ORDERS;CLASSCODE=SPBFUT;SECCODE=EDZ1;MODE=0; "
            "FIRST_ORDER_NUMBER=5000000003;FIRST_ORDER_NEW_PRICE=1,176; "
            "FIRST_ORDER_NEW_QUANTITY=0;");
  EXPECT_EQ(MoveText(context, order, id, 11760, 5).text,
            "TRANS_ID=120000014;ACTION=MOVE_ORDERS;CLASSCODE=SPBFUT;SECCODE=EDZ1;MODE=1; "
            "FIRST_ORDER_NUMBER=5000000003;FIRST_ORDER_NEW_PRICE=1,176; "
            "FIRST_ORDER_NEW_QUANTITY=5;");
  EXPECT_EQ(CancelText(context, order, id).text,
            "TRANS_ID=120000014;ACTION=KILL_ORDER;ORDER_KEY=5000000003;CLASSCODE=SPBFUT;"
            "SECCODE=EDZ1;ACCOUNT=ACC1;TYPE=L;");
}

TEST_F(ExitTexts, NothingForAPriceOrLotsNoOrderCanHave) {
  EXPECT_TRUE(PlaceText(context, "SPBFUT", *order.contract, id, Side::Sell, 0, 3).Empty());
  EXPECT_TRUE(PlaceText(context, "SPBFUT", *order.contract, id, Side::Sell, 1LL << 40, 3).Empty());
  EXPECT_TRUE(MoveText(context, order, id, 11760, 0).Empty());
  // A semicolon ends a field, so this account would put a second PRICE into the transaction; the
  // text must come back empty instead.
  context.account = "ACC1;PRICE=1";
  EXPECT_TRUE(PlaceText(context, "SPBFUT", *order.contract, id, Side::Sell, 11750, 3).Empty());
}

}  // namespace
}  // namespace velkor
