#pragma once
// The practice market as the exit engine meets it in the program, in one process: its tables
// in a memory image that the program's own readers read, every transaction carried out as the
// practice terminal carries it out, and the notifications queued until the test, standing in for
// the window thread, delivers them. Faults on demand: a dropped link (a send fails), a terminal
// without its server (everything refused), the next N transactions refused, answers held back or
// lost, and memory that cannot be read. Safe to use from the engine's thread and the test's.

#include <cstdint>
#include <deque>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <string_view>
#include <vector>

#include "gateway/transaction_sink.h"
#include "platform/headless/sparse_memory.h"
#include "practice/image/terminal_image.h"
#include "practice/market/market.h"
#include "practice/win32/image_sync.h"
#include "state/shared_state.h"
#include "support/sparse_image_memory.h"
#include "trading/own_orders.h"
#include "trading/take_tread.h"
#include "unit/exits/exit_invariants.h"

namespace velkor::testing {

inline constexpr const char* kAccount = "ACC1";
// The library's result for a transaction sent without a link.
inline constexpr std::int32_t kNoLink = 11;

// The terminal's memory, readable or not as the test says.
class SwitchableMemory final : public platform::ProcessMemory {
 public:
  explicit SwitchableMemory(const platform::ProcessMemory& memory) : memory_(memory) {}
  bool Read(std::uint32_t address, void* out, std::size_t size) const override;
  void SetReadable(bool readable);
  std::uint64_t Reads() const;

 private:
  const platform::ProcessMemory& memory_;
  mutable std::mutex mutex_;
  bool readable_ = true;
  mutable std::uint64_t reads_ = 0;
};

class PracticeTerminal final : public TransactionSink {
 public:
  explicit PracticeTerminal(std::uint64_t seed = 1);

  std::int32_t SendTransaction(const Transaction& transaction) override;

  // Velkor's shared state over this terminal; Select publishes a contract as the instrument box
  // does.
  SharedState& State() { return state_; }
  void Select(std::string_view sec_code);
  // The contract as Select would publish it.
  Instrument InstrumentOf(std::string_view sec_code);

  // What the window thread does with the queued notifications: hands them to the engine in
  // order, and to the presses' own orders when given. Nothing while answers are held. Returns
  // the error texts the engine gave back.
  std::vector<std::string> Deliver(TTaketread& engine, OwnOrders* own = nullptr);

  // Dropping the link makes every send fail and every notification go unheard; when it comes
  // back the library reports every live order again, as it does after connecting.
  void DropLink(bool dropped);
  void DropServer(bool dropped);
  // The library's first report of a new subscription: every order of the day with the first
  // report's mode, then its end; broken off after `orders` when the link drops meanwhile.
  void ReportDay(std::size_t orders = SIZE_MAX);
  // Why a transaction cannot reach the exchange now, as the program asks its library.
  std::string LinkProblem() const;
  void RefuseNext(int transactions);
  void HoldAnswers(bool held);
  // The link breaks while answers are held: each held reply comes back as the library's own
  // failure, and the held order and trade reports are lost.
  void LoseHeldAnswers();
  void SetReadable(bool readable) { memory_.SetReadable(readable); }
  // The next N transactions are taken by the library and never reach the terminal: no answer
  // ever comes for them.
  void SwallowNext(int transactions);
  // Runs at every send, before the transaction is carried out, on the sending thread.
  void OnSend(std::function<void()> hook);

  // The trader: marketable orders by hotkey, and the terminal's own commands.
  void TraderBuys(std::string_view sec_code, int lots);
  void TraderSells(std::string_view sec_code, int lots);
  // A limit order of the trader's resting at `price`; its number.
  std::uint64_t TraderRests(std::string_view sec_code, bool sell, std::int64_t price, int lots,
                            std::uint32_t trans_id);
  // The position as the positions table holds it, with no trade: carried over, or changed
  // elsewhere.
  void SetPosition(std::string_view sec_code, std::int64_t net);
  // The crowd's book at these best prices, `lots` at every level.
  void Quotes(std::string_view sec_code, std::int64_t bid, std::int64_t offer,
              std::int64_t lots = 1000);
  void Fill(std::uint64_t order_number);
  void Cancel(std::uint64_t order_number);
  // The contract's quotes show no market: no bid and no offer in the table (0) and an empty
  // book (which the readers give as bid 0 and offer 99999999), until the market next moves.
  void ShowNoMarket(std::string_view sec_code);

  // The live orders that the engine sent, and a check of them against the positions.
  std::vector<market::Order> ExitOrders() const;
  // Every live order.
  std::vector<market::Order> LiveOrders() const;
  // The exit orders against the positions, and every trade since the last check against where
  // the position came from.
  std::vector<std::string> Misfits();
  std::int64_t Position(std::string_view sec_code) const;
  std::vector<std::string> Received() const;
  std::uint64_t Reads() const { return memory_.Reads(); }

 private:
  void Queue(market::Notifications events);
  void TraderOrder(std::string_view sec_code, int lots, bool sell);
  market::Notifications Carry(const std::string& text);

  mutable std::mutex mutex_;
  platform::SparseMemory sparse_;
  image::SparseImageMemory image_memory_{sparse_};
  image::TerminalImage image_;
  market::Market market_;
  practice::ImageSync sync_;
  SwitchableMemory memory_{sparse_};
  SharedState state_;
  int bid_column_ = -1;
  int offer_column_ = -1;
  std::deque<market::Notification> queued_;
  std::vector<std::string> received_;
  bool link_dropped_ = false;
  bool server_dropped_ = false;
  bool held_ = false;
  int refuse_next_ = 0;
  int swallow_next_ = 0;
  std::function<void()> on_send_;
  // Under the lock: the trades since the last look, against where the position came from. What
  // broke the rule stays reported.
  void FollowProvenance();
  PositionProvenance provenance_;
  std::vector<std::string> broken_provenance_;
};

}  // namespace velkor::testing
