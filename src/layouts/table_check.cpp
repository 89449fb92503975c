/*
 * Reads the terminal's tables through a candidate layout and decides which of them can be relied
 * on. One Checker runs per call: books, positions, trades and orders in turn, then a comparison of
 * the position with the trades. The first failure stops the later stages and becomes the result's
 * text. Books and trades look securities up through a shared cache, which supplies the price step,
 * scale and quotes their prices are judged by. A table that passes and holds records is added to
 * the taken set, and the last stage depends on that set.
 */
#include "layouts/table_check.h"

#include <cmath>
#include <map>
#include <vector>

#include "core/number_text.h"
#include "layouts/market_sense.h"
#include "reader/order_lookup.h"
#include "reader/record_list.h"
#include "reader/security_records.h"
#include "reader/terminal_memory.h"
#include "reader/terminal_records.h"
#include "reader/trade_readers.h"

namespace velkor {
namespace {

using namespace records;

// The limits below are plausibility bounds: a count or value beyond them is treated as a sign that
// the column was read at the wrong place. The table sizes are tested before the records, so a wild
// count never starts a long walk.
constexpr std::int32_t kMostRecords = 10'000'000;
constexpr std::int32_t kMostPositions = 1'000'000;
constexpr std::int32_t kLargestNet = 10'000'000;
constexpr std::int32_t kLargestQuantity = 1'000'000;
// Below 2^53 (about 9.007e15), so whole numbers up to this limit are exact in a double and can be
// compared for equality.
constexpr double kLargestOrderNumber = 1e15;
// Also what ends the walk when the node links form a loop.
constexpr int kMostBooks = 100'000;
constexpr std::int32_t kMostLevels = 100'000;
// Records looked at from each end of a table: a column read at the wrong place, or a table that
// is none, reads wrong in every record, and the newest ones are those the readers use most.
constexpr std::int32_t kLookedAtEachEnd = 64;
// How far back from the newest trade a trade the interface reported is looked for.
constexpr std::int32_t kMostTradesBack = 100'000;

// Gives the indexes in ascending order without repeats, because the second loop starts no earlier
// than where the first one stops. For 1000 records it gives 0 to 63 and 936 to 999; for 100 the
// second start is max(64, 36) = 64, so all of them are covered. A count of zero gives an empty
// list.
std::vector<std::int32_t> Looked(std::int32_t count) {
  std::vector<std::int32_t> indexes;
  for (std::int32_t i = 0; i < count && i < kLookedAtEachEnd; ++i)
    indexes.push_back(i);
  for (std::int32_t i = std::max(kLookedAtEachEnd, count - kLookedAtEachEnd); i < count; ++i)
    indexes.push_back(i);
  return indexes;
}

std::string Number(double value) {
  return FormatNumber(value, ',');
}

// A fraction such as 12.5 differs from its floor and is refused, as are infinities and NaN.
bool WholeOrderNumber(double number) {
  return std::isfinite(number) && number >= 1 && number <= kLargestOrderNumber &&
         number == std::floor(number);
}

// A security as a trade names it.
struct Security {
  bool listed = false;  // its record reads as a security's
  std::string code;
  std::int32_t step = 0;
  // Ten to the power of the security's decimals: with 2 decimals it is 100, and a price of 12.34
  // is stored in records as 1234.
  std::int64_t scale = 1;
  std::optional<BookQuotes> quotes;  // where its quotes look like a market
};

// Serves a single Run. It keeps references to the layout and the input, so both must outlive it;
// CheckTables creates and runs it within one expression.
class Checker {
 public:
  Checker(const platform::ProcessMemory* process, const MemoryLayout& layout,
          const TableCheckInput& input)
      : process_(process), layout_(layout), row_(layout.row), memory_(process), input_(input) {}

