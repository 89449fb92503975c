#include "app/opd_tread.h"

#include <utility>

#include "reader/terminal_snapshot.h"
#include "trading/entry_price.h"
#include "trading/exit_journal.h"

namespace velkor {
namespace {

// A pass needs a few records: blocks of a table are read this large, not as large as a walk of
// a whole table wants them.
constexpr BlockSizes kPollerBlocks{16 * 1024};

}  // namespace

std::optional<PolledValues> ReadPolledValues(SharedState& state,
                                             std::shared_ptr<const Instrument>& instrument,
                                             Journal& journal, char decimal_separator,
                                             TradeTally* tally, const EarlierReading* earlier,
                                             std::optional<QuoteColumns>* columns) {
  const TerminalSnapshot snapshot = TakeSnapshot(state);
  instrument = snapshot.instrument;
  if (!snapshot) return std::nullopt;
  std::optional<Reading> own;
  const Reading& reading = tally != nullptr ? own.emplace(*snapshot.terminal, *tally, kPollerBlocks)
                                            : own.emplace(*snapshot.terminal, kPollerBlocks);
  PolledValues values;
  const bool from_book = state.QuotesFromBook.load() == 1;
  const bool same_as_earlier = earlier != nullptr && earlier->instrument == instrument &&
                               earlier->terminal == snapshot.terminal;
  BookQuotes quotes;
  if (!from_book && same_as_earlier && earlier->columns) {
    quotes = reading.TableQuotesAt(*instrument, *earlier->columns);
  } else {
    quotes = reading.BestQuotes(*instrument, from_book);
    if (columns != nullptr && !from_book) *columns = reading.QuoteColumnsOf(*instrument);
  }
  values.Bid = quotes.bid;
  values.Offer = quotes.offer;
  const bool position_stands = same_as_earlier &&
                               (earlier->values.Position == 0 || earlier->values.AvgPrice != 0) &&
                               !state.CarriedEntries.Of(instrument->SecCode);
  const Terminal& terminal = *snapshot.terminal;
  if (position_stands) {
    values.Position = earlier->values.Position;
    values.AvgPrice = earlier->values.AvgPrice;
  } else {
    // A layout without the positions or the trades still shows the quotes.
    if (terminal.Has(TerminalTable::kPositions) || terminal.Layout() == nullptr)
      values.Position = reading.Position(*instrument, state.Account);
    if (terminal.Has(TerminalTable::kTrades) || terminal.Layout() == nullptr) {
      const TradeTotals session = reading.Trades(*instrument);
      const std::optional<EntryPrice> entry = SightEntryPrice(
          reading, *instrument, values.Position, session, quotes, state.CarriedEntries);
      if (!entry) return std::nullopt;
      values.AvgPrice = entry->average;
      if (entry->taken) {
        journal.Record(ReferenceTakenEvent(instrument->SecCode, *entry->reference,
                                           instrument->PriceScale, decimal_separator));
      }
    }
  }
  if (reading.Failed()) return std::nullopt;
  return values;
}

TDataTread::TDataTread(SharedState& state, Journal& journal, char decimal_separator,
                       Publish publish, Unreadable unreadable, QuotesMoved moved)
    : thread_([this, &state, &journal, decimal_separator, publish = std::move(publish),
               unreadable = std::move(unreadable),
               moved = std::move(moved)](platform::Thread& self) {
        Execute(
            state, journal, decimal_separator, publish,
            [&self](std::chrono::milliseconds duration) { self.Sleep(duration); },
            [&self] { return self.Terminated(); }, unreadable, moved,
            [this] { return notified_.exchange(false); },
            [this](bool anyway) { reads_anyway_.store(anyway); });
      }) {}

TDataTread::~TDataTread() = default;

void TDataTread::Execute(SharedState& state, Journal& journal, char decimal_separator,
                         const Publish& publish, const Sleep& sleep,
                         const StopRequested& stop_requested, const Unreadable& unreadable,
                         const QuotesMoved& moved, const Notified& notified,
                         const ReadsAnyway& reads_anyway) {
  std::optional<PolledValues> shown;
  std::shared_ptr<const Instrument> shown_for;
  TradeTally tally;
  std::optional<EarlierReading> earlier;
  int passes = 0;  // since the position and the trades were last read
  int lively = 0;  // passes left that read them whatever the last reading held
  const auto reads_all = [&] { return !earlier || lively > 0 || passes + 1 >= kTradesEvery; };
  for (;;) {
    // An order or a trade the library reported may have moved the position, and the terminal's
    // tables may follow the report only a little later.
    if (notified && notified()) lively = kLivelyPasses;
    std::shared_ptr<const Instrument> instrument;
    // Taken before the reading's own: a terminal replaced in between only has the position and
    // the trades read once more.
    const std::shared_ptr<const Terminal> terminal = state.QuikTerminal.Snapshot();
    const bool read_all = reads_all();
    std::optional<QuoteColumns> columns;
    if (!read_all) columns = earlier->columns;
    const std::optional<PolledValues> polled =
        ReadPolledValues(state, instrument, journal, decimal_separator, &tally,
                         read_all ? nullptr : &*earlier, &columns);
    passes = read_all ? 0 : passes + 1;
    if (lively > 0) --lively;
    if (!polled) {
      earlier.reset();
    } else {
      // A position and its average may be followed by the other table; a quote move alone
      // tells nothing of the position.
      if (earlier && (polled->Position != earlier->values.Position ||
                      polled->AvgPrice != earlier->values.AvgPrice)) {
        lively = kLivelyPasses;
      }
      earlier = EarlierReading{*polled, instrument, terminal, columns};
    }
    if (polled && (!shown || *polled != *shown || instrument != shown_for)) {
      if (moved && (!shown || polled->Bid != shown->Bid || polled->Offer != shown->Offer)) moved();
      shown = polled;
      shown_for = std::move(instrument);
      if (!publish(*shown, shown_for)) return;
    } else if (!polled && shown) {
      // Shown anew, whatever it holds, once it reads again.
      shown.reset();
      shown_for.reset();
      if (unreadable) unreadable();
    }
    if (reads_anyway) reads_anyway(reads_all());
    sleep(kInterval);
    if (stop_requested()) return;
  }
}

}  // namespace velkor
