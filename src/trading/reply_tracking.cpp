#include "trading/reply_tracking.h"

#include <charconv>
#include <limits>
#include <mutex>

#include "trading/exit_orders.h"

namespace velkor {
namespace {

std::string_view Trimmed(std::string_view text) {
  const auto blank = [](char c) { return static_cast<unsigned char>(c) <= ' '; };
  while (!text.empty() && blank(text.front()))
    text.remove_prefix(1);
  while (!text.empty() && blank(text.back()))
    text.remove_suffix(1);
  return text;
}

// Decimal digits with an optional sign, nothing else.
std::optional<std::int64_t> ReadInteger(std::string_view text) {
  if (!text.empty() && text.front() == '+') text.remove_prefix(1);
  if (text.empty() || text.front() == '+') return std::nullopt;
  std::int64_t value = 0;
  const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
  if (error != std::errc() || end != text.data() + text.size()) return std::nullopt;
  return value;
}

// Removes the text up to and including the first `mark`; nothing when there is none.
std::string_view After(std::string_view text, char mark) {
  const auto at = text.find(mark);
  return at == std::string_view::npos ? text : text.substr(at + 1);
}

bool SameTransaction(std::uint32_t reported, std::int32_t kept) {
  return static_cast<std::int64_t>(reported) == static_cast<std::int64_t>(kept);
}

std::int32_t Clamped(std::int64_t value) {
  if (value < std::numeric_limits<std::int32_t>::min())
    return std::numeric_limits<std::int32_t>::min();
  if (value > std::numeric_limits<std::int32_t>::max())
    return std::numeric_limits<std::int32_t>::max();
  return static_cast<std::int32_t>(value);
}

// One side's part of a transaction reply; the error text when the message was not readable.
std::optional<std::string> TrackReplyFor(ExitFields side, std::int32_t aReplyCode,
                                         std::uint32_t aTransactionId, double aOrderNum,
                                         std::string_view aMessage) {
  if (aTransactionId == 0 || !SameTransaction(aTransactionId, side.TransId) || side.Pending != 1)
    return std::nullopt;
  if (aReplyCode == kReplyExecuted) {
    side.OrderNum = aOrderNum;
    side.Status = kOrderLive;
    ClearRefusals(side.Track);
    if (aOrderNum == 0) {
      const ReplyOrderNumber read = ReadReplyOrderNumber(aMessage);
      // The side stays waiting; the order's status report completes it.
      if (!read.number) return NotAnIntegerText(read.not_an_integer);
      side.OrderNum = static_cast<double>(*read.number);
    }
  } else {
    side.TransId = 0;
    if (side.Track.Moving) {
      // A refused move leaves the order where it was: it is still the side's order, also when
      // a flat cycle has meanwhile let go of its number, so that the next one cancels it.
      side.OrderNum = side.Track.MovedOrderNum;
      side.Price = side.Track.PriceBeforeMove;
      side.Qty = Clamped(static_cast<std::int64_t>(side.Qty) - side.Track.QtyAddedByMove);
    } else {
      side.OrderNum = 0;
    }
    CountRefusal(side.Track);
  }
  side.Track.Moving = false;
  side.Pending = 0;
  return std::nullopt;
}

void TrackOrderFor(ExitFields side, std::uint32_t dwTransID, double dNumber, std::int32_t nBalance,
                   std::int32_t nStatus) {
  const bool by_transaction = side.TransId != 0 && SameTransaction(dwTransID, side.TransId);
  const bool by_number = side.OrderNum != 0 && dNumber == side.OrderNum;
  if (!by_transaction && !by_number) return;
  side.OrderNum = dNumber;
  side.Status = nStatus;
  if (nBalance < side.Qty) side.Qty = nBalance;
  side.Pending = 0;
  side.Track.Moving = false;
  ClearRefusals(side.Track);
}

}  // namespace

ReplyOrderNumber ReadReplyOrderNumber(std::string_view message) {
  std::string_view rest = After(message, ':');
  const auto comma = rest.find(',');
  const std::string_view first =
      Trimmed(comma == std::string_view::npos ? std::string_view() : rest.substr(0, comma));
  const std::optional<std::int64_t> number = ReadInteger(first);
  if (!number) return {std::nullopt, std::string(first)};
  rest = comma == std::string_view::npos ? std::string_view() : rest.substr(comma + 1);
  const std::string_view second = Trimmed(After(rest, ':'));
  if (!ReadInteger(second)) return {std::nullopt, std::string(second)};
  return {number, {}};
}

std::string NotAnIntegerText(std::string_view text) {
  return "'" + std::string(text) + "' is not a valid integer value";
}

std::optional<std::string> TrackTransactionReply(TTaketread& engine, std::int32_t aReplyCode,
                                                 std::uint32_t aTransactionId, double aOrderNum,
                                                 std::string_view aMessage) {
  std::lock_guard lock(engine.ReplyLock());
  for (const ExitKind kind : {ExitKind::Stop, ExitKind::Take}) {
    if (auto error =
            TrackReplyFor(engine.Fields(kind), aReplyCode, aTransactionId, aOrderNum, aMessage))
      return error;
  }
  return std::nullopt;
}

void TrackOrderReply(TTaketread& engine, std::uint32_t dwTransID, double dNumber,
                     std::int32_t nBalance, std::int32_t nStatus) {
  std::lock_guard lock(engine.ReplyLock());
  for (const ExitKind kind : {ExitKind::Stop, ExitKind::Take})
    TrackOrderFor(engine.Fields(kind), dwTransID, dNumber, nBalance, nStatus);
}

void TrackTradeReply(TTaketread& engine, double dONumber, std::int32_t nQty) {
  std::lock_guard lock(engine.ReplyLock());
  for (const ExitKind kind : {ExitKind::Stop, ExitKind::Take}) {
    ExitFields side = engine.Fields(kind);
    if (dONumber != 0 && dONumber == side.OrderNum)
      side.Qty = Clamped(static_cast<std::int64_t>(side.Qty) - nQty);
  }
}

}  // namespace velkor
