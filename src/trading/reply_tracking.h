#pragma once
// The terminal's notifications about the engine's own orders: the reply to a transaction, an
// order's status and a trade. Each recognises what concerns the stop or the take-profit and
// writes it into that side's fields, under the reply lock for its whole work; anything else is
// ignored.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "trading/take_tread.h"

namespace velkor {

// The terminal's reply code for a transaction carried out.
inline constexpr std::int32_t kReplyExecuted = 3;

// The order number a reply message gives when the reply carries none: the integer between the
// message's first ":" and the next ",", when the text after the colon that follows is an integer
// too. Otherwise the text that is not an integer.
struct ReplyOrderNumber {
  std::optional<std::int64_t> number;
  std::string not_an_integer;
};
ReplyOrderNumber ReadReplyOrderNumber(std::string_view message);

// The error text that names a piece of a reply message that is not an integer.
std::string NotAnIntegerText(std::string_view text);

// A reply to a transaction. When the reply of a carried-out transaction has no order number and
// its message does not give one, the side keeps waiting for the order's status report and the
// error text is returned, to be shown once the lock is free.
std::optional<std::string> TrackTransactionReply(TTaketread& engine, std::int32_t aReplyCode,
                                                 std::uint32_t aTransactionId, double aOrderNum,
                                                 std::string_view aMessage);

// An order's status report: its number, what is left of it and its status.
void TrackOrderReply(TTaketread& engine, std::uint32_t dwTransID, double dNumber,
                     std::int32_t nBalance, std::int32_t nStatus);

// A trade of the order `dONumber` for `nQty` lots.
void TrackTradeReply(TTaketread& engine, double dONumber, std::int32_t nQty);

}  // namespace velkor
