#pragma once
// The terminal's notifications about the engine's own orders, applied to its ledger: the reply
// to a transaction, an order's status and a trade. A reply is matched by the identifier of the
// transaction that waits for it (identifiers are unique, so a late answer finds nothing); a
// status report by the order's number, or by the identifier of the placing or move that made the
// order. A claimed order (one an earlier run left) is taken over only when the report carries the
// identifier the file gave it, of its kind, and says it is live. Anything else is ignored.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "trading/exit_ledger.h"

namespace velkor {

// The terminal's reply code for a transaction carried out.
inline constexpr std::int32_t kReplyExecuted = 3;
// An order's status as the terminal reports it; any other value is a filled order.
inline constexpr std::int32_t kOrderLive = 1;
inline constexpr std::int32_t kOrderCancelled = 2;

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

// What a notification did to an entry, for the sides and the journal.
struct LedgerChange {
  enum class What : std::uint8_t {
    kNone,               // it concerned no entry
    kConfirmed,          // a placing or move carried out, or a live order's new balance
    kPlacingRefused,     // the entry is gone
    kRefused,            // a move or cancel refused: the order stays as it was
    kUnknownOutcome,     // the library answered itself: whether the terminal got it is unknown
    kEnded,              // filled, or cancelled as the engine asked: the entry is gone
    kCancelledByOthers,  // cancelled, not by the engine: the entry is gone, the side barred
    kUnreadable,         // carried out, but its order number cannot be read from the message
    kTakenBack,          // the order of a given-up placing or move turned up: an entry again
    kTakenOver,          // a claimed order reported live under its identifier: the ledger's own
    kNotOurs,            // a claimed order reported under another identifier: the entry is gone
  };
  What what = What::kNone;
  ExitOrder order;      // the entry as the notification left it (or as it was when it went)
  std::string message;  // the terminal's message, or the error text of kUnreadable
};

// `aResult` other than 0 means that the library made the reply itself.
LedgerChange ApplyTransactionReply(ExitLedger& ledger, std::int32_t aResult,
                                   std::int32_t aReplyCode, std::uint32_t aTransactionId,
                                   double aOrderNum, std::string_view aMessage);
LedgerChange ApplyOrderStatus(ExitLedger& ledger, std::uint32_t dwTransID, double dNumber,
                              std::int32_t nBalance, std::int32_t nStatus);
LedgerChange ApplyTrade(ExitLedger& ledger, double dONumber, std::int32_t nQty);

}  // namespace velkor
