// The presses' own orders from the send to their end: replies matched to the oldest transaction
// of their shared identifier, status reports before or after the reply, trades, the order table's
// word, the lots that may still trade, and the cancels the loss limit makes due.

#include "trading/own_orders.h"

#include <gtest/gtest.h>

namespace velkor {
namespace {

const TransactionValues kRiz{"SPBFUT", "RIZ1", "ACC1", "RTS", ','};
const TransactionValues kLkz{"SPBFUT", "LKZ1", "ACC1", "LKOH", ','};

OwnOrders::Order NewOrder(std::uint32_t id, Side side, std::int32_t lots,
                          const TransactionValues& values = kRiz, bool closing = false) {
  return {id, values, side, lots, closing};
}

TEST(OwnOrdersTest, RepliesOfASharedIdentifierGoToTheOldestWaiting) {
  OwnOrders own;
  own.Sending(NewOrder(5, Side::Buy, 2));   // a placed buy
  own.Sending(NewOrder(5, Side::Buy, 0));   // a cancel of the last order
  own.Sending(NewOrder(5, Side::Sell, 3));  // a close
  EXPECT_EQ(own.Pending("RIZ1", Side::Buy), 2);
  EXPECT_EQ(own.Pending("RIZ1", Side::Sell), 3);
  own.OnReply(0, 3, 5, 101, "");  // the buy's
  own.OnReply(0, 3, 5, 0, "");    // the cancel's: it makes no order
  own.OnReply(0, 4, 5, 0, "");    // the close refused
  EXPECT_EQ(own.Pending("RIZ1", Side::Sell), 0);
  EXPECT_EQ(own.Numbers(), std::vector<double>{101});
  own.OnOrderStatus(5, 101, 0, 3);  // filled
  EXPECT_EQ(own.Pending("RIZ1", Side::Buy), 0);
  EXPECT_TRUE(own.Numbers().empty());
}

TEST(OwnOrdersTest, AReportBeforeTheReplyKeepsTheRepliesInStep) {
  OwnOrders own;
  own.Sending(NewOrder(1, Side::Buy, 1));
  own.Sending(NewOrder(1, Side::Buy, 2));
  // The first fills at once and is reported before its reply; the reply is still its own.
  own.OnOrderStatus(1, 201, 0, 3);
  EXPECT_EQ(own.Pending("RIZ1", Side::Buy), 2);
  own.OnReply(0, 3, 1, 201, "");
  own.OnReply(0, 3, 1, 202, "");
  EXPECT_EQ(own.Numbers(), std::vector<double>{202});
  // Trades and a balance bring the lots down.
  own.OnTrade(202, 1);
  EXPECT_EQ(own.Pending("RIZ1", Side::Buy), 1);
  own.OnOrderStatus(1, 202, 1, 1);
  EXPECT_EQ(own.Pending("RIZ1", Side::Buy), 1);
}

TEST(OwnOrdersTest, TheNumberMayComeInTheMessageAndTheTableEndsWhatIsNoLongerActive) {
  OwnOrders own;
  own.Sending(NewOrder(7, Side::Sell, 2));
  own.OnReply(0, 3, 7, 0, "Заявка зарегистрирована. Номер заявки: 5000000003, номер транзакции: 7");
  ASSERT_EQ(own.Numbers(), std::vector<double>{5000000003.0});
  OrderTableFacts facts;
  facts.found = {{5000000003.0, false}};
  own.Looked(facts);
  EXPECT_EQ(own.Pending("RIZ1", Side::Sell), 0);
}

TEST(OwnOrdersTest, ALibraryThatDidNotTakeItOrAnsweredItselfLeavesNothingToTrade) {
  OwnOrders own;
  own.NotSent(own.Sending(NewOrder(1, Side::Buy, 3)));
  EXPECT_EQ(own.Pending("RIZ1", Side::Buy), 0);
  own.Sending(NewOrder(1, Side::Buy, 3));
  own.OnReply(11, 0, 1, 0, "");
  EXPECT_EQ(own.Pending("RIZ1", Side::Buy), 0);
}

TEST(OwnOrdersTest, CancelAllTakesTheContractsOrdersNowOrWhenTheirNumberComes) {
  OwnOrders own;
  own.Sending(NewOrder(5, Side::Buy, 2));
  own.Sending(NewOrder(7, Side::Sell, 1));
  own.Sending(NewOrder(7, Side::Sell, 1, kLkz));        // another contract's
  own.Sending(NewOrder(9, Side::Sell, 2, kRiz, true));  // the automatic close
  own.OnReply(0, 3, 5, 301, "");
  const auto now = own.CancelAll("RIZ1");
  ASSERT_EQ(now.size(), 1u);
  EXPECT_EQ(now[0].number, 301);
  EXPECT_EQ(now[0].values.SecCode, "RIZ1");
  // The sell's number comes after: its cancel is due then, once.
  const auto due = own.OnReply(0, 3, 7, 302, "");
  ASSERT_TRUE(due.has_value());
  EXPECT_EQ(due->number, 302);
  EXPECT_FALSE(own.OnOrderStatus(7, 302, 1, 1).has_value());
  // The other contract's order and the close are left alone.
  EXPECT_FALSE(own.OnReply(0, 3, 7, 303, "").has_value());
  EXPECT_FALSE(own.OnReply(0, 3, 9, 304, "").has_value());
  EXPECT_EQ(own.Pending("RIZ1", Side::Sell, true), 2);
}

}  // namespace
}  // namespace velkor
