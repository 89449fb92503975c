/*
 * Keeps running sums of the trade table per contract, so that a call need not walk the table again
 * from its start. Update decides whether the earlier sums still hold, starts the contract over if
 * they do not, and passes the new records of that contract to ContractTrades::Add. Add keeps the
 * totals and, for each direction, cumulative lots and money; OfPosition answers from those by
 * binary search where ReadPositionTrades would walk backwards. The reference Update returns points
 * into the tally's own map, so later calls change what it shows.
 */
#include "reader/trade_tally.h"

#include <algorithm>

#include "reader/record_list.h"
#include "reader/terminal_records.h"

namespace velkor {

using namespace records;

namespace {

// The wrapped sums of the readers, back as the signed values they stand for.
std::int64_t Signed(std::uint64_t value) {
  // The conversion is modular in C++20: the largest unsigned value comes back as -1.
  return static_cast<std::int64_t>(value);
}

}  // namespace

// Gives a whole record or none: one failed field rejects it, so half-read values never reach the
// sums.
std::optional<TradeTally::Record> TradeTally::ReadRecord(const TerminalMemory& memory,
                                                         const LayoutRow& row,
                                                         std::uint32_t address) {
  const TerminalAddress at{address};
  const auto security = memory.U16(at + row[kTradeSecurityOffset]);
  if (!security) return std::nullopt;
  const auto direction = memory.U16(at + row[kTradeDirectionOffset]);
  if (!direction) return std::nullopt;
  const auto price = memory.I32(at + row[kTradePriceOffset]);
  if (!price) return std::nullopt;
  const auto quantity = memory.I32(at + row[kTradeQuantityOffset]);
  if (!quantity) return std::nullopt;
  return Record{*security, *direction, *price, *quantity};
}

void ContractTrades::Add(std::uint16_t direction, std::int32_t price, std::int32_t quantity) {
  const bool buy = direction == kBuy;
  const std::int64_t lots = quantity;
  // The product of two 32-bit values is at most 2^62 in size, so it is exact before it goes over
  // to wrapping arithmetic.
  const auto amount = static_cast<std::uint64_t>(lots * std::int64_t{price});
  const auto net = static_cast<std::uint64_t>(totals_.net_lots);
  const auto cash = static_cast<std::uint64_t>(totals_.cash);
  totals_.net_lots =
      Signed(buy ? net + static_cast<std::uint64_t>(lots) : net - static_cast<std::uint64_t>(lots));
  totals_.cash = Signed(buy ? cash - amount : cash + amount);
  totals_.low = std::min(totals_.low, totals_.net_lots);
  totals_.high = std::max(totals_.high, totals_.net_lots);

  std::vector<Taken>& side = sides_[buy ? 0 : 1];
  // A negative quantity adds nothing here, matching the clamp in ReadPositionTrades, though it
  // does count in the totals above. It also keeps lots_through from falling, which the binary
  // search in OfPosition relies on.
  const std::int64_t counted = std::max<std::int64_t>(lots, 0);
  Taken taken;
  taken.price = price;
  // Buys of 4 at 90 and then 3 at 100 leave lots_through at 4 and 7, and amount_through at 360 and
  // 660.
  taken.lots_through =
      (side.empty() ? 0 : side.back().lots_through) + static_cast<std::uint64_t>(counted);
  taken.amount_through = (side.empty() ? 0 : side.back().amount_through) +
                         static_cast<std::uint64_t>(counted * std::int64_t{price});
  side.push_back(taken);
}

PositionTrades ContractTrades::OfPosition(std::int32_t position) const {
  PositionTrades result;
  if (position == 0) return result;
  const std::vector<Taken>& side = sides_[position > 0 ? 0 : 1];
  if (side.empty()) return result;
  const std::uint64_t wanted = position > 0 ? static_cast<std::uint64_t>(position)
                                            : static_cast<std::uint64_t>(-std::int64_t{position});
  const std::uint64_t all = side.back().lots_through;
  // The trades explain no more than the position, so all of them count and there is none to split.
  if (all <= wanted) {
    result.lots = Signed(all);
    result.price_sum = Signed(side.back().amount_through);
    return result;
  }
  // Walked from the newest, the lots run past the position inside the first trade whose lots,
  // with all those before it, come to more than the ones left out: that one is taken in part,
  // every later one whole.
  const std::uint64_t before_needed = all - wanted;
  // With the buys 4 at 90 and 3 at 100 and a position of 5, before_needed is 7 - 5 = 2. The first
  // entry above 2 is the one at 4, which gives 4 - 2 = 2 lots at 90, plus 660 - 360 = 300 for the
  // later trade: 480 in all. An entry is always found, because `wanted` is above 0 and so
  // before_needed is below `all`.
  const auto first_whole = std::upper_bound(
      side.begin(), side.end(), before_needed,
      [](std::uint64_t lots, const Taken& taken) { return lots < taken.lots_through; });
  const Taken& partial = *first_whole;
  const std::uint64_t partial_lots = partial.lots_through - before_needed;
  const std::uint64_t whole_amount = side.back().amount_through - partial.amount_through;
  result.lots = Signed(wanted);
  result.price_sum =
      Signed(whole_amount + partial_lots * static_cast<std::uint64_t>(std::int64_t{partial.price}));
  return result;
}

const ContractTrades& TradeTally::Update(const platform::ProcessMemory* process, int sec_index,
                                         LayoutRef layout, std::uint64_t generation) {
  // Clearing the map also ends the life of the references handed out for every contract.
  if (generation != generation_) {
    contracts_.clear();
    generation_ = generation;
  }
  Tallied& tally = contracts_[sec_index];
  const LayoutRow* row = layout.row();
  // A trade's security index is 16 bits wide: no trade belongs to an index outside them.
  if (row == nullptr || sec_index < 0 || sec_index > 0xFFFF) {
    tally = {};
    return tally.trades;
  }
  const TerminalMemory memory(process);
  const auto trades = RecordList::Trades(memory, *layout.get());
  // The cheap tests come first; the last record is read again only if the count and the place of
  // the table still fit.
  bool goes_on = tally.walked > 0 && trades.size() >= tally.walked && trades.Where() == tally.where;
  if (goes_on) {
    const auto last = trades.At(tally.walked - 1);
    std::optional<Record> record;
    // Read again to the same depth as before: another contract's record was kept with its security
    // alone and zeros elsewhere, so a full reading would not compare equal.
    if (last && tally.last_whole) {
      record = ReadRecord(memory, *row, *last);
    } else if (last) {
      if (const auto security = memory.U16(TerminalAddress{*last} + (*row)[kTradeSecurityOffset]))
        record = Record{*security};
    }
    // A failed read counts as a mismatch and leads to a fresh start.
    goes_on = record && *last == tally.last && *record == tally.last_record;
  }
  if (!goes_on) {
    // The sums and `walked` must go together: starting again at record 0 with the old sums would
    // count trades twice.
    tally = {};
    tally.where = trades.Where();
  }
  for (std::int32_t i = tally.walked; i < trades.size(); ++i) {
    const auto at = trades.At(i);
    if (!at) break;
    // Only the contract's own trades are read past their security, as the full walk reads them.
    const auto security = memory.U16(TerminalAddress{*at} + (*row)[kTradeSecurityOffset]);
    if (!security) break;
    Record record{*security};
    if (*security == sec_index) {
      const auto full = ReadRecord(memory, *row, *at);
      if (!full) break;
      record = *full;
      tally.trades.Add(record.direction, record.price, record.quantity);
    }
    // Moved on only after the record has been read and added, so a record whose read failed is
    // tried again by the next call and none is added twice.
    tally.walked = i + 1;
    tally.last = *at;
    tally.last_record = record;
    tally.last_whole = *security == sec_index;
  }
  return tally.trades;
}

}  // namespace velkor
