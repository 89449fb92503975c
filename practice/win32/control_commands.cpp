/*
 * Turns one line of text into a change or a reading of the simulated market and an answer to
 * print. RunControlCommand splits the line into words and hands them to Run, which picks the
 * branch by the first word. Helpers check the arguments and throw Failed on the first bad one; the
 * exception becomes the single "ERR" line. Commands that change orders, prices or positions pass
 * the market's events out through Take, while link commands set a flag in the core and name the
 * action left to the sockets.
 */
#include "practice/win32/control_commands.h"

#include <optional>

#include "core/number_text.h"
#include "practice/market/number_reading.h"

namespace velkor::practice {
namespace {

constexpr const char* kHelp[] = {
    "quotes SEC BID OFFER [QTY]  set the best bid and offer (and QTY lots at every level)",
    "move SEC STEPS              move both best prices by STEPS price steps (negative: down)",
    "fill ORDER                  trade the live order's whole balance at its price",
    "cancel ORDER                cancel the live order",
    "position ACCOUNT SEC NET    set the account's net position in lots",
    "dll drop|restore            drop or restore the trading library's link to the terminal",
    "server drop|restore         drop or restore the terminal's link to its server",
    "walk pause|resume           pause or resume the random walk of the prices",
    "status                      the state of the links and the market",
    "quote SEC                   the best bid and offer",
    "orders                      the live orders",
    "positions                   every position",
    "exit                        close the terminal",
};

std::vector<std::string> Words(std::string_view line) {
  std::vector<std::string> words;
  std::string word;
  // The added blank closes the last word, which would otherwise never be pushed. '\r' counts as a
  // blank too, so a line ending in CR LF leaves no stray character on its last word.
  for (const char c : std::string(line) + " ") {
    if (c == ' ' || c == '\t' || c == '\r') {
      if (!word.empty()) words.push_back(word);
      word.clear();
    } else {
      word += c;
    }
  }
  return words;
}

// Carries the text after "ERR " out of any helper. It does not derive from std::exception, and
// RunControlCommand catches nothing else, so other exceptions pass on to its caller.
struct Failed {
  std::string why;
};

// Refers into the market's own contract list, so the result must not be kept beyond the command.
// Some branches call it just for the throw on an unknown code.
const market::Contract& ContractOf(TerminalCore& core, const std::string& sec_code) {
  const auto index = core.market().FindContract(sec_code);
  if (!index) throw Failed{"unknown contract " + sec_code};
  return core.market().Contracts()[static_cast<std::size_t>(*index)];
}

std::int64_t Whole(const std::string& word, const char* what) {
  const market::NumberReading reading = market::ReadWholeNumber(word);
  if (reading.error != market::NumberError::kNone) throw Failed{std::string("bad ") + what};
  return reading.value;
}

// Reads a price as an integer scaled by the contract's decimals. A fraction with too many digits
// gets a message of its own, so the user can tell it from a word that is no price.
std::int64_t PriceOf(const market::Contract& contract, const std::string& word) {
  const market::NumberReading reading = market::ReadScaledPrice(word, contract.decimals);
  if (reading.error == market::NumberError::kTooFine)
    throw Failed{"price finer than the contract's decimals"};
  if (reading.error != market::NumberError::kNone) throw Failed{"bad price " + word};
  return reading.value;
}

std::string Price(const market::Contract& contract, std::int64_t scaled) {
  return FormatScaledPrice(scaled, contract.Scale(), '.');
}

// The bounds leave out the command word itself: with 3 and 4, "quotes" takes lists of 4 or 5
// words.
void Arguments(const std::vector<std::string>& words, std::size_t least, std::size_t most) {
  if (words.size() < least + 1 || words.size() > most + 1)
    throw Failed{"wrong number of arguments; try help"};
}

// A refusal by the market ends the command here, before any events are taken over.
void Take(ControlOutcome& out, market::ControlResult result) {
  if (!result.ok()) throw Failed{result.error};
  out.events = std::move(result.events);
}

// Needs at least one word. Branches that do not call Arguments, such as "status" and "orders",
// ignore extra words.
ControlOutcome Run(TerminalCore& core, const std::vector<std::string>& w) {
  ControlOutcome out;
  const std::string& verb = w[0];
  market::Market& m = core.market();
  if (verb == "help") {
    for (const char* line : kHelp)
      out.lines.push_back(line);
  } else if (verb == "quotes") {
    Arguments(w, 3, 4);
    const market::Contract& c = ContractOf(core, w[1]);
    // Every word is read before SetQuotes is entered, so a bad price or quantity leaves the quotes
    // as they were. A missing QTY is passed as 0.
    Take(out, m.SetQuotes(w[1], PriceOf(c, w[2]), PriceOf(c, w[3]),
                          w.size() > 4 ? Whole(w[4], "quantity") : 0));
  } else if (verb == "move") {
    Arguments(w, 2, 2);
    ContractOf(core, w[1]);
    Take(out, m.MoveMarket(w[1], Whole(w[2], "number of steps")));
  } else if (verb == "fill" || verb == "cancel") {
    Arguments(w, 1, 1);
    const std::int64_t number = Whole(w[1], "order number");
    // Must come before the cast: -1 would turn into 18446744073709551615 and be looked up as an
    // order number.
    if (number <= 0) throw Failed{"unknown order"};
    const auto n = static_cast<std::uint64_t>(number);
    Take(out, verb == "fill" ? m.FillOrder(n) : m.CancelOrder(n));
  } else if (verb == "position") {
    Arguments(w, 3, 3);
    ContractOf(core, w[2]);
    Take(out, m.SetPosition(w[1], w[2], Whole(w[3], "position")));
  } else if (verb == "dll" || verb == "server") {
    Arguments(w, 1, 1);
    // With other words refused here, anything that is not "restore" can be taken as "drop" below.
    if (w[1] != "drop" && w[1] != "restore") throw Failed{"say drop or restore"};
    const bool up = w[1] == "restore";
    if (verb == "dll") {
      core.set_library_link_up(up);
      out.action = up ? LinkAction::kRestoreLibrary : LinkAction::kDropLibrary;
    } else {
      core.set_server_up(up);
      out.action = up ? LinkAction::kRestoreServer : LinkAction::kDropServer;
    }
  } else if (verb == "walk") {
    Arguments(w, 1, 1);
    if (w[1] == "pause") {
      m.Pause();
    } else if (w[1] == "resume") {
      m.Resume();
    } else {
      throw Failed{"say pause or resume"};
    }
  } else if (verb == "status") {
    const TerminalView view = core.View();
    out.lines.push_back("version=" + view.version_text + " layout=" + std::to_string(view.layout) +
                        " dll=" + (view.library_link_up ? "up" : "down") +
                        " server=" + (view.server_up ? "up" : "down") +
                        " walk=" + (m.Paused() ? "paused" : "on") +
                        " journal=" + std::to_string(view.journal_lines));
  } else if (verb == "quote") {
    Arguments(w, 1, 1);
    const market::Contract& c = ContractOf(core, w[1]);
    // The lookup has a value here, because ContractOf has already thrown for an unknown code.
    const market::Quotes q = m.BestQuotes(*m.FindContract(w[1]));
    out.lines.push_back(c.sec_code + " bid=" + Price(c, q.bid) + " offer=" + Price(c, q.offer));
  } else if (verb == "orders") {
    for (const market::Order& o : m.Orders()) {
      if (!o.Active()) continue;
      const market::Contract& c = m.Contracts()[static_cast<std::size_t>(o.contract)];
      out.lines.push_back(std::to_string(o.number) + " " + c.sec_code + " " +
                          (o.is_sell ? "S" : "B") + " " + Price(c, o.price) + " " +
                          std::to_string(o.balance) + "/" + std::to_string(o.quantity) + " " +
                          o.account + " trans_id=" + std::to_string(o.trans_id));
    }
  } else if (verb == "positions") {
    for (const market::Position& p : m.Positions())
      out.lines.push_back(p.account + " " +
                          m.Contracts()[static_cast<std::size_t>(p.contract)].sec_code + " " +
                          std::to_string(p.net));
  } else if (verb == "exit") {
    // Only asks for the exit; the command still answers "OK" like the others.
    out.action = LinkAction::kExit;
  } else {
    throw Failed{"unknown command " + verb + "; try help"};
  }
  // Reached by every command that did not throw, the ones that only read included. A Failed skips
  // both this call and the "OK".
  core.MarketChanged();
  out.lines.push_back("OK");
  return out;
}

}  // namespace

ControlOutcome RunControlCommand(TerminalCore& core, std::string_view line) {
  const std::vector<std::string> words = Words(line);
  // Keeps Run from reading w[0] of an empty list.
  if (words.empty()) return {{"ERR empty command; try help"}, {}, LinkAction::kNone};
  try {
    return Run(core, words);
  } catch (const Failed& failed) {
    // Lines gathered before the throw are lost with Run's outcome, so a failed command answers
    // with one line and no events.
    return {{"ERR " + failed.why}, {}, LinkAction::kNone};
  }
}

}  // namespace velkor::practice
