#pragma once
// One exit order that Velkor sent, as the engine's ledger keeps it from the transaction that
// placed it until the terminal reports it ended or refuses its placing. It carries its own
// contract: every transaction about it names that contract, whichever one is selected now.

#include <cstdint>
#include <memory>
#include <string>

#include "gateway/transaction_texts.h"
#include "state/instrument.h"
#include "trading/exit_backoff.h"

namespace velkor {

enum class ExitKind : std::uint8_t { Stop, Take };

inline constexpr std::size_t IndexOf(ExitKind kind) {
  return kind == ExitKind::Stop ? 0 : 1;
}

enum class OrderState : std::uint8_t {
  // NEW_ORDER sent; its order number is not known yet. Also an order whose move may have been
  // carried out while its answer is missing: the moved order's number is not known either.
  kPlacing,
  // The terminal holds it and nothing about it waits for an answer.
  kLive,
  // MOVE_ORDERS sent for `number`: until the answer the order keeps its price and lots.
  kMoving,
  // KILL_ORDER sent for `number`.
  kCancelling,
};

struct ExitOrder {
  std::uint64_t key = 0;  // the ledger's own name for the entry
  std::string class_code;
  std::shared_ptr<const Instrument> contract;
  ExitKind kind = ExitKind::Stop;
  Side side = Side::Sell;
  std::int32_t price = 0;  // the price it has, or the one its placing asks for
  std::int32_t lots = 0;   // the lots left, or the ones its placing asks for
  double number = 0;       // the terminal's order number; 0 while unknown
  OrderState state = OrderState::kPlacing;

  // The transaction about it that waits for its answer (0 when none), and what a move asks.
  std::uint32_t trans_id = 0;
  std::int32_t move_price = 0;
  std::int32_t move_lots = 0;
  // Cycles the outstanding transaction has waited; past the limit its answer is overdue.
  int waited = 0;
  bool overdue = false;
  // To be checked against the terminal's order table in the next reading.
  bool look_up = false;
  // The terminal reported the order cancelled while a move of it was outstanding: a move takes
  // the old order off, so only the move's answer tells what happened.
  bool cancel_seen = false;
  // Moves and cancels that failed in a row.
  Backoff backoff;

  const std::string& SecCode() const { return contract->SecCode; }
  bool Outstanding() const { return state != OrderState::kLive; }
  // The most lots that could trade if everything outstanding about it were carried out.
  std::int32_t Exposure() const {
    return state == OrderState::kMoving && move_lots > lots ? move_lots : lots;
  }
};

}  // namespace velkor