  // PositionFollowsTrades must come last, since it looks at what the earlier stages put into
  // `taken`. After a failure the set is emptied, so a caller never gets a failure together with
  // tables that had passed before it.
  TableCheck Run() {
    if (HasTable(layout_, TerminalTable::kBook)) Books();
    if (Passed() && HasTable(layout_, TerminalTable::kPositions)) Positions();
    if (Passed() && HasTable(layout_, TerminalTable::kTrades)) Trades();
    if (Passed() && HasTable(layout_, TerminalTable::kOrders)) Orders();
    if (Passed()) PositionFollowsTrades();
    if (!Passed()) result_.taken = {};
    return result_;
  }

 private:
  bool Passed() const { return result_.failed.empty(); }
  // Keeps the first failure and ignores later ones. It returns void so that the checks can report
  // and leave with one `return Fail(...)`.
  void Fail(std::string what) {
    if (Passed()) result_.failed = std::move(what);
  }
  const LayoutEvidence* Evidence() const { return input_.evidence; }

  // Every node of the book list names a security of the list, and its levels are prices on
  // that security's step, from the lowest up.
  void Books() {
    // The row gives the place where the pointer to the first node is kept, not the node itself. A
    // zero pointer ends the list, so a list that starts with zero neither fails nor counts as
    // taken.
    std::optional<std::uint32_t> node = memory_.U32(row_[kBookFirstNodeAt]);
    if (!node) return Fail("стаканы не читаются");
    int nodes = 0;
    for (; *node != 0; ++nodes) {
      if (nodes >= kMostBooks) return Fail("в списке стаканов больше " + std::to_string(nodes));
      const std::string name = "стакан " + std::to_string(nodes);
      const TerminalAddress at = *node;
      const auto security = memory_.U32(at + kBookSecurityOffset);
      const auto levels = memory_.U32(at + kBookLevelsOffset);
      const auto count = memory_.I32(at + kBookLevelCountOffset);
      const auto next = memory_.U32(at + kBookNextOffset);
      // `next` is tested here along with the rest because the loop condition dereferences `node`
      // without asking whether it holds a value.
      if (!security || !levels || !count || !next) return Fail(name + " не читается");
      // The range is tested before the cast: 65537 cut to 16 bits would otherwise pass as security
      // 1.
      if (*security > 0xFFFF || !SecurityOf(static_cast<std::uint16_t>(*security)).listed)
        return Fail(name + ": нет инструмента " + std::to_string(*security));
      if (*count < 0 || *count > kMostLevels)
        return Fail(name + ": уровней " + std::to_string(*count));
      // The security is listed at this point, so its step has passed StepMakesSense and can divide
      // the prices below.
      const Security& of = SecurityOf(static_cast<std::uint16_t>(*security));
      // Starting from 0 makes the first price have to be positive, and each later one must be
      // strictly higher. With a step of 10, prices 100, 110, 120 pass, while a second 100 or a 105
      // fails.
      std::int64_t last = 0;
      for (std::int32_t i = 0; i < *count; ++i) {
        const std::string of_level = name + " " + of.code + ": уровень " + std::to_string(i);
        // The levels are an array of 4-byte pointers, each leading to a level record, so a price
        // takes two reads.
        const auto level = memory_.U32(TerminalAddress{*levels} + 4 * i);
        if (!level) return Fail(of_level + " не читается");
        // An unreadable price becomes 0, which is never above `last`, so it fails the test below
        // like a wrong price.
        const std::int32_t price =
            memory_.I32(TerminalAddress{*level} + kLevelPriceOffset).value_or(0);
        // Levels go from the lowest price up, each on the step.
        if (price <= last || price % of.step != 0)
          return Fail(of_level + " по цене " + std::to_string(price));
        last = price;
      }
      node = next;
    }
    if (nodes > 0) result_.taken.Add(TerminalTable::kBook);
  }

