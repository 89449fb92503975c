// The main window's layouts beyond the built-in ones: layouts.ini read at start-up and named in
// the journal, the check a terminal read by one of its layouts passes before it is used and
// again every second while it is, the trading interface's reports it is checked against, the
// finder's button, and the tables a layout may lack.

#include <chrono>

#include "app/instrument_table.h"
#include "app/journal_messages.h"
#include "app/layout_finding.h"
#include "app/terminal_session.h"
#include "app/unit1.h"
#include "app/window_messages.h"
#include "core/trim.h"
#include "layouts/layout_check.h"
#include "layouts/layout_line.h"
#include "reader/terminal.h"
#include "reader/terminal_discovery.h"
#include "trading/journal_said.h"
#include "trading/reply_tracking.h"

namespace velkor {
namespace {

// The builds of the built-in table whose rows have addresses: "5.12.160, 5.17.167, ...".
std::string BuiltInBuilds() {
  std::string text;
  for (const KnownBuild& known : KnownBuilds) {
    if (BuiltInLayout(known.layout) == nullptr) continue;
    text += (text.empty() ? "" : ", ") + BuildText({known.major, known.minor, known.build, {}});
  }
  return text;
}

// The row of layouts.ini that a terminal of its build is read by: "5.19.77".
std::string RowName(const Terminal& terminal) {
  const platform::FileVersion& version = terminal.Version();
  return BuildText({version.major, version.minor, version.build, {}});
}

// The words are in the genitive plural because they complete "нет таблицы ..." in a refusal. A new
// enumerator needs its word here, or the message would end without a name.
const char* TableWords(TerminalTable table) {
  switch (table) {
    case TerminalTable::kPositions:
      return "позиций";
    case TerminalTable::kTrades:
      return "сделок";
    case TerminalTable::kOrders:
      return "заявок";
    case TerminalTable::kBook:
      return "стаканов";
  }
  return "";
}

}  // namespace

void TForm1::LoadLayouts() {
  layout_file_ = ReadLayoutFile(system_.ExecutableFolder() + kLayoutFileName);
  if (layout_file_.Rejected()) {
    layouts_ = BuildLayouts();
    journal_.Record(Said(kLayoutFileNotTaken, {}, layout_file_.ErrorText()));
  } else {
    layouts_ = BuildLayouts(layout_file_.builds);
  }
  std::string added;
  for (const AddedBuild& build : layouts_.Added())
    added += (added.empty() ? "" : ", ") + BuildText(build);
  JournalEvent known = Said(kLayoutsKnown, {BuiltInBuilds()});
  if (!added.empty()) known.words += Filled(kLayoutsAdded, {added});
  journal_.Record(std::move(known));
}

std::optional<std::string> TForm1::OwnLayoutRefusal(FoundTerminal& found) {
  const Terminal& terminal = *found.terminal;
  if (!terminal.OwnLayout()) return std::nullopt;
  layout_evidence_.Attach(terminal.ProcessId());
  // Refused while this very terminal was read by it: refused until the terminal or the row
  // changes.
  if (refused_layout_ && refused_layout_->process_id == terminal.ProcessId() &&
      refused_layout_->layout == *terminal.Layout()) {
    return OwnLayoutRefusalLine(terminal, refused_layout_->why);
  }
  const LayoutCheck check = CheckTerminalLayout(
      terminal,
      {state_.ClassCode, state_.Instrument.Snapshot()->SecCode, state_.Account, &layout_evidence_});
  if (!check.passed) return OwnLayoutRefusalLine(terminal, check.failed);
  own_layout_refusal_.clear();
  own_layout_doubt_.clear();
  own_layout_looks_ = 0;
  // The positions, trades and orders are taken at a check again a whole second on: by then the
  // trading interface has reported the orders and trades it knows, and they must be there.
  TableSet at_once;
  if (check.taken.Contains(TerminalTable::kBook)) at_once.Add(TerminalTable::kBook);
  found.terminal = std::make_shared<Terminal>(terminal, at_once, terminal.Generation());
  return std::nullopt;
}

std::optional<std::string> TForm1::OwnLayoutMismatch(const FoundTerminal& found) {
  if (!found.terminal || !found.terminal->OwnLayout()) return std::nullopt;
  const std::string text(TrimControls(Reading(*found.terminal).VersionText()));
  std::string why = "по столбцу 17 нет текста версии " + ExpectedVersionText(found.version);
  if (!text.empty()) why += ", там «" + text + "»";
  return OwnLayoutRefusalLine(*found.terminal, why);
}

void TForm1::ShowOwnLayoutRefusal(const std::string& row_and_why) {
  window_->SetCaption("<>");
  ShowRedLines(kLayoutRefused, row_and_why);
}

std::string TForm1::OwnLayoutRefusalLine(const Terminal& terminal, const std::string& why) {
  const std::string row_and_why = RowName(terminal) + ": " + why;
  if (row_and_why != own_layout_refusal_) {
    own_layout_refusal_ = row_and_why;
    journal_.Record({JournalKind::kNotice, std::string(kLayoutRefused.first) + " " + row_and_why,
                     ExpectedVersionText(terminal.Version())});
  }
  return row_and_why;
}

void TForm1::RecheckOwnLayout() {
  const std::shared_ptr<const Terminal> terminal = state_.QuikTerminal.Snapshot();
  if (!terminal || !terminal->OwnLayout()) return;
  const std::shared_ptr<const Instrument> instrument = state_.Instrument.Snapshot();
  // A contract being looked up anew is checked once it has been.
  if (instrument->TerminalGeneration != terminal->Generation()) return;
  const LayoutCheck check = RecheckTerminalTables(*terminal, *instrument, state_.Account,
                                                  &layout_evidence_, &layout_tally_);
  if (!check.readable) return;
  if (!check.passed) {
    // One reading may fall between the terminal's writes of a trade and of its position, or
    // come before a reported order reaches its table: what fails twice in a row fails.
    if (own_layout_doubt_.empty()) {
      own_layout_doubt_ = check.failed;
      return;
    }
    own_layout_doubt_.clear();
    refused_layout_ = RefusedLayout{terminal->ProcessId(), *terminal->Layout(), check.failed};
    // Nothing is read through the layout from now on.
    state_.QuikTerminal.Publish(nullptr);
    BlankQuotes();
    state_.BaseCaption = "<>";
    ShowOwnLayoutRefusal(OwnLayoutRefusalLine(*terminal, check.failed));
    if (controls_.StartStopButton.Caption() != kStop) controls_.StartStopButton.SetEnabled(false);
    return;
  }
  own_layout_doubt_.clear();
  // The first look may come at once after the terminal was found (a search from the button):
  // the second comes a whole second after it.
  if (++own_layout_looks_ < 2) return;
  const TableSet taken = terminal->Taken() | check.taken;
  if (taken == terminal->Taken()) return;
  // Tables that held no records when the terminal was found hold some now, and read right.
  const auto next = std::make_shared<Terminal>(*terminal, taken, Session->NextGeneration());
  state_.QuikTerminal.Publish(next);
  Instrument looked_up = *instrument;
  LookUpInstrument(looked_up, next.get());
  state_.Instrument.Publish(looked_up);
  std::string tables;
  for (const TerminalTable table :
       {TerminalTable::kPositions, TerminalTable::kTrades, TerminalTable::kOrders}) {
    if (terminal->Taken().Missing(taken).Contains(table))
      tables += (tables.empty() ? "" : ", ") + std::string(TableWords(table));
  }
  journal_.Record(
      Said(kLayoutChecked, {RowName(*terminal), tables}, ExpectedVersionText(terminal->Version())));
}

void TForm1::NoteOrderForLayout(double dNumber, std::int32_t nStatus) {
  layout_evidence_.OnOrder(dNumber, nStatus == kOrderLive);
}

void TForm1::NoteTradeForLayout(double dPrice, std::int32_t nQty, std::int32_t IsSell) {
  layout_evidence_.OnTrade({dPrice, nQty, IsSell != 0});
}

bool TForm1::ShowLayoutFileProblem() {
  if (!layout_file_.Rejected()) return false;
  ShowRedLines(kLayoutFileRejected,
               layout_file_.error_line > 0
                   ? "строка " + std::to_string(layout_file_.error_line) + ": " + layout_file_.error
                   : layout_file_.error);
  return true;
}

void TForm1::Button5Click() {
  LayoutFindingRequest request{state_.QuikFolder,
                               state_.Account,
                               ContractsToLookFor(state_.Instrument.Snapshot()->SecCode),
                               system_.ExecutableFolder() + kLayoutFileName,
                               {}};
  // The orders the trading interface reported tell the terminal's order table from look-alikes.
  for (const NotifiedOrder& order : layout_evidence_.Orders())
    request.order_numbers.push_back(order.number);
  const LayoutFinding finding = FindAndOfferLayout(system_, request, layouts_);
  switch (finding.outcome) {
    case LayoutFinding::Outcome::kNoTerminal:
    case LayoutFinding::Outcome::kNotFound:
      journal_.Record(Said(kLayoutNotFound, {}, finding.report));
      return;
    case LayoutFinding::Outcome::kDeclined:
      journal_.Record(Said(kLayoutDeclined, {}, finding.report));
      return;
    case LayoutFinding::Outcome::kNotSaved:
      journal_.Record(Said(kLayoutNotSaved, {}, finding.report));
      return;
    case LayoutFinding::Outcome::kSaved:
      break;
  }
  journal_.Record(Said(kLayoutSaved, {BuildText(*finding.build)}, finding.report));
  LoadLayouts();
  // The terminal is read anew by what the file now says, checked as any layout of the file is.
  if (state_.QuikTerminal.Snapshot()) {
    state_.QuikTerminal.Publish(nullptr);
    BlankQuotes();
  }
  FindTerminal();
}

std::string TForm1::LackedTables(const Terminal& terminal,
                                 std::initializer_list<TerminalTable> needed) {
  std::string lacked;
  for (const TerminalTable table : needed) {
    // A terminal with no layout counts as lacking nothing, so an empty result means "no known
    // lack", not that the tables are present. With positions and trades both missing the result is
    // "позиций и сделок".
    if (terminal.Layout() == nullptr || terminal.Has(table)) continue;
    lacked += (lacked.empty() ? "" : " и ") + std::string(TableWords(table));
  }
  return lacked;
}

}  // namespace velkor
