// What the gateway tells its journal: each transaction handed on, in words and as sent; each
// one the library would not take; each reply, carried out or refused, with the terminal's
// message, also when the reply's handler fails.

#include <gtest/gtest.h>

#include <stdexcept>

#include "core/cp1251.h"
#include "gateway/transaction_texts.h"
#include "support/recording_journal.h"
#include "unit/gateway/quik_fixture.h"

namespace velkor::testing {
namespace {

// Feeds transactions and library replies through a gateway built with a recording journal, then
// compares the journal's events by index, kind, words and detail. A send is journaled during the
// call itself, while a reply reaches the journal after the window's queue has run, so Reply drains
// it. The fake library holds the answers in shared state: a result or message set there stays for
// the sends that follow.
class QuikJournal : public QuikFixture {
 protected:
  QuikJournal() { CreateWithJournal(FakeApi()); }
  // The old component must go before the new one is built, since a second one listening at the
  // same time throws. This also replaces the component the base constructor made, which has no
  // journal.
  void CreateWithJournal(const Trans2QuikApi& api) {
    quik.reset();
    auto owned = std::make_unique<platform::HeadlessWindow>();
    window = owned.get();
    quik = std::make_unique<TQuik>(api, std::move(owned), system, &journal);
  }
  // The two zeros are the error code and the order number, which these tests leave out.
  void Reply(std::int32_t result, std::int32_t code, std::uint32_t trans_id, const char* text) {
    Fake().reply_callback(result, 0, code, trans_id, 0, Utf8ToCp1251(text).c_str());
    window->RunUntilIdle();
  }
  RecordingJournal journal;
};

constexpr const char* kBuyText =
    "TRANS_ID=1;ACTION=NEW_ORDER;CLASSCODE=SPBFUT;SECCODE=RIZ1;ACCOUNT=A;OPERATION=B;"
    "PRICE=150015;QUANTITY=2;TYPE=L;";
const Transaction kBuy{kBuyText, "купить 2 RIZ1 по 150015 (транзакция 1)", "1"};

// Two sends give three events: index 0 is the first send, 1 and 2 belong to the second. The
// refusal comes last, with code 11 in its words and the library's message, back in UTF-8, as its
// detail.
TEST_F(QuikJournal, ATransactionHandedOnIsJournaledAsSentAndARefusedOneAsRefused) {
  quik->SendTransaction(kBuy);
  Fake().send_result = 11;
  Fake().message = Utf8ToCp1251("нет связи");
  quik->SendTransaction(kBuy);
  const auto events = journal.Events();
  ASSERT_EQ(events.size(), 3u);
  EXPECT_EQ(events[0].kind, JournalKind::kSent);
  EXPECT_EQ(events[0].words, "купить 2 RIZ1 по 150015 (транзакция 1)");
  EXPECT_EQ(events[0].detail, kBuyText);
  EXPECT_EQ(events[2].kind, JournalKind::kRefused);
  EXPECT_EQ(events[2].words, "транзакция 1 не передана терминалу: код 11");
  EXPECT_EQ(events[2].detail, "нет связи");
}

// With no library message to quote, the detail is the gateway's own text.
TEST_F(QuikJournal, WithoutTheLibraryNothingIsHandedOnAndTheJournalSaysSo) {
  CreateWithJournal(Trans2QuikApi{});
  EXPECT_EQ(quik->SendTransaction(kBuy), kNoTrans2Quik);
  const auto events = journal.Events();
  ASSERT_EQ(events.size(), 2u);
  EXPECT_EQ(events[1].kind, JournalKind::kRefused);
  EXPECT_EQ(events[1].detail, "Не загружена библиотека TRANS2QUIK.DLL");
}

// Result 0 with code 3 is journaled as a reply; code 4 or a nonzero result makes it a refusal. The
// result is put in words when it is nonzero, as in "код 0, результат 11".
TEST_F(QuikJournal, EachReplyIsJournaledWithItsCodeAndMessage) {
  quik->OnReply = [](TQuik&, std::int32_t, std::int32_t, std::int32_t, std::uint32_t, double,
                     const std::string&) { throw std::runtime_error("handler failed"); };
  Reply(0, 3, 1, "Заявка зарегистрирована");
  Reply(0, 4, 7, "нет связи с сервером");
  Reply(11, 0, 5, "");  // the library's own answer for a terminal that went away
  const auto events = journal.Events();
  ASSERT_EQ(events.size(), 3u);
  EXPECT_EQ(events[0].kind, JournalKind::kReply);
  EXPECT_EQ(events[0].words, "транзакция 1: код 3");
  EXPECT_EQ(events[0].detail, "Заявка зарегистрирована");
  EXPECT_EQ(events[1].kind, JournalKind::kRefused);
  EXPECT_EQ(events[1].words, "транзакция 7: код 4");
  EXPECT_EQ(events[1].detail, "нет связи с сервером");
  EXPECT_EQ(events[2].kind, JournalKind::kRefused);
  EXPECT_EQ(events[2].words, "транзакция 5: код 0, результат 11");
}

// The decimal separator comes from the values, so 1.168 reads "1,168". The engine's id keeps its
// leading zero, which the number 930151 would lose, and the order number 5000000003, too big for
// 32 bits, is written out in full.
TEST(TransactionWordsTest, EachTransactionComesWithItsWords) {
  const TransactionValues v{"SPBFUT", "EDZ1", "A", "ED", ','};
  const EngineTransactionId id{"0930151", 930151};
  const Transaction made[] = {
      NewOrderText(v, kBuyAtOfferTransId, Side::Buy, 150015, 2),
      NewOrderText(v, id, Side::Sell, 1.168, 1),
      KillOrderText(v, kHotkeyOrderTransId, 5000000003.0),
      KillAllFuturesOrdersText(v),
      MoveOrdersText(v, id, 77, 150100),
      MoveOrdersText(v, id, 77, 9, 2),
  };
  const char* const words[] = {
      "купить 2 EDZ1 по 150015 (транзакция 1)",
      "продать 1 EDZ1 по 1,168 (транзакция 0930151)",
      "снять заявку 5000000003 (транзакция 5)",
      "снять все заявки по ED (транзакция 1000)",
      "передвинуть заявку 77 на 150100 (транзакция 0930151)",
      "передвинуть заявку 77 на 9, количество 2 (транзакция 0930151)",
  };
  const char* const ids[] = {"1", "0930151", "5", "1000", "0930151", "0930151"};
  for (std::size_t i = 0; i < std::size(made); ++i) {
    EXPECT_EQ(made[i].words, words[i]) << made[i].text;
    EXPECT_EQ(made[i].id, ids[i]) << made[i].text;
  }
  // A text that could not be made has no words either: nothing goes and nothing is journaled.
  EXPECT_TRUE(KillAllFuturesOrdersText({"SPBFUT", "RI;Z1", "A", "RTS", ','}).Empty());
}

}  // namespace
}  // namespace velkor::testing
