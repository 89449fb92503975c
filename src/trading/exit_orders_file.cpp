/*
 * Turns exit orders into lines of text and back, and keeps that text on disk. Each order is one
 * line of semicolon-separated fields, and a closing count shows whether order lines were lost.
 * Load parses the file into claimed orders; Save writes a newer set, or removes the file when the
 * set is empty. Both share written_, the text last known to be on disk, which lets Save skip a
 * write that would change nothing.
 */
#include "trading/exit_orders_file.h"

#include <cerrno>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>

#include "core/error_text.h"
#include "core/filled_text.h"
#include "core/text_lines.h"
#include "core/utf8_path.h"
#include "trading/exit_journal_messages.h"
#include "trading/file_problem_words.h"
#include "trading/record_fields.h"

namespace velkor {
namespace {

constexpr std::string_view kOrderKey = "order=";
constexpr std::string_view kCountKey = "count=";

// Empty fields are kept, so there is one field more than there are semicolons: "a;b;" gives "a",
// "b" and an empty third. The views point into the text behind `line`, which must outlive them.
std::vector<std::string_view> Fields(std::string_view line) {
  std::vector<std::string_view> fields;
  for (;;) {
    const auto semicolon = line.find(';');
    fields.push_back(line.substr(0, semicolon));
    if (semicolon == std::string_view::npos) return fields;
    line.remove_prefix(semicolon + 1);
  }
}

// kind;side;class;contract;scale;step;number;made_by;trans_id;price;lots;basis;move price;
// move lots;move basis
constexpr std::size_t kFieldCount = 15;

// The last field ends without a semicolon, as one more would make a sixteenth field and OrderOf
// would refuse the line. The order number is cast because to_string of a double adds decimals. The
// state and the waiting counters are not written: a claim starts them afresh.
std::string LineOf(const ExitOrder& order) {
  const auto n = [](auto value) { return std::to_string(value) + ";"; };
  return std::string(kOrderKey) + (order.kind == ExitKind::Stop ? "S;" : "T;") +
         (order.side == Side::Buy ? "B;" : "S;") + order.class_code + ";" + order.SecCode() + ";" +
         n(order.contract->PriceScale) + n(order.contract->PriceStep) +
         n(static_cast<std::int64_t>(order.number)) + n(order.made_by) + n(order.trans_id) +
         n(order.price) + n(order.lots) + n(order.basis) + n(order.move_price) +
         n(order.move_lots) + std::to_string(order.move_basis) + "\n";
}

// All or nothing: one bad field refuses the whole line. A field added to LineOf must be added here
// in the same place, with kFieldCount raised.
std::optional<ExitOrder> OrderOf(std::string_view line) {
  const std::vector<std::string_view> f = Fields(line);
  if (f.size() != kFieldCount) return std::nullopt;
  if ((f[0] != "S" && f[0] != "T") || (f[1] != "B" && f[1] != "S")) return std::nullopt;
  if (!IsContractCode(f[2]) || !IsContractCode(f[3])) return std::nullopt;
  const auto scale = WholeNumberOf<std::int32_t>(f[4]);
  const auto step = WholeNumberOf<std::int32_t>(f[5]);
  const auto number = WholeNumberOf<std::int64_t>(f[6]);
  const auto made_by = WholeNumberOf<std::uint32_t>(f[7]);
  const auto trans_id = WholeNumberOf<std::uint32_t>(f[8]);
  const auto price = WholeNumberOf<std::int32_t>(f[9]);
  const auto lots = WholeNumberOf<std::int32_t>(f[10]);
  const auto basis = WholeNumberOf<std::int64_t>(f[11]);
  const auto move_price = WholeNumberOf<std::int32_t>(f[12]);
  const auto move_lots = WholeNumberOf<std::int32_t>(f[13]);
  const auto move_basis = WholeNumberOf<std::int64_t>(f[14]);
  if (!scale || !step || !number || !made_by || !trans_id || !price || !lots || !basis ||
      !move_price || !move_lots || !move_basis)
    return std::nullopt;
  // Without an identifier to match, no report could prove the order ours.
  if (*scale <= 0 || *number < 0 || *lots < 0 || *move_lots < 0 ||
      (*made_by == 0 && *trans_id == 0))
    return std::nullopt;
  // Only the code, scale and step come from the file; the contract's other fields keep their
  // defaults.
  Instrument contract;
  contract.SecCode = std::string(f[3]);
  contract.PriceScale = *scale;
  contract.PriceStep = *step;
  ExitOrder order;
  order.class_code = std::string(f[2]);
  order.contract = std::make_shared<const Instrument>(std::move(contract));
  order.kind = f[0] == "S" ? ExitKind::Stop : ExitKind::Take;
  order.side = f[1] == "B" ? Side::Buy : Side::Sell;
  order.number = static_cast<double>(*number);
  // With made_by 7 and trans_id 0 (a live order) the claim waits under 7; with trans_id 9 (a move
  // under way) it waits under 9.
  order.made_by = *made_by;
  // A claim is found by the identifier that made (or is making) its order.
  order.trans_id = *trans_id != 0 ? *trans_id : *made_by;
  order.price = *price;
  order.lots = *lots;
  order.basis = *basis;
  order.move_price = *move_price;
  order.move_lots = *move_lots;
  order.move_basis = *move_basis;
  order.state = OrderState::kClaimed;
  // An order saved before its number was known has nothing to look up and can only be found by its
  // identifier.
  order.look_up = order.number != 0;
  return order;
}

// None means no file; a file that fails to read gives a text and sets `damage`.
std::optional<std::string> ReadText(const std::string& path_utf8, std::string& damage) {
  std::error_code error;
  const auto path = PathFromUtf8(path_utf8);
  if (!std::filesystem::exists(path, error)) return std::nullopt;
  // Binary, so the text matches byte for byte what Save compares it with.
  std::ifstream in(path, std::ios::binary);
  std::string text;
  try {
    if (in) text.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
  } catch (const std::exception&) {
    in.setstate(std::ios::badbit);
  }
  if (!in && !in.eof()) damage = kOrdersFileUnreadable;
  return text;
}

}  // namespace

std::string FormatExitOrders(const std::vector<ExitOrder>& orders) {
  std::string text = "; Velkor's live exit orders: taken over by its next run\n";
  for (const ExitOrder& order : orders)
    text += LineOf(order);
  // The count comes last, so a file cut short after its first order lacks it and is reported as
  // damaged.
  return text + std::string(kCountKey) + std::to_string(orders.size()) + "\n";
}

ClaimedExitOrders ParseExitOrders(std::string_view text) {
  ClaimedExitOrders claimed;
  std::optional<std::size_t> count;
  int unreadable = 0;
  // A line that is understood ends in `continue`; whatever falls through counts as unreadable, a
  // second count line included.
  for (const std::string& line : SplitLines(std::string(text))) {
    if (line.empty() || line.front() == ';') continue;
    if (line.starts_with(kOrderKey)) {
      if (auto order = OrderOf(std::string_view(line).substr(kOrderKey.size()))) {
        claimed.orders.push_back(std::move(*order));
        continue;
      }
    } else if (line.starts_with(kCountKey) && !count) {
      count = WholeNumberOf<std::size_t>(std::string_view(line).substr(kCountKey.size()));
      if (count) continue;
    }
    ++unreadable;
  }
  // Checked first because an unreadable order also upsets the count: with count=3, two good orders
  // and one bad, the report is one unreadable line, not missing lines.
  if (unreadable > 0) {
    claimed.damage = Filled(kOrdersFileLinesUnreadable, {std::to_string(unreadable)});
  } else if (!count || *count != claimed.orders.size()) {
    claimed.damage = kOrdersFileLinesMissing;
  }
  return claimed;
}

ClaimedExitOrders ExitOrdersFile::Load() {
  std::lock_guard lock(mutex_);
  std::string damage;
  written_ = ReadText(path_, damage);
  if (!written_) return {};
  ClaimedExitOrders claimed = ParseExitOrders(*written_);
  // A failed read outranks what the parser made of the partial or empty text.
  if (!damage.empty()) claimed.damage = damage;
  if (!claimed.damage.empty()) {
    // Kept for the trader to look at: the next write replaces the file itself.
    std::error_code error;
    auto kept = PathFromUtf8(path_);
    kept += ".damaged";
    std::filesystem::copy_file(PathFromUtf8(path_), kept,
                               std::filesystem::copy_options::overwrite_existing, error);
  }
  return claimed;
}

std::optional<std::string> ExitOrdersFile::Save(std::uint64_t version,
                                                const std::vector<ExitOrder>& orders) {
  std::lock_guard lock(mutex_);
  // A later change has been written already.
  if (version <= written_version_) return std::nullopt;
  written_version_ = version;
  std::optional<std::string> text;
  if (!orders.empty()) text = FormatExitOrders(orders);
  // Two empty values are equal as well: no orders and no file leave nothing to remove.
  if (text == written_) return std::nullopt;
  const auto path = PathFromUtf8(path_);
  std::error_code error;
  std::string problem;
  if (!text) {
    std::filesystem::remove(path, error);
    if (error) problem = Filled(kFileNotRemoved, {path_, FileErrorText(error)});
  } else {
    auto fresh = path;
    fresh += ".new";
    // Streams give no error code of their own, so errno is cleared to keep an older failure out of
    // the message; EIO stands in when none was set.
    errno = 0;
    {
      std::ofstream out(fresh, std::ios::binary | std::ios::trunc);
      if (out) out.write(text->data(), static_cast<std::streamsize>(text->size()));
      // Closing flushes the buffered bytes, so a full disk may show only here; the result is
      // tested afterwards, before the rename.
      if (out) out.close();
      if (!out) problem = Filled(kFileNotWritten, {path_, FileErrorText(errno ? errno : EIO)});
    }
    if (problem.empty()) {
      std::filesystem::rename(fresh, path, error);
      if (error) {
        // Where a rename does not replace a file, the old one goes first.
        std::filesystem::remove(path, error);
        std::filesystem::rename(fresh, path, error);
      }
      if (error) problem = Filled(kFileNotWritten, {path_, FileErrorText(error)});
    }
  }
  // Only the first failure in a row is told: of fail, fail, written, fail, the first and the last
  // give a message.
  const bool newly_failing = !problem.empty() && !failing_;
  failing_ = !problem.empty();
  // Left as it was after a failure, so a later version with the same orders is still written.
  if (problem.empty()) written_ = text;
  if (newly_failing) return problem;
  return std::nullopt;
}

}  // namespace velkor
