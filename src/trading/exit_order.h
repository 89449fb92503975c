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
  // Left by an earlier run of Velkor, as its file of live exit orders names it: taken over
  // once the terminal's report of it, carrying the identifier that made it, says it is live.
  // Until then nothing is sent about it, and no other exit of its contract is placed.
  kClaimed,
};

struct ExitOrder {
  std::uint64_t key = 0;  // the ledger's own name for the entry
  std::string class_code;
  std::shared_ptr<const Instrument> contract;
  ExitKind kind = ExitKind::Stop;
  Side side = Side::Sell;
  std::int32_t price = 0;  // the price it has, or the one its placing asks for
  std::int32_t lots = 0;   // the lots left, or the ones its placing asks for
  // The price its own price was worked out from (the average price, or the price behind a moved
  // stop trigger): an order is moved when this one drifts, never because its own price was made
  // marketable or rounded onto the grid. 0 for an order not worked out that way.
  std::int64_t basis = 0;
  double number = 0;  // the terminal's order number; 0 while unknown
  OrderState state = OrderState::kPlacing;
  // The identifier of the placing or move that made the order `number` (0 while unknown).
  std::uint32_t made_by = 0;

  // The transaction about it that waits for its answer (0 when none), and what a move asks.
  std::uint32_t trans_id = 0;
  std::int32_t move_price = 0;
  std::int32_t move_lots = 0;
  std::int64_t move_basis = 0;
  // Cycles the outstanding transaction has waited; past the limit its answer is overdue.
  int waited = 0;
  // Readings in a row in which the terminal's order table did not hold `number`.
  int absent = 0;
  bool overdue = false;
  // To be checked against the terminal's order table in the next reading.
  bool look_up = false;
  // The terminal reported the order cancelled while a move of it was outstanding: a move takes
  // the old order off, so only the move's answer tells what happened.
  bool cancel_seen = false;
  // Moves and cancels that failed in a row.
  Backoff backoff;

  // The order's life cycle. Each verb changes only these fields; the ledger, the replies, the
  // reconciling and the engine call them and set nothing by hand.

  // A move (`state` kMoving) or a cancel (kCancelling) of the order goes out under `id`.
  void StartTransaction(OrderState next, std::uint32_t id, std::int32_t new_price = 0,
                        std::int32_t new_lots = 0, std::int64_t new_basis = 0) {
    state = next;
    trans_id = id;
    move_price = new_price;
    move_lots = new_lots;
    move_basis = new_basis;
    waited = 0;
    overdue = false;
    cancel_seen = false;
  }
  // Nothing about the order waits any more: it is live as it was.
  void Settle() {
    state = OrderState::kLive;
    trans_id = 0;
    waited = 0;
    overdue = false;
    cancel_seen = false;
  }
  // The order made by the outstanding placing or move is the terminal's `new_number`: a move's
  // order has the price and lots the move asked for.
  void TakeOrderNumber(double new_number) {
    if (state == OrderState::kMoving) TakeMove();
    made_by = trans_id;
    number = new_number;
    Settle();
    backoff.Clear();
  }
  // A move without an answer whose old order has gone: the move made a new order, whose number
  // is awaited under the move's identifier.
  void AwaitMovedOrder() {
    TakeMove();
    state = OrderState::kPlacing;
    number = 0;
    overdue = true;
  }
  // The transaction is to go again: it did not reach the terminal, or the order it was about is
  // still there after it.
  void Resend() { Settle(); }
  // A claimed order the terminal reports live as `live_number` with `balance` lots left, made by
  // the transaction `reported_by`: it is the ledger's own from now on. A claimed move's order has
  // the price and lots the move asked.
  void TakeOver(double live_number, std::int32_t balance, std::uint32_t reported_by) {
    if (move_lots > 0 && live_number != number) TakeMove();
    move_price = move_lots = 0;
    move_basis = 0;
    made_by = reported_by;
    number = live_number;
    lots = balance > 0 ? balance : 0;
    Settle();
    absent = 0;
    look_up = false;
  }
  // The terminal (its notifications or its order table) showed the order: it exists.
  void Seen() {
    absent = 0;
    if (state == OrderState::kLive) look_up = false;
  }

  const std::string& SecCode() const { return contract->SecCode; }
  void TakeMove() {
    price = move_price;
    lots = move_lots;
    basis = move_basis;
  }
  bool Outstanding() const { return state != OrderState::kLive; }
  // The most lots that could trade if everything outstanding about it were carried out.
  std::int32_t Exposure() const {
    return state == OrderState::kMoving && move_lots > lots ? move_lots : lots;
  }
};

}  // namespace velkor
