#include "app/opd_tread.h"

#include <utility>

#include "reader/terminal_snapshot.h"

namespace velkor {

std::optional<PolledValues> ReadPolledValues(const SharedState& state,
                                             std::shared_ptr<const Instrument>& instrument) {
  const TerminalSnapshot snapshot = TakeSnapshot(state);
  instrument = snapshot.instrument;
  if (!snapshot) return std::nullopt;
  const Reading reading(*snapshot.terminal);
  PolledValues values;
  const BookQuotes quotes = reading.BestQuotes(*instrument, state.QuotesFromBook.load() == 1);
  values.Bid = quotes.bid;
  values.Offer = quotes.offer;
  // A layout without the positions or the trades still shows the quotes.
  const Terminal& terminal = *snapshot.terminal;
  if (terminal.Has(TerminalTable::kPositions) || terminal.Layout() == nullptr)
    values.Position = reading.Position(*instrument, state.Account);
  if (terminal.Has(TerminalTable::kTrades) || terminal.Layout() == nullptr)
    values.AvgPrice = reading.AveragePrice(*instrument, values.Position);
  if (reading.Failed()) return std::nullopt;
  return values;
}

TDataTread::TDataTread(SharedState& state, Publish publish, Unreadable unreadable)
    : thread_([&state, publish = std::move(publish),
               unreadable = std::move(unreadable)](platform::Thread& self) {
        Execute(
            state, publish, [&self](std::chrono::milliseconds duration) { self.Sleep(duration); },
            [&self] { return self.Terminated(); }, unreadable);
      }) {}

TDataTread::~TDataTread() = default;

void TDataTread::Execute(const SharedState& state, const Publish& publish, const Sleep& sleep,
                         const StopRequested& stop_requested, const Unreadable& unreadable) {
  std::optional<PolledValues> shown;
  std::shared_ptr<const Instrument> shown_for;
  for (;;) {
    std::shared_ptr<const Instrument> instrument;
    const std::optional<PolledValues> polled = ReadPolledValues(state, instrument);
    if (polled && (!shown || *polled != *shown || instrument != shown_for)) {
      shown = polled;
      shown_for = std::move(instrument);
      if (!publish(*shown, shown_for)) return;
    } else if (!polled && shown) {
      // Shown anew, whatever it holds, once it reads again.
      shown.reset();
      shown_for.reset();
      if (unreadable) unreadable();
    }
    sleep(kInterval);
    if (stop_requested()) return;
  }
}

}  // namespace velkor
