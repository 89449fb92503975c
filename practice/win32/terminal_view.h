#pragma once
// What the terminal's window shows, copied out of the terminal so that the window thread never
// touches the market: the state of the links, every contract's book, the live orders, the
// positions and the last trades, and the text the window shows for one contract.

#include <cstdint>
#include <string>
#include <vector>

#include "practice/market/market.h"

namespace velkor::practice {

struct ContractView {
  market::Contract contract;
  std::vector<market::BookLevel> book;  // lowest price first
  market::Quotes quotes;
};

struct TerminalView {
  std::string version_text;
  int layout = 0;
  std::uint16_t port = 0;
  bool library_link_up = true;
  bool server_up = true;
  bool walking = true;
  int library_clients = 0;
  std::uint64_t journal_lines = 0;
  std::string problem;  // empty while all is well
  std::vector<ContractView> contracts;
  std::vector<market::Order> live_orders;
  std::vector<market::Position> positions;
  std::vector<market::Trade> last_trades;  // newest last
};

// The window's text for contract `contract` (UTF-8, lines ended by CR LF).
std::string FormatContractView(const TerminalView& view, int contract);
// One line about the links, for the window's status line.
std::string FormatStatusLine(const TerminalView& view);

}  // namespace velkor::practice
