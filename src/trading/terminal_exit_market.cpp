#include "trading/terminal_exit_market.h"

#include "reader/terminal.h"
#include "reader/terminal_snapshot.h"
#include "trading/entry_price.h"

namespace velkor {
namespace {

// A contract as this terminal knows it. The current contract is looked up whenever a terminal is
// found; a contract that only the ledger still protects may have been looked up in a terminal
// found before this one, and is then looked up here afresh, with its position base, as start-up
// looks the chosen one up.
std::optional<Instrument> InTerminal(const Instrument& contract, const Terminal& terminal,
                                     const Reading& reading, const SharedState& state) {
  if (contract.TerminalGeneration == terminal.Generation()) {
    if (contract.SecIndex < 0) return std::nullopt;
    return contract;
  }
  Instrument fresh = contract;
  fresh.ClassIndex = reading.ClassIndex(state.ClassCode);
  fresh.SecIndex = reading.SecurityIndex(fresh.ClassIndex, fresh.SecCode);
  if (fresh.SecIndex < 0) return std::nullopt;
  fresh.PriceStep = reading.PriceStep(fresh.SecIndex);
  const auto held = static_cast<std::uint32_t>(reading.Position(fresh, state.Account));
  const auto traded = static_cast<std::uint32_t>(reading.TradeSum(fresh, 0));
  fresh.PositionBase = static_cast<std::int32_t>(held - traded);
  fresh.TerminalGeneration = terminal.Generation();
  return fresh;
}

}  // namespace

void TerminalExitMarket::Remember(const Reading& reading, const Terminal& terminal,
                                  const Instrument& contract, bool from_book) {
  const std::optional<QuoteSpot> spot = reading.BestQuotesSpot(contract, from_book);
  if (!spot || reading.Failed()) {
    spot_.reset();
    return;
  }
  spot_ =
      KnownSpot{terminal.Generation(), contract.ClassIndex, contract.SecIndex, from_book, *spot};
}

std::optional<BookQuotes> TerminalExitMarket::Quotes(const Instrument& contract) {
  const std::shared_ptr<const Terminal> terminal = state_.QuikTerminal.Snapshot();
  if (!terminal || contract.TerminalGeneration != terminal->Generation() || contract.SecIndex < 0)
    return std::nullopt;
  const bool from_book = state_.QuotesFromBook.load() == 1;
  if (spot_ && spot_->generation == terminal->Generation() &&
      spot_->class_index == contract.ClassIndex && spot_->sec_index == contract.SecIndex &&
      spot_->from_book == from_book) {
    // The table's two cells in one call of their own; a book's node and levels through a
    // reading's pages, as they lie near one another.
    std::optional<Reading> book_pages;
    if (from_book) book_pages.emplace(*terminal);
    const std::optional<BookQuotes> quotes =
        LookAtQuoteSpot(book_pages ? &book_pages->Memory() : terminal->Process(), spot_->spot);
    if (quotes && !(book_pages && book_pages->Failed())) return quotes;
  }
  // The whole way, and the spot found anew on it.
  const Reading reading(*terminal);
  const BookQuotes quotes = reading.BestQuotes(contract, from_book);
  if (reading.Failed()) return std::nullopt;
  Remember(reading, *terminal, contract, from_book);
  return quotes;
}

std::optional<ExitSnapshot> TerminalExitMarket::Read(const ExitReadRequest& request) {
  const std::shared_ptr<const Terminal> terminal = state_.QuikTerminal.Snapshot();
  if (!terminal) return std::nullopt;
  // The current contract is read only once it has been looked up in this terminal: until then a
  // contract the terminal does not list, or one of another terminal, has no position to read,
  // which is not a flat one.
  if (request.current->TerminalGeneration != terminal->Generation() ||
      request.current->SecIndex < 0) {
    return std::nullopt;
  }
  const Reading reading(*terminal, tally_);
  const auto contract_reading = [&](const Instrument& contract, TradeTotals& session) {
    ContractReading r;
    session = reading.Trades(contract);
    // In wrapping signed 32-bit arithmetic, as the trades are added to the base.
    r.position = static_cast<std::int32_t>(static_cast<std::uint32_t>(contract.PositionBase) +
                                           static_cast<std::uint32_t>(session.net_lots));
    // A layout without the positions table leaves the trades' position the only one.
    r.table = terminal->Has(TerminalTable::kPositions) ? reading.Position(contract, state_.Account)
                                                       : r.position;
    return r;
  };

  ExitSnapshot snapshot;
  TradeTotals session;
  snapshot.current = contract_reading(*request.current, session);
  const bool from_book = state_.QuotesFromBook.load() == 1;
  const BookQuotes quotes = reading.BestQuotes(*request.current, from_book);
  // Found again on every reading: a look between two readings reads them where they lay.
  Remember(reading, *terminal, *request.current, from_book);
  if (request.quotes) {
    snapshot.bid = quotes.bid;
    snapshot.offer = quotes.offer;
  }
  // Not while the reading has failed: a position that was not read is not followed.
  if (!reading.Failed()) {
    const std::optional<EntryPrice> entry = SightEntryPrice(
        reading, *request.current, snapshot.current.table, session, quotes, state_.CarriedEntries);
    if (!entry) return std::nullopt;
    snapshot.current.average = entry->average;
    snapshot.reference = entry->reference;
    snapshot.reference_taken = entry->taken;
  }
  for (const auto& other : request.others) {
    const std::optional<Instrument> known = InTerminal(*other, *terminal, reading, state_);
    if (!known) return std::nullopt;
    TradeTotals others_session;
    snapshot.others.push_back(contract_reading(*known, others_session));
  }
  if (request.WantsOrders()) {
    snapshot.orders =
        orders_.LookUp(&reading.Memory(), terminal->Layout(), terminal->Generation(),
                       request.order_numbers, request.find_other_active, request.known_numbers);
    if (!snapshot.orders) return std::nullopt;
  }
  if (reading.Failed()) return std::nullopt;
  return snapshot;
}

}  // namespace velkor
