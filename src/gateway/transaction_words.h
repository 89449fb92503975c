#pragma once
// What a transaction text does, in the trader's words, for the journal: "купить 2 RIZ1 по
// 150015", "снять заявку 5000000003", ... Taken from the text itself, so it says what was
// really sent, whoever sent it.

#include <string>

namespace velkor {

// The words for a transaction text, ending with its identifier: "купить 2 RIZ1 по 150015
// (транзакция 1)". A text of another action is named by its action.
std::string DescribeTransaction(const std::string& text);

// The value of KEY in a transaction text ("" when it has none); blanks around keys are ignored.
std::string TransactionValue(const std::string& text, const std::string& key);

}  // namespace velkor