  void Positions() {
    const RecordList positions =
        RecordList::ThroughPointer(memory_, row_[kPositionCountAt], row_[kPositionPointersAt]);
    if (positions.size() > kMostPositions)
      return Fail("число позиций " + std::to_string(positions.size()));
    if (positions.size() == 0) {
      // Every trade leaves a position record for its account and contract.
      if (Evidence() != nullptr && !Evidence()->Trades().empty())
        Fail("в таблице позиций нет записей, хотя квик сообщал о сделках");
      return;
    }
    // Each record is tested here, not a sample from both ends as with trades and orders.
    for (std::int32_t i = 0; i < positions.size(); ++i) {
      if (!PositionRecord(positions.At(i)))
        return Fail("позиция " + std::to_string(i) + " не похожа на запись позиции");
    }
    result_.taken.Add(TerminalTable::kPositions);
  }

  // Both texts must look like codes, and the net is bounded on both sides because a short position
  // is negative.
  bool PositionRecord(std::optional<std::uint32_t> record) const {
    if (!record) return false;
    const TerminalAddress at = *record;
    const auto code =
        memory_.Text(at + kPositionCodeOffset, kPositionTextBytes, kPositionTextLength);
    const auto account =
        memory_.Text(at + kPositionAccountOffset, kPositionTextBytes, kPositionTextLength);
    const auto net = memory_.I32(at + kPositionNetOffset);
    return code && account && net && CodeLike(*code, kPositionTextLength) &&
           CodeLike(*account, kPositionTextLength) && *net >= -kLargestNet && *net <= kLargestNet;
  }

  void Trades() {
    const RecordList trades = RecordList::Trades(memory_, layout_);
    if (trades.size() > kMostRecords) return Fail("число сделок " + std::to_string(trades.size()));
    if (trades.size() > 0) {
      for (const std::int32_t i : Looked(trades.size())) {
        if (const std::string wrong = TradeRecordProblem(trades.At(i)); !wrong.empty())
          return Fail("сделка " + std::to_string(i) + ": " + wrong);
      }
    }
    // Runs for an empty table too, so a trade the interface has reported fails a trades table that
    // shows none.
    if (Evidence() != nullptr) {
      if (const std::string missing = MissingNotifiedTrade(trades); !missing.empty())
        return Fail("в таблице сделок нет сделки квика: " + missing);
    }
    if (trades.size() > 0) result_.taken.Add(TerminalTable::kTrades);
  }

  struct TradeFields {
    std::uint16_t security;
    std::uint16_t direction;
    std::int32_t price;
    std::int32_t quantity;
  };

  // Gives all four fields or nothing. Their offsets come from the layout's row, so this read is
  // itself a test of those columns, unlike the position record with its constant offsets.
  std::optional<TradeFields> ReadTrade(std::optional<std::uint32_t> record) const {
    if (!record) return std::nullopt;
    const TerminalAddress at = *record;
    const auto security = memory_.U16(at + row_[kTradeSecurityOffset]);
    const auto direction = memory_.U16(at + row_[kTradeDirectionOffset]);
    const auto price = memory_.I32(at + row_[kTradePriceOffset]);
    const auto quantity = memory_.I32(at + row_[kTradeQuantityOffset]);
    if (!security || !direction || !price || !quantity) return std::nullopt;
    return TradeFields{*security, *direction, *price, *quantity};
  }

  // What is wrong with a trade record; empty when it reads as a trade.
  std::string TradeRecordProblem(std::optional<std::uint32_t> record) {
    const auto trade = ReadTrade(record);
    if (!trade) return "запись не читается";
    if (trade->direction != kBuy && trade->direction != 1)
      return "направление " + std::to_string(trade->direction);
    if (trade->quantity < 1 || trade->quantity > kLargestQuantity)
      return "количество " + std::to_string(trade->quantity);
    // The security has to be settled before the price: an unlisted one keeps a step of 0, and the
    // remainder below would divide by it.
    const Security& security = SecurityOf(trade->security);
    if (!security.listed) return "нет инструмента " + std::to_string(trade->security);
    if (trade->price <= 0 || trade->price % security.step != 0) {
      return "цена " + std::to_string(trade->price) + " не на шаге " +
             std::to_string(security.step) + " у " + security.code;
    }
    // A security whose quotes do not look like a market skips this test, so its trades are judged
    // by step, side and quantity alone.
    if (security.quotes && !PriceNearQuotes(trade->price, *security.quotes, security.step)) {
      return "цена " + std::to_string(trade->price) + " далека от рынка " + security.code +
             ": бид " + std::to_string(security.quotes->bid) + ", оффер " +
             std::to_string(security.quotes->offer);
    }
    return {};
  }

