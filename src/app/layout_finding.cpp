/*
 * Finds the running terminal, searches its process for a layout and saves the result only after
 * the trader agrees. Each step that fails returns at once with the report so far, and the outcome
 * tells the caller how far it got.
 */
#include "app/layout_finding.h"

#include <algorithm>
#include <chrono>

#include "app/box_messages.h"
#include "app/instrument_table.h"
#include "layouts/finder/layout_finder.h"
#include "layouts/layout_file.h"
#include "layouts/proposal_report.h"
#include "reader/terminal.h"
#include "reader/terminal_discovery.h"

namespace velkor {

// The traded contract goes first and is not repeated: with a table of A, B, C and B traded, the
// list is B, A, C.
std::vector<std::string> ContractsToLookFor(const std::string& traded) {
  std::vector<std::string> contracts;
  if (!traded.empty()) contracts.push_back(traded);
  // Stops at the first item without a contract, so the table's items must run from 0 without gaps.
  for (int item = 0; const auto choice = InstrumentForItem(item); ++item) {
    if (std::find(contracts.begin(), contracts.end(), choice->SecCode) == contracts.end())
      contracts.emplace_back(choice->SecCode);
  }
  return contracts;
}

LayoutFinding FindAndOfferLayout(platform::System& system, const LayoutFindingRequest& request,
                                 const BuildLayouts& layouts) {
  LayoutFinding finding;
  const FoundTerminal found = FindTerminal(system, request.folder, 0, layouts);
  // A terminal without a process counts as none, since the search below dereferences it. The
  // outcome keeps its initial value on this return.
  if (!found.terminal || found.terminal->Process() == nullptr) {
    finding.report = BoxLine(kFinderNoTerminal);
    system.ShowMessage(finding.report);
    return finding;
  }
  FinderInput input;
  input.version_text = ExpectedVersionText(found.version);
  input.class_code = kClassCode;
  input.contracts = request.contracts;
  input.account = request.account;
  input.order_numbers = request.order_numbers;
  const auto start = std::chrono::steady_clock::now();
  const LayoutProposal proposal = FindLayout(*found.terminal->Process(), input);
  const std::chrono::duration<double> took = std::chrono::steady_clock::now() - start;
  const AddedBuild build{found.version.major, found.version.minor, found.version.build,
                         proposal.layout};
  finding.report = ProposalReport(proposal, build, took.count());
  if (!proposal.Proposable()) {
    finding.outcome = LayoutFinding::Outcome::kNotFound;
    system.ShowMessage(finding.report);
    return finding;
  }
  // Set only from here on, so a finding that was declined or not saved still carries its build,
  // while one not found does not.
  finding.build = build;
  if (!system.Confirm(LayoutWriteQuestion(finding.report))) {
    finding.outcome = LayoutFinding::Outcome::kDeclined;
    return finding;
  }
  // A returned value is the error text; an empty one means the line was written.
  if (const auto error = SaveLayoutLine(request.layouts_path, build)) {
    finding.outcome = LayoutFinding::Outcome::kNotSaved;
    finding.report += "\n" + *error;
    system.ShowError(*error);
    return finding;
  }
  finding.outcome = LayoutFinding::Outcome::kSaved;
  return finding;
}

}  // namespace velkor
