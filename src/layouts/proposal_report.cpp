/*
 * Turns the result of a layout search into the text shown to the trader, built from top to bottom
 * in one string. A heading comes first, then a line per layout column, the search's notes and its
 * cost, and last either the reason nothing is proposed or the line for layouts.ini. Two lookups
 * put column numbers and findings into words and give null where there are none, which makes the
 * loop leave that column out.
 */
#include "layouts/proposal_report.h"

#include <cstdio>

#include "core/filled_text.h"
#include "layouts/layout_line.h"
#include "layouts/proposal_messages.h"

namespace velkor {
namespace {

// The walk matters because one column means two things: in the block walk kTradesAt and kOrdersAt
// stand for the table itself, in the pointer walk for a record count, with the pointers in a
// column of their own.
const char* ColumnName(std::size_t column, TableWalk walk) {
  const bool block = walk == TableWalk::kTableObject;
  switch (column) {
    case kClassCountAt:
      return "число классов";
    case kClassPointersAt:
      return "классы";
    case kSecurityHashAt:
      return "хеш инструментов";
    case kSecurityPointersAt:
      return "инструменты";
    case kColumnCountAt:
      return "число столбцов";
    case kColumnNamesAt:
      return "имена столбцов";
    case kColumnDescriptorsAt:
      return "описания столбцов";
    case kValueRowsAt:
      return "строки значений";
    case kPositionCountAt:
      return "число позиций";
    case kPositionPointersAt:
      return "позиции";
    case kTradesAt:
      return block ? "сделки" : "число сделок";
    case kTradePointersAt:
      return "сделки";
    case kBookFirstNodeAt:
      return "стаканы";
    case kOrdersAt:
      return block ? "заявки" : "число заявок";
    case kOrderPointersAt:
      return "заявки";
    case kSecurityClassOffset:
      return "класс в инструменте";
    case kVersionTextAt:
      return "текст версии";
    case kTradeDirectionOffset:
      return "направление сделки";
    case kTradeSecurityOffset:
      return "инструмент сделки";
    case kTradePriceOffset:
      return "цена сделки";
    case kTradeQuantityOffset:
      return "количество сделки";
    default:
      return nullptr;
  }
}

const char* FindingText(ColumnFinding finding) {
  switch (finding) {
    case ColumnFinding::kFound:
      return "найден";
    case ColumnFinding::kPredicted:
      return "найден по строению";
    case ColumnFinding::kNotFound:
      return "не найден";
    case ColumnFinding::kUnused:
      return nullptr;
  }
  return nullptr;
}

}  // namespace

std::string ProposalReport(const LayoutProposal& proposal, const AddedBuild& build,
                           double seconds) {
  const MemoryLayout& layout = proposal.layout;
  // Without the trades and the orders there is nothing to tell the walk by: the line carries
  // one, but neither table is read by it.
  const bool walked = proposal.findings[kTradesAt] != ColumnFinding::kNotFound ||
                      proposal.findings[kOrdersAt] != ColumnFinding::kNotFound;
  const std::string walk =
      walked ? (layout.walk == TableWalk::kTableObject ? kBlockWalkWord : kPointersWalkWord)
             : "не найден";
  std::string text = Filled(kReportHeading, {BuildText(build), walk}) + "\n";
  for (std::size_t column = 0; column < kLayoutColumns; ++column) {
    const char* name = ColumnName(column, layout.walk);
    const char* finding = FindingText(proposal.findings[column]);
    if (name == nullptr || finding == nullptr) continue;
    char value[16];
    // Offsets within a record are printed in decimal, the rest in hex: 28 reads "28" or "0x1C".
    // The comparison relies on the columns from kTradeDirectionOffset on being offsets, so a new
    // column placed after it prints in decimal too.
    const bool offset = column == kSecurityClassOffset || column >= kTradeDirectionOffset;
    std::snprintf(value, sizeof value, offset ? "%u" : "0x%X",
                  static_cast<unsigned>(layout.row[column]));
    text += std::to_string(column) + " " + name + ": " + finding;
    if (proposal.findings[column] != ColumnFinding::kNotFound) text += std::string(", ") + value;
    text += "\n";
  }
  for (const std::string& note : proposal.notes)
    text += note + "\n";
  char took[64];
  // Two decimals with the point turned into a comma, so 1.5 seconds reads "1,50".
  std::snprintf(took, sizeof took, "%.2f", seconds);
  std::string seconds_text = took;
  for (char& c : seconds_text)
    if (c == '.') c = ',';
  text += Filled(kReportTook, {seconds_text, std::to_string(proposal.calls)}) + "\n";
  // The findings above stay in the report even when the search failed; the layouts.ini line is
  // left out then.
  if (!proposal.Proposable()) return text + Filled(kReportNotFound, {proposal.problem});
  text += std::string(kReportLine) + "\n" +
          FormatLayoutLine({build.major, build.minor, build.build, layout});
  return text;
}

}  // namespace velkor