  // Looks a security up once per check and remembers the outcome. The entry goes into the map
  // before its record is read, so each early return leaves it there as unlisted and the same index
  // is not read again. Callers may hold the returned reference while other securities are added,
  // because std::map does not move its elements.
  const Security& SecurityOf(std::uint16_t index) {
    const auto known = securities_.find(index);
    if (known != securities_.end()) return known->second;
    Security& security = securities_[index];
    const auto record = SecurityRecord(memory_, row_, index);
    if (!record) return security;
    const TerminalAddress at = *record;
    const auto code =
        memory_.Text(at + kSecurityCodeOffset, kSecurityCodeBytes, kSecurityCodeBytes);
    const auto step = memory_.I32(at + kSecurityPriceStepOffset);
    const auto decimals = memory_.U16(at + kSecurityDecimalsOffset);
    if (!code || !step || !decimals || !CodeLike(*code, kSecurityCodeBytes) ||
        !StepMakesSense(*step) || !DecimalsMakeSense(*decimals))
      return security;
    // Set once the code, step and decimals have all passed, so `listed` also promises a usable
    // step and code.
    security.listed = true;
    security.code = *code;
    security.step = *step;
    for (int d = 0; d < *decimals; ++d)
      security.scale *= 10;
    BookQuotes quotes = input_.quotes;
    if (index != input_.sec_index) {
      const auto class_index = memory_.I32(at + row_[kSecurityClassOffset]);
      if (class_index && *class_index >= 0) {
        quotes = {ReadTableQuote(process_, *class_index, index, input_.bid_column, layout_),
                  ReadTableQuote(process_, *class_index, index, input_.offer_column, layout_)};
      }
    }
    // Quotes that fail leave the optional empty but the security listed: a contract without a
    // market is still a contract.
    if (QuotesMakeSense(quotes, security.step)) security.quotes = quotes;
    return security;
  }

  // The first trade the interface reported that no trade record matches at its price, lots and
  // side (each record matching one), described; empty when every one is there.
  std::string MissingNotifiedTrade(const RecordList& trades) {
    // Each record can settle one reported trade, so two equal trades need two records. The count
    // in `left` ends the walk as soon as all are settled.
    const auto& notified = Evidence()->Trades();
    std::vector<bool> matched(notified.size(), false);
    std::size_t left = notified.size();
    // The walk goes from the newest record back: with 250,000 trades it covers indexes 249,999
    // down to 150,000. Trades the interface has just reported are near the start of it.
    const std::int32_t oldest = std::max(0, trades.size() - kMostTradesBack);
    for (std::int32_t i = trades.size() - 1; i >= oldest && left > 0; --i) {
      const auto trade = ReadTrade(trades.At(i));
      // An unreadable record ends the search, and whatever is still unmatched is then reported as
      // missing.
      if (!trade) break;
      const Security& security = SecurityOf(trade->security);
      // Without a listed security there is no scale to bring the reported price to the record's
      // units.
      if (!security.listed) continue;
      for (std::size_t n = 0; n < notified.size(); ++n) {
        const NotifiedTrade& t = notified[n];
        // The reported price is a decimal and the record's a whole number: 12.34 at scale 100
        // becomes 1234. Rounding is needed because the product in binary may land just beside the
        // whole number.
        if (matched[n] || t.quantity != trade->quantity || t.sell != (trade->direction != kBuy) ||
            std::llround(t.price * static_cast<double>(security.scale)) != trade->price)
          continue;
        matched[n] = true;
        --left;
        break;
      }
    }
    for (std::size_t n = 0; n < notified.size(); ++n) {
      if (matched[n]) continue;
      const NotifiedTrade& t = notified[n];
      return std::string(t.sell ? "продажа " : "покупка ") + std::to_string(t.quantity) + " по " +
             Number(t.price);
    }
    return {};
  }

