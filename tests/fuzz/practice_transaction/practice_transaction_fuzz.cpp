// The practice market's transaction texts, from any bytes: each line of the input is one text
// handed to the market as the trading library hands it over ("~" alone: one step of the random
// walk). Every text gets exactly one reply, first; a text that splits cleanly keeps the rules of
// its fields; a reply that says the transaction was carried out gives its order number in its
// message the way a client reads it; and the market stays whole, each position the sum of its
// trades.

#include <cstddef>
#include <cstdint>
#include <map>
#include <string>
#include <utility>
#include <variant>

#include "fuzz/common/market_whole.h"
#include "practice/market/transaction_executor.h"
#include "practice/market/transaction_text.h"
#include "trading/reply_tracking.h"

namespace {

using namespace velkor::market;

bool KeyCharacter(char c) {
  return (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_';
}

void RequireWellSplit(std::string_view text) {
  const TransactionText split = SplitTransactionText(text);
  if (split.refusal) return;
  fuzz::Require(!split.fields.empty(), "a clean text has a field");
  for (std::size_t i = 0; i < split.fields.size(); ++i) {
    const TransactionField& field = split.fields[i];
    fuzz::Require(!field.key.empty(), "a key is not empty");
    for (const char c : field.key)
      fuzz::Require(KeyCharacter(c), "a key of capitals, digits and _");
    for (const char c : field.value) {
      const auto byte = static_cast<unsigned char>(c);
      fuzz::Require(c != ';' && c != '=' && byte != 0x7F && (byte >= 0x20 || c == '\t'),
                    "a value without a control byte, = or ;");
    }
    for (std::size_t j = 0; j < i; ++j)
      fuzz::Require(split.fields[j].key != field.key, "every key once");
    fuzz::Require(field.value.data() >= text.data() &&
                      field.value.data() + field.value.size() <= text.data() + text.size(),
                  "a value views its text");
  }
}

void RequireOneReplyFirst(const Notifications& out) {
  fuzz::Require(!out.empty() && std::holds_alternative<Reply>(out.front()), "a reply first");
  for (std::size_t i = 1; i < out.size(); ++i)
    fuzz::Require(!std::holds_alternative<Reply>(out[i]), "one reply only");
  const Reply& reply = std::get<Reply>(out.front());
  fuzz::Require(!reply.message.empty(), "a reply says what happened");
  if (reply.reply_code != kReplyExecuted) {
    fuzz::Require(out.size() == 1, "a refused text moves nothing");
    return;
  }
  const velkor::ReplyOrderNumber read = velkor::ReadReplyOrderNumber(reply.message);
  fuzz::Require(read.number && static_cast<double>(*read.number) == reply.order_num,
                "the message gives the reply's order number");
}

void RequirePositionsFromTrades(const Market& market) {
  std::map<std::pair<std::string, int>, std::int64_t> traded;
  for (const Trade& trade : market.Trades())
    traded[{trade.account, trade.contract}] += trade.is_sell ? -trade.quantity : trade.quantity;
  for (const Position& position : market.Positions())
    fuzz::Require(traded[{position.account, position.contract}] == position.net,
                  "a position is the sum of its trades");
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  Market market;
  for (const std::string_view line : fuzz::Lines(data, size, 64)) {
    if (line == "~") {
      market.Step();
    } else {
      RequireWellSplit(line);
      RequireOneReplyFirst(ExecuteTransaction(market, line));
    }
    fuzz::RequireMarketWhole(market);
  }
  RequirePositionsFromTrades(market);
  return 0;
}
