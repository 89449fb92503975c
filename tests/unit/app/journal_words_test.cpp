// The journal's lines in words as the trader reads them: the counts agree with their words.
#include <gtest/gtest.h>

#include <string>

#include "trading/exit_journal.h"

namespace velkor {
namespace {

TEST(JournalWords, ACarriedPositionCountsItsLotsInRussian) {
  struct Case {
    std::int32_t carried_lots;
    const char* counted;
  };
  for (const Case& c : {Case{1, "1 лот не объясняется"}, Case{-3, "3 лота не объясняются"},
                        Case{5, "5 лотов не объясняются"}, Case{-21, "21 лот не объясняется"},
                        Case{12, "12 лотов не объясняются"}}) {
    const JournalEvent event =
        ReferenceTakenEvent("RIZ1", EntryReference{c.carried_lots, 1500105, false}, 10, ',');
    EXPECT_EQ(event.kind, JournalKind::kEngine);
    EXPECT_EQ(event.words, std::string("Позиция RIZ1: ") + c.counted +
                               " сделками сессии, выходы считаются от цены входа 150010,5 "
                               "(лучшая цена закрытия); настоящую можно ввести на первой вкладке");
  }
}

}  // namespace
}  // namespace velkor
