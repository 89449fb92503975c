#include "trading/terminal_exit_market.h"

#include "reader/layout_table.h"
#include "reader/quote_readers.h"
#include "reader/read_failures.h"
#include "reader/trade_readers.h"

namespace velkor {

std::optional<ExitSnapshot> TerminalExitMarket::Read(const ExitReadRequest& request) {
  const int layout = state_.LayoutIndex;
  if (!state_.QuikProcess || KnownLayoutRow(layout) == nullptr) return std::nullopt;
  // A contract the terminal does not list has no position to read, which is not a flat one.
  if (request.current->SecIndex < 0) return std::nullopt;
  for (const auto& other : request.others)
    if (other->SecIndex < 0) return std::nullopt;
  const FailedReadCounter memory(*state_.QuikProcess);
  const auto reading = [&](const Instrument& contract) {
    ContractReading r;
    r.position = SumTrades(&memory, contract.SecIndex, layout, contract.PositionBase);
    r.average =
        ReadAveragePrice(&memory, contract.SecIndex, r.position, layout, contract.PriceStep);
    return r;
  };

  ExitSnapshot snapshot;
  snapshot.current = reading(*request.current);
  if (request.quotes) {
    if (state_.QuotesFromBook.load() == 1) {
      const BookQuotes book = ReadBookQuotes(&memory, request.current->SecIndex, layout);
      snapshot.bid = book.bid;
      snapshot.offer = book.offer;
    } else {
      const Instrument& c = *request.current;
      snapshot.bid = ReadTableQuote(&memory, c.ClassIndex, c.SecIndex, state_.BidColumn, layout);
      snapshot.offer =
          ReadTableQuote(&memory, c.ClassIndex, c.SecIndex, state_.OfferColumn, layout);
    }
  }
  for (const auto& other : request.others)
    snapshot.others.push_back(reading(*other));
  if (request.WantsOrders()) {
    snapshot.orders =
        LookUpOrders(&memory, layout, request.order_numbers, request.find_other_active);
    if (!snapshot.orders) return std::nullopt;
  }
  if (memory.Failures() != 0) return std::nullopt;
  return snapshot;
}

}  // namespace velkor
