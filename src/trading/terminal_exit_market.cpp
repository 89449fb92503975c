#include "trading/terminal_exit_market.h"

#include "reader/terminal.h"
#include "reader/terminal_snapshot.h"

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
  const Reading reading(*terminal);
  const auto contract_reading = [&](const Instrument& contract) {
    ContractReading r;
    r.position = reading.TradeSum(contract, contract.PositionBase);
    r.average = reading.AveragePrice(contract, r.position);
    r.table = reading.Position(contract, state_.Account);
    r.session_lots = static_cast<std::int32_t>(static_cast<std::uint32_t>(r.position) -
                                               static_cast<std::uint32_t>(contract.PositionBase));
    const PositionTrades explained = reading.TradesOfPosition(contract, r.position);
    r.explained_lots = explained.lots;
    r.explained_sum = explained.price_sum;
    r.table_explained_lots = r.explained_lots;
    r.table_explained_sum = r.explained_sum;
    if (r.table != r.position) {
      const PositionTrades held = reading.TradesOfPosition(contract, r.table);
      r.table_explained_lots = held.lots;
      r.table_explained_sum = held.price_sum;
    }
    return r;
  };

  ExitSnapshot snapshot;
  snapshot.current = contract_reading(*request.current);
  if (request.quotes) {
    const BookQuotes quotes =
        reading.BestQuotes(*request.current, state_.QuotesFromBook.load() == 1);
    snapshot.bid = quotes.bid;
    snapshot.offer = quotes.offer;
  }
  for (const auto& other : request.others) {
    const std::optional<Instrument> known = InTerminal(*other, *terminal, reading, state_);
    if (!known) return std::nullopt;
    snapshot.others.push_back(contract_reading(*known));
  }
  if (request.WantsOrders()) {
    snapshot.orders = LookUpOrders(&reading.Memory(), terminal->Layout(), request.order_numbers,
                                   request.find_other_active, request.known_numbers);
    if (!snapshot.orders) return std::nullopt;
  }
  if (reading.Failed()) return std::nullopt;
  return snapshot;
}

}  // namespace velkor
