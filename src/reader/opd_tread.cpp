/*
 * Polls quotes, position and average price for the current instrument on a background thread, and
 * hands them to a callback when they or the instrument change. Each pass takes one snapshot of the
 * shared instrument, reads through ReadPolledValues and compares the result with what was last
 * published. The constructor starts Execute on the thread; the loop ends when the callback returns
 * false or a stop is requested.
 */
#include "reader/opd_tread.h"

#include <utility>

#include "reader/quote_readers.h"
#include "reader/trade_readers.h"

namespace velkor {

PolledValues ReadPolledValues(const SharedState& state, const Instrument& instrument) {
  const platform::ProcessMemory* process = state.QuikProcess.get();
  const int layout = state.LayoutIndex;
  PolledValues values;
  if (state.QuotesFromBook.load() == 1) {
    const BookQuotes quotes = ReadBookQuotes(process, instrument.SecIndex, layout);
    values.Bid = quotes.bid;
    values.Offer = quotes.offer;
  } else {
    values.Bid = ReadTableQuote(process, instrument.ClassIndex, instrument.SecIndex,
                                state.BidColumn, layout);
    values.Offer = ReadTableQuote(process, instrument.ClassIndex, instrument.SecIndex,
                                  state.OfferColumn, layout);
  }
  values.Position = ReadPositionTable(process, instrument.SecCode, state.Account, layout);
  // Uses the position read just above, so the price belongs to the position published beside it.
  values.AvgPrice =
      ReadAveragePrice(process, instrument.SecIndex, values.Position, layout, instrument.PriceStep);
  return values;
}

// The thread holds `state` by reference, so the state must outlive it; the callback is moved in.
TDataTread::TDataTread(SharedState& state, Publish publish)
    : thread_([&state, publish = std::move(publish)](platform::Thread& self) {
        Execute(
            state, publish, [&self](std::chrono::milliseconds duration) { self.Sleep(duration); },
            [&self] { return self.Terminated(); });
      }) {}

TDataTread::~TDataTread() = default;

void TDataTread::Execute(const SharedState& state, const Publish& publish, const Sleep& sleep,
                         const StopRequested& stop_requested) {
  std::shared_ptr<const Instrument> shown_for = state.Instrument.Snapshot();
  PolledValues shown = ReadPolledValues(state, *shown_for);
  if (!publish(shown, shown_for)) return;
  for (;;) {
    std::shared_ptr<const Instrument> instrument = state.Instrument.Snapshot();
    const PolledValues polled = ReadPolledValues(state, *instrument);
    // Instruments are compared by pointer, so a new snapshot is published even if its values are
    // equal. Holding the old one in `shown_for` keeps its address from being reused.
    if (polled != shown || instrument != shown_for) {
      shown = polled;
      shown_for = std::move(instrument);
      if (!publish(shown, shown_for)) return;
    }
    sleep(kInterval);
    if (stop_requested()) return;
  }
}

}  // namespace velkor
