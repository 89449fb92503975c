#pragma once
// TDataTread: the market-data poller. Every 40 ms it reads the selected contract's best bid
// and offer, and, when they may have changed, the net position and the position's average price,
// out of the terminal in one reading; when any of the four changed since it last published, it
// hands all four to the window thread, waiting until they are shown. The quotes are read on every
// pass; from the table, a pass that reads the position reads the columns' descriptors too, and
// the passes in between read the two cells where those said, in the value row found anew. The
// position and the trades, which the average comes from, are read only when they may
// have changed: on the first pass and for a contract or terminal new to the poller, on every pass
// for a second after the position or its average changed or the library reported an order or a
// trade (the terminal's tables may follow one another and the report), on every pass while the
// position's average is not known or the contract has carried lots, and every 240 ms in any case;
// in between the last reading's position and average stand. An order or trade notification of the
// library has the next pass read them, and wakes the poller at once (Wake, from the library's own
// thread) unless that pass reads them anyway: a stream of reports runs no more passes than the
// period. Its readings fetch the terminal's tables in small blocks (16 KiB), as a pass needs only a
// few records of each. The first reading is published whatever it holds, so the labels are filled
// at once, and so is the first reading of a newly selected contract (or of a terminal found
// anew), whatever the previous one showed. While the terminal cannot be read nothing is
// published: a reading that failed tells nothing, but the first failure after a publication is
// said, so that the window stops showing values that may be gone. A publication the window
// refuses (it is being destroyed) ends the poller.

#include <atomic>
#include <chrono>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>

#include "platform/thread.h"
#include "platform/wake_relay.h"
#include "reader/terminal.h"
#include "reader/trade_tally.h"
#include "state/instrument.h"
#include "state/journal.h"
#include "state/shared_state.h"

namespace velkor {

// One reading of the four values the first tab shows.
struct PolledValues {
  std::int32_t Bid = 0;
  std::int32_t Offer = 0;
  std::int32_t Position = 0;
  std::int32_t AvgPrice = 0;

  friend bool operator==(const PolledValues&, const PolledValues&) = default;
};

// One reading of the four values for the instrument of `state`, in the terminal of `state` and
// by its quote source. The average price is the one the position counts from
// (trading/entry_price.h), and the reading follows the contract's carried lots in `state`; a
// reference taken for them from the market is said in `journal`. Nothing when the terminal
// cannot be read. `instrument` is set to the instrument read for. The trades are read through
// `tally`, the poller's own, when given.
// `earlier`, when given, is the last reading and what it was read for: when it is of the same
// terminal and instrument, its average was known (or it was flat) and no carried lots are
// followed, its position and average stand and neither the positions nor the trades are read;
// otherwise both are.
// Then the table's quotes are read at the columns' cells it found too, when it found them (the
// value row itself is found anew); otherwise, and from the book, the whole way, and `columns`,
// when given, is set to where the table's columns lie.
struct EarlierReading {
  PolledValues values;
  std::shared_ptr<const Instrument> instrument;
  std::shared_ptr<const Terminal> terminal;
  std::optional<QuoteColumns> columns;
};
std::optional<PolledValues> ReadPolledValues(SharedState& state,
                                             std::shared_ptr<const Instrument>& instrument,
                                             Journal& journal, char decimal_separator,
                                             TradeTally* tally = nullptr,
                                             const EarlierReading* earlier = nullptr,
                                             std::optional<QuoteColumns>* columns = nullptr);

class TDataTread final : public platform::Wakeable {
 public:
  // Hands `values`, read for `instrument`, to the window thread and waits until they are
  // shown; false when the window would not take them because it is being destroyed.
  using Publish = std::function<bool(const PolledValues& values,
                                     const std::shared_ptr<const Instrument>& instrument)>;
  using Sleep = std::function<void(std::chrono::milliseconds)>;
  using StopRequested = std::function<bool()>;
  // The first reading that failed after a publication; it must not wait for the window.
  using Unreadable = std::function<void()>;
  // The best bid or offer changed; told before the publication, and it must not wait for the
  // window either.
  using QuotesMoved = std::function<void()>;
  // Whether the library reported an order or a trade since the last look; true once however
  // many came.
  using Notified = std::function<bool()>;
  // Told before each sleep whether the next pass reads the position and the trades anyway (a
  // lively second, the trades' period run out): a report then need not end the sleep, so a
  // stream of them (the day's report at a connection) costs no more passes than the period.
  using ReadsAnyway = std::function<void(bool)>;

  static constexpr std::chrono::milliseconds kInterval{40};
  // The position and the trades are read at least every this many passes, and on every pass for
  // so many after a change or a notification.
  static constexpr int kTradesEvery = 6;
  static constexpr int kLivelyPasses = 25;

  // The thread is created suspended, one priority step below normal.
  TDataTread(SharedState& state, Journal& journal, char decimal_separator, Publish publish,
             Unreadable unreadable = {}, QuotesMoved moved = {});
  // Asks the thread to end and waits for it.
  ~TDataTread();
  TDataTread(const TDataTread&) = delete;
  TDataTread& operator=(const TDataTread&) = delete;

  void Resume() { thread_.Resume(); }
  // Asks the thread to end after the cycle it is in; does not wait.
  void Terminate() { thread_.Terminate(); }
  // True once the thread has ended.
  bool Finished() const { return thread_.Finished(); }
  // Any thread (the library's): an order or a trade was reported. The next pass reads the
  // position and the trades; unless it would anyway, the current or next sleep ends at once.
  void Wake() override {
    notified_.store(true);
    if (!reads_anyway_.load()) thread_.Wake();
  }

  // The thread's body, on the calling thread: the first publication, then read, publish on a
  // change, sleep, and look at the stop request, until it is set or a publication is refused.
  // Each pass takes one snapshot of the instrument, and looks at `notified` first.
  static void Execute(SharedState& state, Journal& journal, char decimal_separator,
                      const Publish& publish, const Sleep& sleep,
                      const StopRequested& stop_requested, const Unreadable& unreadable = {},
                      const QuotesMoved& moved = {}, const Notified& notified = {},
                      const ReadsAnyway& reads_anyway = {});

 private:
  std::atomic<bool> notified_{false};
  std::atomic<bool> reads_anyway_{false};
  platform::Thread thread_;
};

}  // namespace velkor
