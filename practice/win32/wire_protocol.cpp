/*
 * Turns each message into one tab-separated line and back, keeping no state. An encoder lists the
 * kind and then the values in a fixed order, and JoinFields does the escaping. A decoder splits
 * the line, picks the message by its first field, and gives none unless the field count is exact
 * and the numbers and flags parse. Values are known by position alone, so a field added or moved
 * in an encoder has to change in its decoder too.
 */
#include "practice/win32/wire_protocol.h"

#include <vector>

#include "practice/win32/wire_text.h"

namespace velkor::practice {
namespace {

using Fields = std::vector<std::string>;

std::string Flag(bool on) {
  return on ? "1" : "0";
}

// Takes just the two forms Flag writes. None means an unreadable field, which is not the same as a
// flag that is off.
std::optional<bool> ParseFlag(const std::string& field) {
  if (field == "1") return true;
  if (field == "0") return false;
  return std::nullopt;
}

// Eight fields: the kind, the sequence number and six of the reply. The last is text and needs no
// parsing; its tabs were escaped, so it is still a single field here.
std::optional<TerminalMessage> DecodeReply(const Fields& f) {
  if (f.size() != 8) return std::nullopt;
  const auto seq = ParseInt64(f[1]);
  const auto result = ParseInt32(f[2]);
  const auto ext = ParseInt32(f[3]);
  const auto code = ParseInt32(f[4]);
  const auto trans_id = ParseUint32(f[5]);
  const auto order_num = ParseDoubleField(f[6]);
  // The sequence number is read as signed, so -1 is refused here instead of becoming a huge
  // unsigned value in the cast below. The largest one taken is 9223372036854775807.
  if (!seq || *seq < 0 || !result || !ext || !code || !trans_id || !order_num) return std::nullopt;
  return SeqReply{static_cast<std::uint64_t>(*seq),
                  market::Reply{*result, *ext, *code, *trans_id, *order_num, f[7]}};
}

// Nine of the eleven values must parse; class_code and sec_code (f[4] and f[5]) are taken as they
// come. is_sell travels as a whole number, not through ParseFlag, so a 2 would pass unchanged.
std::optional<TerminalMessage> DecodeOrder(const Fields& f) {
  if (f.size() != 12) return std::nullopt;
  const auto mode = ParseInt32(f[1]);
  const auto trans_id = ParseUint32(f[2]);
  const auto number = ParseDoubleField(f[3]);
  const auto price = ParseDoubleField(f[6]);
  const auto balance = ParseInt32(f[7]);
  const auto value = ParseDoubleField(f[8]);
  const auto is_sell = ParseInt32(f[9]);
  const auto status = ParseInt32(f[10]);
  const auto descriptor = ParseInt32(f[11]);
  if (!mode || !trans_id || !number || !price || !balance || !value || !is_sell || !status ||
      !descriptor)
    return std::nullopt;
  return market::OrderEvent{*mode,    *trans_id, *number,  f[4],    f[5],       *price,
                            *balance, *value,    *is_sell, *status, *descriptor};
}

// From f[4] to f[9] the positions match an order's, with qty in the place of balance. There is no
// status after them, so descriptor is f[10] here and f[11] in an order.
std::optional<TerminalMessage> DecodeTrade(const Fields& f) {
  if (f.size() != 11) return std::nullopt;
  const auto mode = ParseInt32(f[1]);
  const auto number = ParseDoubleField(f[2]);
  const auto order_number = ParseDoubleField(f[3]);
  const auto price = ParseDoubleField(f[6]);
  const auto qty = ParseInt32(f[7]);
  const auto value = ParseDoubleField(f[8]);
  const auto is_sell = ParseInt32(f[9]);
  const auto descriptor = ParseInt32(f[10]);
  if (!mode || !number || !order_number || !price || !qty || !value || !is_sell || !descriptor)
    return std::nullopt;
  return market::TradeEvent{*mode,  *number, *order_number, f[4],     f[5],
                            *price, *qty,    *value,        *is_sell, *descriptor};
}

}  // namespace

std::string HelloLine() {
  return JoinFields({"HELLO", "TRANS2QUIK", "1"});
}

// Compares the raw line before any splitting, so the whole greeting has to match: the same line
// ending in 2 is no greeting.
bool IsHelloLine(std::string_view line) {
  return line == HelloLine();
}

std::string EncodeWelcome(const Welcome& message) {
  return JoinFields({"WELCOME", Flag(message.server_connected)});
}
std::string EncodeRefused(const Refused& message) {
  return JoinFields({"REFUSED", message.reason});
}
std::string EncodeServerState(const ServerState& message) {
  return JoinFields({"SERVER", Flag(message.connected)});
}
std::string EncodeBye() {
  return "BYE";
}
std::string EncodeTransaction(const Transaction& message) {
  return JoinFields({"T", std::to_string(message.seq), message.text});
}
std::string EncodeReportRequest(const ReportRequest& message) {
  return JoinFields({"REPORT", message.orders ? "O" : "D"});
}
std::string EncodeReply(const SeqReply& message) {
  const market::Reply& r = message.reply;
  return JoinFields({"R", std::to_string(message.seq), std::to_string(r.result),
                     std::to_string(r.ext_error), std::to_string(r.reply_code),
                     std::to_string(r.trans_id), DoubleField(r.order_num), r.message});
}
std::string EncodeOrder(const market::OrderEvent& e) {
  return JoinFields({"O", std::to_string(e.mode), std::to_string(e.trans_id), DoubleField(e.number),
                     e.class_code, e.sec_code, DoubleField(e.price), std::to_string(e.balance),
                     DoubleField(e.value), std::to_string(e.is_sell), std::to_string(e.status),
                     std::to_string(e.descriptor)});
}
std::string EncodeTrade(const market::TradeEvent& e) {
  return JoinFields({"D", std::to_string(e.mode), DoubleField(e.number),
                     DoubleField(e.order_number), e.class_code, e.sec_code, DoubleField(e.price),
                     std::to_string(e.qty), DoubleField(e.value), std::to_string(e.is_sell),
                     std::to_string(e.descriptor)});
}

std::optional<LibraryMessage> DecodeLibraryLine(std::string_view line) {
  const Fields f = SplitFields(line);
  // f[0] is read before any size check, so SplitFields has to give at least one field even for an
  // empty line. The exact sizes turn extras away: BYE with a second field is no message.
  if (f[0] == "BYE" && f.size() == 1) return Bye{};
  if (f[0] == "REPORT" && f.size() == 2 && (f[1] == "O" || f[1] == "D"))
    return ReportRequest{f[1] == "O"};
  if (f[0] == "T" && f.size() == 3) {
    const auto seq = ParseInt64(f[1]);
    if (!seq || *seq < 0) return std::nullopt;
    return Transaction{static_cast<std::uint64_t>(*seq), f[2]};
  }
  return std::nullopt;
}

std::optional<TerminalMessage> DecodeTerminalLine(std::string_view line) {
  const Fields f = SplitFields(line);
  const std::string& kind = f[0];
  // These three decoders check the field count themselves; for the kinds below it is checked here.
  if (kind == "R") return DecodeReply(f);
  if (kind == "O") return DecodeOrder(f);
  if (kind == "D") return DecodeTrade(f);
  if (kind == "BYE" && f.size() == 1) return Bye{};
  if ((kind == "WELCOME" || kind == "SERVER") && f.size() == 2) {
    const auto on = ParseFlag(f[1]);
    // Tests whether the flag parsed, not its value: "0" gives an optional holding false and goes
    // on, while "2" ends here.
    if (!on) return std::nullopt;
    if (kind == "WELCOME") return Welcome{*on};
    return ServerState{*on};
  }
  if (kind == "REFUSED" && f.size() == 2) return Refused{f[1]};
  return std::nullopt;
}

}  // namespace velkor::practice
