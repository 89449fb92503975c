// The main window's layouts beyond the built-in ones: layouts.ini read at start-up and named in
// the journal, the check a terminal read by one of its layouts passes before it is used, the
// finder's button, and the tables a layout may lack.

#include <chrono>

#include "app/instrument_table.h"
#include "app/layout_finding.h"
#include "app/unit1.h"
#include "layouts/layout_check.h"
#include "layouts/layout_line.h"
#include "reader/terminal.h"
#include "reader/terminal_discovery.h"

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
    // A rejected file adds no builds, not even those that may have been read before the error, and
    // the built-in layouts remain in use.
    layouts_ = BuildLayouts();
    journal_.Record({JournalKind::kNotice, "Файл " + std::string(kLayoutFileName) + " не принят",
                     layout_file_.ErrorText()});
  } else {
    layouts_ = BuildLayouts(layout_file_.builds);
  }
  std::string added;
  for (const AddedBuild& build : layouts_.Added())
    added += (added.empty() ? "" : ", ") + BuildText(build);
  journal_.Record({JournalKind::kNotice,
                   "Раскладки: " + BuiltInBuilds() + " (встроенные)" +
                       (added.empty() ? "" : "; " + added + " (" + kLayoutFileName + ")"),
                   ""});
}

// Returns the reason a layout from the file may not be used, or nullopt when the terminal may be
// used. A terminal that is not read by such a layout passes without a check.
std::optional<std::string> TForm1::OwnLayoutRefusal(const Terminal& terminal) {
  if (!terminal.OwnLayout()) return std::nullopt;
  const LayoutCheck check =
      CheckTerminalLayout(terminal, state_.ClassCode, state_.Instrument.Snapshot()->SecCode);
  if (check.passed) {
    // Forgetting the last reason lets the same failure be journaled again if it returns after a
    // success.
    own_layout_refusal_.clear();
    return std::nullopt;
  }
  // Repeated checks that fail for the same reason write one journal entry; a different reason
  // writes another. The caller gets the refusal either way.
  if (check.failed != own_layout_refusal_) {
    own_layout_refusal_ = check.failed;
    journal_.Record({JournalKind::kNotice,
                     "Раскладка " + ExpectedVersionText(terminal.Version()) + " из " +
                         kLayoutFileName + " не прошла проверку",
                     check.failed});
  }
  return check.failed;
}

// Returns true when it has filled both message lines, so the caller can tell whether they are
// taken.
bool TForm1::ShowLayoutFileProblem() {
  if (!layout_file_.Rejected()) return false;
  auto& c = controls_;
  c.MessageLine1.SetCaption(std::string("Файл ") + kLayoutFileName + " не принят:");
  c.MessageLine2.SetCaption(layout_file_.error_line > 0
                                ? "строка " + std::to_string(layout_file_.error_line) + ": " +
                                      layout_file_.error
                                : layout_file_.error);
  return true;
}

void TForm1::Button5Click() {
  const LayoutFindingRequest request{state_.QuikFolder, state_.Account,
                                     ContractsToLookFor(state_.Instrument.Snapshot()->SecCode),
                                     system_.ExecutableFolder() + kLayoutFileName};
  const LayoutFinding finding = FindAndOfferLayout(system_, request, layouts_);
  switch (finding.outcome) {
    case LayoutFinding::Outcome::kNoTerminal:
    // These outcomes, like the two below, leave the loaded layouts and the current terminal as
    // they were; the finder's report goes to the journal.
    case LayoutFinding::Outcome::kNotFound:
      journal_.Record({JournalKind::kNotice, "Раскладка не найдена", finding.report});
      return;
    case LayoutFinding::Outcome::kDeclined:
      journal_.Record({JournalKind::kNotice, "Найденная раскладка не записана", finding.report});
      return;
    case LayoutFinding::Outcome::kNotSaved:
      journal_.Record({JournalKind::kNotice, "Раскладка не записана", finding.report});
      return;
    case LayoutFinding::Outcome::kSaved:
      break;
  }
  // Reached for kSaved alone, the outcome that must carry a build, since it is dereferenced here
  // without a test.
  journal_.Record({JournalKind::kNotice,
                   "Раскладка " + BuildText(*finding.build) + " записана в " + kLayoutFileName,
                   finding.report});
  // The file has to be loaded again before FindTerminal, or the search would still use the layouts
  // from before the save.
  LoadLayouts();
  // The terminal is read anew by what the file now says, checked as any layout of the file is.
  if (state_.QuikTerminal.Snapshot()) {
    // The terminal read by the earlier layouts is withdrawn and its quotes are blanked, so neither
    // stays in use while the new search runs.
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
