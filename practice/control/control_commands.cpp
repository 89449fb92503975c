/*
 * Turns one line of text into an action on the practice terminal and a list of reply lines. The
 * line is split into words, the first word is looked up in a table of verbs, the argument count is
 * checked against that table, and the verb's handler then works on the terminal or its market.
 * Handlers and their helpers report bad input by throwing Failed, which the entry point turns into
 * a single ERR line, while success ends the reply with OK. Market events and link changes go back
 * to the caller in the same outcome.
 */
#include "practice/control/control_commands.h"

#include <algorithm>
#include <iterator>
#include <optional>

#include "core/number_text.h"
#include "practice/market/number_reading.h"

namespace velkor::practice {
namespace {

// Splits on spaces, tabs and carriage returns, so a line ending in CR gives the same words as one
// without. Runs of separators yield no empty words, and a blank line yields an empty list.
std::vector<std::string> Words(std::string_view line) {
  std::vector<std::string> words;
  std::string word;
  // The added space ends the last word; without it "quote RIZ1" would give only "quote".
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

// Thrown to abandon a command, with the text that follows "ERR " in the reply. It has no base
// class, so a handler for std::exception would not catch it.
struct Failed {
  std::string why;
};

// Throws for an unknown code, so callers may use it purely as a check. The result refers to the
// market's own contract list and is not a copy.
const market::Contract& ContractOf(ControlledTerminal& core, const std::string& sec_code) {
  const auto index = core.market().FindContract(sec_code);
  if (!index) throw Failed{"unknown contract " + sec_code};
  return core.market().Contracts()[static_cast<std::size_t>(*index)];
}

// Names the argument in the error, as in "bad quantity". No range is checked here; callers that
// need one test the result themselves.
std::int64_t Whole(const std::string& word, const char* what) {
  const market::NumberReading reading = market::ReadWholeNumber(word);
  if (reading.error != market::NumberError::kNone) throw Failed{std::string("bad ") + what};
  return reading.value;
}

// The contract's decimals set the scale, so the contract has to be resolved before its prices are
// read.
std::int64_t PriceOf(const market::Contract& contract, const std::string& word) {
  const market::NumberReading reading = market::ReadScaledPrice(word, contract.decimals);
  // Tested ahead of the general case so that a price with too many decimals gets its own message
  // instead of "bad price".
  if (reading.error == market::NumberError::kTooFine)
    throw Failed{"price finer than the contract's decimals"};
  if (reading.error != market::NumberError::kNone) throw Failed{"bad price " + word};
  return reading.value;
}

std::string Price(const market::Contract& contract, std::int64_t scaled) {
  return FormatScaledPrice(scaled, contract.Scale(), '.');
}

// The list includes the verb itself, hence the + 1: quotes takes 3 to 4 arguments, so 4 or 5 words
// pass.
void Arguments(const std::vector<std::string>& words, std::size_t least, std::size_t most) {
  if (words.size() < least + 1 || words.size() > most + 1)
    throw Failed{"wrong number of arguments; try help"};
}

// A refusal by the market becomes a Failed before the outcome is touched; on success the events
// are moved to the caller.
void Take(ControlOutcome& out, market::ControlResult result) {
  if (!result.ok()) throw Failed{result.error};
  out.events = std::move(result.events);
}

using Handler = void (*)(ControlledTerminal& core, const std::vector<std::string>& w,
                         ControlOutcome& out);

// One control verb: its name, how it is written, what it does, how many arguments it takes,
// and what carries it out. The help lists the table, so it never differs from what runs.
struct Verb {
  const char* name;
  const char* usage;
  const char* summary;
  // Both bounds count arguments without the verb.
  std::size_t least;
  std::size_t most;
  // Runs after the count has been checked, so it may index w up to least without looking at the
  // size; anything beyond that needs its own test.
  Handler run;
};

// Declared ahead because the table names Help and Help walks the table.
void Help(ControlledTerminal&, const std::vector<std::string>&, ControlOutcome& out);

void Quotes(ControlledTerminal& core, const std::vector<std::string>& w, ControlOutcome& out) {
  const market::Contract& c = ContractOf(core, w[1]);
  // The quantity is optional: with four words, verb included, 0 is passed in its place.
  Take(out, core.market().SetQuotes(w[1], PriceOf(c, w[2]), PriceOf(c, w[3]),
                                    w.size() > 4 ? Whole(w[4], "quantity") : 0));
}

void Move(ControlledTerminal& core, const std::vector<std::string>& w, ControlOutcome& out) {
  // Called only for its throw, so an unknown contract is reported before the step count is read.
  ContractOf(core, w[1]);
  Take(out, core.market().MoveMarket(w[1], Whole(w[2], "number of steps")));
}

std::uint64_t OrderNumber(const std::string& word) {
  const std::int64_t number = Whole(word, "order number");
  // Must come before the cast, which would turn a negative number into a huge unsigned one.
  if (number <= 0) throw Failed{"unknown order"};
  return static_cast<std::uint64_t>(number);
}

void Fill(ControlledTerminal& core, const std::vector<std::string>& w, ControlOutcome& out) {
  Take(out, core.market().FillOrder(OrderNumber(w[1])));
}

void Cancel(ControlledTerminal& core, const std::vector<std::string>& w, ControlOutcome& out) {
  Take(out, core.market().CancelOrder(OrderNumber(w[1])));
}

void SetPosition(ControlledTerminal& core, const std::vector<std::string>& w, ControlOutcome& out) {
  ContractOf(core, w[2]);
  Take(out, core.market().SetPosition(w[1], w[2], Whole(w[3], "position")));
}

// True for restore, false for drop; any other word fails before the caller has changed a link.
bool LinkUp(const std::string& word) {
  if (word != "drop" && word != "restore") throw Failed{"say drop or restore"};
  return word == "restore";
}

void Library(ControlledTerminal& core, const std::vector<std::string>& w, ControlOutcome& out) {
  const bool up = LinkUp(w[1]);
  core.set_library_link_up(up);
  // The flag records the new state, and the action tells the caller which link to act on.
  out.action = up ? LinkAction::kRestoreLibrary : LinkAction::kDropLibrary;
}

void Server(ControlledTerminal& core, const std::vector<std::string>& w, ControlOutcome& out) {
  const bool up = LinkUp(w[1]);
  core.set_server_up(up);
  out.action = up ? LinkAction::kRestoreServer : LinkAction::kDropServer;
}

void Walk(ControlledTerminal& core, const std::vector<std::string>& w, ControlOutcome&) {
  if (w[1] == "pause") {
    core.market().Pause();
  } else if (w[1] == "resume") {
    core.market().Resume();
  } else {
    throw Failed{"say pause or resume"};
  }
}

// A hold outranks a delay: with both set, the status says "held" and the delay is not shown.
std::string AnswersState(const AnswerTiming& timing) {
  if (timing.held) return "held";
  if (timing.delay.count() > 0) return "delay:" + std::to_string(timing.delay.count());
  return "now";
}

void Status(ControlledTerminal& core, const std::vector<std::string>&, ControlOutcome& out) {
  const ControlStatus status = core.Status();
  out.lines.push_back("version=" + status.version_text +
                      " layout=" + (status.layout != 0 ? std::to_string(status.layout) : "drawn") +
                      " dll=" + (status.library_link_up ? "up" : "down") +
                      " server=" + (status.server_up ? "up" : "down") +
                      " walk=" + (core.market().Paused() ? "paused" : "on") +
                      " journal=" + std::to_string(status.journal_lines) + " replies=" +
                      AnswersState(status.answers) + " refuse=" + std::to_string(status.refusing));
}

// The most a delay or a refusal count may be: a minute, a thousand transactions.
constexpr std::int64_t kLongestDelayMs = 60000;
constexpr std::int64_t kMostRefusals = 1000;

// The table allows one or two arguments for the whole verb, so each branch checks the count for
// its own form. "replies hold 5" and a bare "replies delay" both end in the usage error, the
// latter without reading w[2].
void Replies(ControlledTerminal& core, const std::vector<std::string>& w, ControlOutcome&) {
  AnswerTiming& timing = core.answer_timing();
  if (w[1] == "hold" && w.size() == 2) {
    // Leaves a delay set earlier in place, just as setting a delay leaves a hold in place; release
    // resets both.
    timing.held = true;
  } else if (w[1] == "release" && w.size() == 2) {
    timing = {};
  } else if (w[1] == "delay" && w.size() == 3) {
    const std::int64_t ms = Whole(w[2], "delay");
    if (ms < 0 || ms > kLongestDelayMs) throw Failed{"delay from 0 to 60000 ms"};
    timing.delay = std::chrono::milliseconds(ms);
  } else {
    throw Failed{"say replies hold, replies release or replies delay MS"};
  }
}

void Refuse(ControlledTerminal& core, const std::vector<std::string>& w, ControlOutcome&) {
  const std::int64_t n = Whole(w[1], "number of transactions");
  // Checked before the cast, so the number always fits an int.
  if (n < 0 || n > kMostRefusals) throw Failed{"refuse from 0 to 1000 transactions"};
  core.refuse_next(static_cast<int>(n));
}

void Quote(ControlledTerminal& core, const std::vector<std::string>& w, ControlOutcome& out) {
  market::Market& m = core.market();
  const market::Contract& c = ContractOf(core, w[1]);
  // The optional can be dereferenced unchecked because ContractOf has already thrown for an
  // unknown code.
  const market::Quotes q = m.BestQuotes(*m.FindContract(w[1]));
  out.lines.push_back(c.sec_code + " bid=" + Price(c, q.bid) + " offer=" + Price(c, q.offer));
}

void Orders(ControlledTerminal& core, const std::vector<std::string>&, ControlOutcome& out) {
  market::Market& m = core.market();
  for (const market::Order& o : m.Orders()) {
    if (!o.Active()) continue;
    const market::Contract& c = m.Contracts()[static_cast<std::size_t>(o.contract)];
    // The balance comes before the full quantity: an order for 5 lots with 3 still open shows as
    // 3/5.
    out.lines.push_back(std::to_string(o.number) + " " + c.sec_code + " " +
                        (o.is_sell ? "S" : "B") + " " + Price(c, o.price) + " " +
                        std::to_string(o.balance) + "/" + std::to_string(o.quantity) + " " +
                        o.account + " trans_id=" + std::to_string(o.trans_id));
  }
}

void Positions(ControlledTerminal& core, const std::vector<std::string>&, ControlOutcome& out) {
  market::Market& m = core.market();
  for (const market::Position& p : m.Positions())
    out.lines.push_back(p.account + " " +
                        m.Contracts()[static_cast<std::size_t>(p.contract)].sec_code + " " +
                        std::to_string(p.net));
}

void History(ControlledTerminal& core, const std::vector<std::string>& w, ControlOutcome& out) {
  Take(out, core.market().AddHistory(Whole(w[1], "number of orders")));
}

void Day(ControlledTerminal& core, const std::vector<std::string>& w, ControlOutcome&) {
  if (w[1] != "clear") throw Failed{"say clear"};
  core.market().ClearDay();
}

void Layout(ControlledTerminal& core, const std::vector<std::string>&, ControlOutcome& out) {
  out.lines.push_back(core.Status().layout_line);
}

void Exit(ControlledTerminal&, const std::vector<std::string>&, ControlOutcome& out) {
  out.action = LinkAction::kExit;
}

// Names are matched exactly, case included, and help prints the rows in this order. The two
// numbers in each row must agree with what its handler indexes.
constexpr Verb kVerbs[] = {
    {"quotes", "quotes SEC BID OFFER [QTY]",
     "set the best bid and offer (and QTY lots at every level)", 3, 4, Quotes},
    {"move", "move SEC STEPS", "move both best prices by STEPS price steps (negative: down)", 2, 2,
     Move},
    {"fill", "fill ORDER", "trade the live order's whole balance at its price", 1, 1, Fill},
    {"cancel", "cancel ORDER", "cancel the live order", 1, 1, Cancel},
    {"position", "position ACCOUNT SEC NET", "set the account's net position in lots", 3, 3,
     SetPosition},
    {"dll", "dll drop|restore", "drop or restore the trading library's link to the terminal", 1, 1,
     Library},
    {"server", "server drop|restore", "drop or restore the terminal's link to its server", 1, 1,
     Server},
    {"walk", "walk pause|resume", "pause or resume the random walk of the prices", 1, 1, Walk},
    {"replies", "replies hold|release|delay MS",
     "hold the answers to the library back, let them go, or delay each by MS", 1, 2, Replies},
    {"refuse", "refuse N", "refuse the next N transactions (0: none)", 1, 1, Refuse},
    {"status", "status", "the state of the links and the market", 0, 0, Status},
    {"quote", "quote SEC", "the best bid and offer", 1, 1, Quote},
    {"orders", "orders", "the live orders", 0, 0, Orders},
    {"positions", "positions", "every position", 0, 0, Positions},
    {"history", "history N", "add N orders and trades of other accounts, the last few orders live",
     1, 1, History},
    {"day", "day clear",
     "a new day: no orders, trades or positions (the numbers go on); kept so across a restart", 1,
     1, Day},
    {"layout", "layout", "where the tables lie, as a line of Velkor's layouts.ini", 0, 0, Layout},
    {"exit", "exit", "close the terminal", 0, 0, Exit},
    {"help", "help", "this list", 0, 0, Help},
};

void Help(ControlledTerminal&, const std::vector<std::string>&, ControlOutcome& out) {
  for (const Verb& verb : kVerbs) {
    std::string line = verb.usage;
    // Pads the usage to 28 columns but always leaves at least one space: the 26 characters of the
    // quotes usage grow to 28, while the 29 of the replies usage grow to 30.
    line.resize(std::max<std::size_t>(line.size() + 1, 28), ' ');
    out.lines.push_back(line + verb.summary);
  }
}

// Needs at least one word, since w[0] is read at once; the caller turns empty lines away first.
ControlOutcome Run(ControlledTerminal& core, const std::vector<std::string>& w) {
  const auto verb = std::find_if(std::begin(kVerbs), std::end(kVerbs),
                                 [&](const Verb& v) { return w[0] == v.name; });
  if (verb == std::end(kVerbs)) throw Failed{"unknown command " + w[0] + "; try help"};
  // Has to precede the handler, which reads its arguments without checking that they are there.
  Arguments(w, verb->least, verb->most);
  ControlOutcome out;
  verb->run(core, w, out);
  // Reached after every command that succeeds, even one that only reads; a handler that throws
  // skips it.
  core.MarketChanged();
  out.lines.push_back("OK");
  return out;
}

}  // namespace

// Any Failed, from lookup, argument check or handler, ends as one ERR line with no events and no
// link action. Other exceptions pass through to the caller.
ControlOutcome RunControlCommand(ControlledTerminal& core, std::string_view line) {
  const std::vector<std::string> words = Words(line);
  if (words.empty()) return {{"ERR empty command; try help"}, {}, LinkAction::kNone};
  try {
    return Run(core, words);
  } catch (const Failed& failed) {
    // The outcome being filled was local to Run, so lines gathered before the failure are dropped
    // with it.
    return {{"ERR " + failed.why}, {}, LinkAction::kNone};
  }
}

}  // namespace velkor::practice
