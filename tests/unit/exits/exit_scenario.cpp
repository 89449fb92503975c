/*
 * Drives the engine one cycle at a time against the practice terminal and turns what the terminal
 * received into short texts that tests compare. Settle and Finish both advance through Step, which
 * gathers delivery errors in `errors` until Finish expects none. What was sent is found by
 * position: a caller notes the count of received transactions before acting, and SentSince reads
 * from there on.
 */
#include "unit/exits/exit_scenario.h"

#include <iostream>

#include "core/number_text.h"
#include "practice/market/contracts.h"
#include "unit/exits/exit_invariants.h"

namespace velkor::testing {

std::string Describe(const market::Order& order) {
  static const std::vector<market::Contract> contracts = market::DefaultContracts();
  // The order's contract is an index into the default contracts; one outside the list throws.
  const market::Contract& contract = contracts.at(static_cast<std::size_t>(order.contract));
  return contract.sec_code + (order.is_sell ? " S " : " B ") + std::to_string(order.balance) +
         " at " + FormatScaledPrice(order.price, contract.Scale(), '.');
}

ExitScenario::ExitScenario()
    : engine(
          terminal.State(), view, terminal, journal, [this] { return now; }, '.') {
  terminal.Quotes("RIZ1", 150000, 150010);
  // The scenarios written for a stop that rests at its own price; those of the stop at the
  // market say so.
  engine.SetStopFill({false, 50});
}

std::vector<std::string> ExitScenario::Step(int cycles) {
  const std::size_t before = terminal.Received().size();
  for (int i = 0; i < cycles; ++i) {
    engine.Cycle();
    for (std::string& error : terminal.Deliver(engine, own_orders))
      errors.push_back(std::move(error));
  }
  return SentSince(before);
}

std::vector<std::string> ExitScenario::SentSince(std::size_t before) const {
  std::vector<std::string> sent;
  const std::vector<std::string> received = terminal.Received();
  for (std::size_t i = before; i < received.size(); ++i) {
    // The trader's own transactions carry the hotkeys' identifiers.
    market::Order probe;
    // Only the identifier is filled in, as IsExitOrder is asked about nothing else here. A
    // transaction without TRANS_ID makes stoul throw.
    probe.trans_id = static_cast<std::uint32_t>(std::stoul(Pairs(received[i])["TRANS_ID"]));
    if (IsExitOrder(probe)) sent.push_back(Summary(received[i]));
  }
  return sent;
}

void ExitScenario::Settle(int limit) {
  // An answer delivered after a cycle is acted on in the next: two quiet cycles in a row.
  int quiet = 0;
  // A send in the first cycle with its answer delivered at once, then nothing, ends after three
  // cycles. Running into `limit` returns without failing the test.
  for (int i = 0; i < limit && quiet < 2; ++i) {
    const bool sent = !Step().empty();
    const ExitEngineView state = engine.View();
    bool waiting = false;
    for (const ExitOrder& order : state.Orders)
      waiting = waiting || order.Outstanding() || order.backoff.Holding();
    // An order still outstanding or backing off resets the count even when nothing was sent.
    quiet = sent || waiting ? 0 : quiet + 1;
  }
}

std::vector<std::string> ExitScenario::LiveExits() {
  std::vector<std::string> live;
  for (const market::Order& order : terminal.ExitOrders())
    live.push_back(Describe(order));
  return live;
}

std::uint64_t ExitScenario::ExitNumber(std::size_t i) const {
  return terminal.ExitOrders().at(i).number;
}

void ExitScenario::Finish() {
  Settle();
  EXPECT_THAT(terminal.Misfits(), ::testing::IsEmpty());
  EXPECT_THAT(errors, ::testing::IsEmpty());
  // HasFailure covers the whole running test, so an earlier failed check in its body prints the
  // logs too.
  if (!::testing::Test::HasFailure()) return;
  for (const JournalEvent& event : journal.Events())
    std::cout << "  journal: " << event.words << " | " << event.detail << "\n";
  for (const std::string& text : terminal.Received())
    std::cout << "  received: " << text << "\n";
}

}  // namespace velkor::testing
