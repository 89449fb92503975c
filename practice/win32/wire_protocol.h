#pragma once
// The messages between the practice trading library and the practice terminal, one a line (see
// wire_text.h for the line form). Both sides build and read them here, so they cannot drift.
//
//   library -> terminal                 terminal -> library
//   HELLO TRANS2QUIK 1                  WELCOME <server 0|1>   or   REFUSED <why>
//   T <seq> <transaction text>          R <seq> <the reply's fields>
//   REPORT O|D                          O <order event>   D <trade event>
//   BYE (answers the terminal's BYE)    SERVER <0|1>
//                                       BYE (the link is being closed)
//
// Every T gets exactly one R with its sequence number, in order. A REPORT gets every order (O)
// or trade (D) of the day in the first report's mode, then the event that ends the report, in
// line with the other answers. Texts are UTF-8.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <variant>

#include "practice/market/notifications.h"

namespace velkor::practice {

// No line of the protocol may be longer; a transaction text gets a quarter of it (escaping can
// double it).
inline constexpr std::size_t kMaxWireLine = 8u << 20;
inline constexpr std::size_t kMaxWireTransaction = 2u << 20;

std::string HelloLine();
bool IsHelloLine(std::string_view line);

struct Welcome {
  bool server_connected = true;
};
struct Refused {
  std::string reason;
};
struct ServerState {
  bool connected = true;
};
struct Bye {};
struct Transaction {
  std::uint64_t seq = 0;
  std::string text;
};
struct SeqReply {
  std::uint64_t seq = 0;
  market::Reply reply;
};
// The library asks for what is known of the day, as a subscription starts.
struct ReportRequest {
  bool orders = true;  // else the trades
};

using LibraryMessage = std::variant<Transaction, ReportRequest, Bye>;
using TerminalMessage = std::variant<Welcome, Refused, ServerState, SeqReply, market::OrderEvent,
                                     market::TradeEvent, Bye>;

std::string EncodeWelcome(const Welcome& message);
std::string EncodeRefused(const Refused& message);
std::string EncodeServerState(const ServerState& message);
std::string EncodeBye();
std::string EncodeTransaction(const Transaction& message);
std::string EncodeReportRequest(const ReportRequest& message);
std::string EncodeReply(const SeqReply& message);
std::string EncodeOrder(const market::OrderEvent& event);
std::string EncodeTrade(const market::TradeEvent& event);

// None for a line that is no message of that side.
std::optional<LibraryMessage> DecodeLibraryLine(std::string_view line);
std::optional<TerminalMessage> DecodeTerminalLine(std::string_view line);

}  // namespace velkor::practice
