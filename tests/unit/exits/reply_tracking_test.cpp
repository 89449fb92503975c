#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "unit/exits/exit_fixture.h"

namespace velkor::testing {
namespace {

using ::testing::ElementsAre;
using ::testing::IsEmpty;

struct MessageCase {
  const char* name;
  std::string message;
  std::optional<std::int64_t> number;
  std::string not_an_integer;
};

class ReplyMessage : public ::testing::TestWithParam<MessageCase> {};

TEST_P(ReplyMessage, GivesTheNumberBetweenTheFirstColonAndTheComma) {
  const ReplyOrderNumber read = ReadReplyOrderNumber(GetParam().message);
  EXPECT_EQ(read.number, GetParam().number);
  EXPECT_EQ(read.not_an_integer, GetParam().not_an_integer);
}

INSTANTIATE_TEST_SUITE_P(
    Table, ReplyMessage,
    ::testing::Values(
        MessageCase{"Good", "Заявка зарегистрирована: 12345, остаток: 3", 12345, ""},
        MessageCase{"BlanksAround", "N: \t 12345 , rest :  0 ", 12345, ""},
        MessageCase{"NoCommaAfterTheFirstColon", "Заявка: 12345 остаток: 3", std::nullopt, ""},
        MessageCase{"FirstPartNotAnInteger", "Заявка: N12345, остаток: 3", std::nullopt, "N12345"},
        MessageCase{"SecondPartNotAnInteger", "Заявка: 12345, остаток: три", std::nullopt, "три"},
        MessageCase{"SecondPartMissing", "Заявка: 12345, остаток:", std::nullopt, ""}),
    [](const auto& info) { return info.param.name; });

class ReplyTest : public ::testing::Test, public ExitFixture {
 protected:
  // A stop placing waits for its answer, identifier 1200002.
  void StopPlacingSent() {
    SwitchOn(ExitKind::Stop);
    Buy(3, 900);
    Quotes(850, 851);
    Cycle();
  }
};

constexpr std::uint32_t kStopPlacingId = 1200002;

struct ReplyCase {
  const char* name;
  std::int32_t code;
  std::uint32_t id;
  double order;
  std::string message;
  // The stop afterwards.
  double order_num;
  std::int32_t status;
  std::int32_t pending;
  std::int32_t trans_id;
  std::optional<std::string> error;
};

class TransactionReply : public ReplyTest, public ::testing::WithParamInterface<ReplyCase> {};

TEST_P(TransactionReply, UpdatesTheSideItAnswers) {
  const ReplyCase& c = GetParam();
  StopPlacingSent();
  EXPECT_EQ(TrackTransactionReply(*engine, c.code, c.id, c.order, c.message), c.error);
  EXPECT_EQ(engine->StopOrderNum, c.order_num);
  EXPECT_EQ(engine->StopStatus, c.status);
  EXPECT_EQ(engine->StopPending, c.pending);
  EXPECT_EQ(engine->StopTransId, c.trans_id);
  EXPECT_EQ(engine->TakeOrderNum, 0);
}

INSTANTIATE_TEST_SUITE_P(
    Table, TransactionReply,
    ::testing::Values(
        ReplyCase{"CarriedOut", 3, kStopPlacingId, 12345, "", 12345, 1, 0, 1200002, {}},
        ReplyCase{"Refused", 6, kStopPlacingId, 0, "", 0, 0, 0, 0, {}},
        ReplyCase{"NumberFromTheMessage",
                  3,
                  kStopPlacingId,
                  0,
                  "Заявка: 12345, остаток: 3",
                  12345,
                  1,
                  0,
                  1200002,
                  {}},
        // Waits for the order's status report, and the trader is told.
        ReplyCase{"UnreadableMessage", 3, kStopPlacingId, 0, "Заявка: 12345 остаток: 3", 0, 1, 1,
                  1200002, "'' is not a valid integer value"},
        ReplyCase{"ReplyToACancel", 3, 1200003, 12345, "", 0, 0, 1, 1200002, {}},
        ReplyCase{"ReplyToAHotkey", 3, 5, 12345, "", 0, 0, 1, 1200002, {}}),
    [](const auto& info) { return info.param.name; });

TEST_F(ReplyTest, AReplyAfterTheStatusReportIsIgnored) {
  StopPlacingSent();
  TrackOrderReply(*engine, kStopPlacingId, 555, 3, kOrderLive);
  EXPECT_EQ(engine->StopPending, 0);
  TrackTransactionReply(*engine, 6, kStopPlacingId, 0, "");
  EXPECT_EQ(engine->StopOrderNum, 555);
  EXPECT_EQ(engine->StopTransId, static_cast<std::int32_t>(kStopPlacingId));
}

TEST_F(ReplyTest, AnOrderEnteredByHandMatchesNeitherSide) {
  SwitchBothOn();
  TrackOrderReply(*engine, 0, 999, 1, kOrderLive);
  TrackTradeReply(*engine, 999, 1);
  for (const ExitKind kind : {ExitKind::Stop, ExitKind::Take}) {
    EXPECT_EQ(Fields(kind).OrderNum, 0);
    EXPECT_EQ(Fields(kind).Status, 0);
    EXPECT_EQ(Fields(kind).Qty, 0);
  }
}

TEST_F(ReplyTest, AStatusReportCompletesASideWhoseReplyWasUnreadable) {
  StopPlacingSent();
  ASSERT_TRUE(TrackTransactionReply(*engine, 3, kStopPlacingId, 0, "no number"));
  EXPECT_THAT(Cycle(), IsEmpty());  // still waiting: nothing placed beside it
  TrackOrderReply(*engine, kStopPlacingId, 777, 3, kOrderLive);
  EXPECT_EQ(engine->StopOrderNum, 777);
  EXPECT_EQ(engine->StopPending, 0);
}

struct PartialFill {
  const char* name;
  bool status_first;
  std::int32_t qty;
  std::vector<std::string> next_cycle;
};

class PartialFillOfTheStop : public ReplyTest, public ::testing::WithParamInterface<PartialFill> {};

TEST_P(PartialFillOfTheStop, InEitherOrder) {
  StopPlacingSent();
  Accept(ExitKind::Stop, kStopOrder);
  if (GetParam().status_first) TrackOrderReply(*engine, 0, kStopOrder, 2, kOrderLive);
  TrackTradeReply(*engine, kStopOrder, 1);
  if (!GetParam().status_first) TrackOrderReply(*engine, 0, kStopOrder, 2, kOrderLive);
  EXPECT_EQ(engine->StopQty, GetParam().qty);
  Sell(1, 800);  // the lot that traded
  EXPECT_EQ(Cycle(), GetParam().next_cycle);
}

INSTANTIATE_TEST_SUITE_P(Table, PartialFillOfTheStop,
                         ::testing::Values(PartialFill{"TradeFirst", false, 2, {}},
                                           PartialFill{
                                               "StatusFirst", true, 1, {"move 102 to 800 qty 2"}}),
                         [](const auto& info) { return info.param.name; });

}  // namespace
}  // namespace velkor::testing