  void Orders() {
    const RecordList orders = RecordList::Orders(memory_, layout_);
    if (orders.size() > kMostRecords) return Fail("число заявок " + std::to_string(orders.size()));
    for (const std::int32_t i : Looked(orders.size())) {
      const auto record = orders.At(i);
      const auto number =
          record ? memory_.F64(TerminalAddress{*record} + kOrderNumberOffset) : std::nullopt;
      const auto flags =
          record ? memory_.U32(TerminalAddress{*record} + kOrderFlagsOffset) : std::nullopt;
      // Covers both a missing record pointer and a failed read, since either leaves the optionals
      // empty.
      if (!number || !flags) return Fail("заявка " + std::to_string(i) + ": запись не читается");
      if (!WholeOrderNumber(*number))
        return Fail("заявка " + std::to_string(i) + ": номер " + Number(*number));
    }
    if (Evidence() != nullptr && !Evidence()->Orders().empty()) {
      std::vector<double> numbers;
      for (const NotifiedOrder& order : Evidence()->Orders())
        numbers.push_back(order.number);
      // All reported numbers are looked up in one call, and the loop below then asks for each
      // one's outcome.
      const auto facts = LookUpOrders(process_, layout_, numbers, false);
      if (!facts) return Fail("таблица заявок не читается");
      for (const NotifiedOrder& order : Evidence()->Orders()) {
        const OrderFact fact = facts->Of(order.number);
        if (fact == OrderFact::kAbsent)
          return Fail("в таблице заявок нет заявки " + Number(order.number));
        // The table may show an order's end before the interface reports it, never the other
        // way round.
        if (fact == OrderFact::kActive && !order.active) {
          return Fail("заявка " + Number(order.number) +
                      " в таблице заявок активна, а квик сообщил, что она снята или исполнена");
        }
      }
    }
    if (orders.size() > 0) result_.taken.Add(TerminalTable::kOrders);
  }

  // Compares the net in the positions table with the base plus the net of the trades: a base of 2
  // and trades netting -5 must show -3. It needs a base and both tables taken in this same run;
  // otherwise there is nothing to compare and nothing fails.
  void PositionFollowsTrades() {
    if (!input_.position_base || !result_.taken.Contains(TerminalTable::kPositions) ||
        !result_.taken.Contains(TerminalTable::kTrades))
      return;
    const std::int32_t held = ReadPositionTable(process_, input_.sec_code, input_.account, layout_);
    std::int32_t followed = 0;
    if (input_.tally != nullptr) {
      // Wrapping like signed 32-bit, as the walk adds them.
      const auto net = static_cast<std::uint32_t>(
          input_.tally->Update(process_, input_.sec_index, layout_, input_.generation)
              .Totals()
              .net_lots);
      // Added as unsigned because signed overflow is undefined in C++. For 2 and -5 the sum is
      // 4294967293, which turns back into -3.
      followed = static_cast<std::int32_t>(static_cast<std::uint32_t>(*input_.position_base) + net);
    } else {
      // SumTrades is handed the base as its starting value, so it is not added again here, unlike
      // with the tally's totals.
      followed = SumTrades(process_, input_.sec_index, layout_, *input_.position_base);
    }
    if (held != followed) {
      Fail("позиция " + std::string(input_.sec_code) + " по сделкам " + std::to_string(followed) +
           ", в таблице позиций " + std::to_string(held));
    }
  }

  const platform::ProcessMemory* process_;
  const MemoryLayout& layout_;
  const LayoutRow& row_;
  const TerminalMemory memory_;
  const TableCheckInput& input_;
  // Lives as long as the checker, so steps and quotes are read afresh for each check.
  std::map<std::uint16_t, Security> securities_;
  TableCheck result_;
};

}  // namespace

TableCheck CheckTables(const platform::ProcessMemory* process, const MemoryLayout& layout,
                       const TableCheckInput& input) {
  return Checker(process, layout, input).Run();
}

}  // namespace velkor
