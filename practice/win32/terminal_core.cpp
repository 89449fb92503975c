#include "practice/win32/terminal_core.h"

#include <limits>
#include <utility>

#include "practice/market/market_day.h"
#include "practice/market/number_reading.h"
#include "practice/market/transaction_executor.h"
#include "practice/market/transaction_text.h"
#include "practice/win32/day_file.h"

namespace velkor::practice {
namespace {

constexpr std::size_t kShownTrades = 20;

// The text's TRANS_ID, when it has a readable one.
std::uint32_t TransIdOf(const std::string& text) {
  const market::TransactionText parsed = market::SplitTransactionText(text);
  const auto id = parsed.Find("TRANS_ID");
  if (!id) return 0;
  const market::NumberReading reading = market::ReadWholeNumber(*id);
  // The range is checked before the cast: 4294967297 would otherwise wrap to 1 and the refusal
  // would name another transaction. Zero stands for no usable id.
  if (reading.error != market::NumberError::kNone || reading.value < 0 ||
      reading.value > std::numeric_limits<std::uint32_t>::max())
    return 0;
  return static_cast<std::uint32_t>(reading.value);
}

market::Notifications Refusal(const std::string& text, const char* why) {
  return {market::Reply{0, 0, market::kReplyRefused, TransIdOf(text), 0, why}};
}

// What the day's file must be written anew for: the counts of orders and trades, every live
// order's balance and every position (an order changes only while it is live).
std::uint64_t DayFingerprint(const market::Market& market) {
  std::uint64_t hash = 14695981039346656037ull;  // FNV-1a
  const auto mix = [&hash](std::uint64_t value) {
    for (int i = 0; i < 8; ++i) {
      hash ^= (value >> (8 * i)) & 0xFF;
      hash *= 1099511628211ull;
    }
  };
  mix(market.Orders().size());
  mix(market.Trades().size());
  if (!market.Orders().empty()) mix(market.Orders().front().number);
  for (const market::Order& order : market.Orders()) {
    if (!order.Active()) continue;
    mix(order.number);
    mix(static_cast<std::uint64_t>(order.balance));
  }
  for (const market::Position& position : market.Positions()) {
    for (const char c : position.account)
      mix(static_cast<unsigned char>(c));
    mix(static_cast<std::uint64_t>(position.contract));
    mix(static_cast<std::uint64_t>(position.net));
  }
  return hash;
}

}  // namespace

TerminalCore::TerminalCore(image::TerminalImage& image, const std::string& version_text,
                           const std::wstring& folder, std::uint64_t seed, std::string layout_line,
                           bool keep_day)
    : market_(market::MarketOptions{seed}),
      folder_(folder),
      sync_(image, market_, version_text),
      journal_(folder),
      version_text_(version_text),
      layout_(image.layout()),
      layout_line_(std::move(layout_line)) {
  if (keep_day) {
    if (const auto text = ReadDayFile(folder_)) {
      const auto day = market::DecodeDay(*text);
      day_problem_ = day ? market_.RestoreDay(*day) : "the file is not a whole day";
      if (!day_problem_.empty()) day_problem_ = "день не восстановлен: " + day_problem_;
    }
    sync_.Update();
  }
  // A day that was not taken back stays in its file until the day changes; a new one replaces
  // the file at once.
  kept_day_ = DayFingerprint(market_);
  if (day_problem_.empty()) KeepDay(true);
}

void TerminalCore::KeepDay(bool always) {
  const std::uint64_t fingerprint = DayFingerprint(market_);
  if (!always && fingerprint == kept_day_) return;
  if (WriteDayFile(folder_, market::EncodeDay(market_.Day()))) kept_day_ = fingerprint;
}

market::Notifications TerminalCore::Transact(const std::string& text, bool link_closing) {
  journal_.Append(text);
  if (link_closing) return Refusal(text, "Связь с библиотекой разорвана: транзакция не принята");
  if (!server_up_) return Refusal(text, "Нет связи с сервером: транзакция не исполнена");
  if (refuse_next_ > 0) {
    --refuse_next_;
    return Refusal(text, "Транзакция отклонена: терминалу велено отказать");
  }
  market::Notifications out = market::ExecuteTransaction(market_, text);
  sync_.Update();
  day_pending_ = true;
  return out;
}

market::Notifications TerminalCore::Walk() {
  if (!server_up_ || market_.Paused()) return {};
  market::Notifications out = market_.Step();
  sync_.Update();
  day_pending_ = true;
  return out;
}

void TerminalCore::KeepPendingDay() {
  if (!day_pending_) return;
  day_pending_ = false;
  KeepDay();
}

ControlStatus TerminalCore::Status() const {
  return {version_text_,    layout_,        library_link_up_, server_up_,
          journal_.lines(), answer_timing_, refuse_next_,     layout_line_};
}

TerminalView TerminalCore::View() const {
  TerminalView view;
  view.version_text = version_text_;
  view.layout = layout_;
  view.library_link_up = library_link_up_;
  view.server_up = server_up_;
  view.walking = !market_.Paused() && server_up_;
  view.journal_lines = journal_.lines();
  view.problem = sync_.problem();
  if (!day_problem_.empty()) view.problem = day_problem_;
  if (!journal_.ok()) view.problem = "журнал не открывается";
  for (int c = 0; c < static_cast<int>(market_.Contracts().size()); ++c)
    view.contracts.push_back(
        {market_.Contracts()[static_cast<std::size_t>(c)], market_.Book(c), market_.BestQuotes(c)});
  for (const market::Order& order : market_.Orders())
    if (order.Active()) view.live_orders.push_back(order);
  view.positions = market_.Positions();
  const auto& trades = market_.Trades();
  const std::size_t first = trades.size() > kShownTrades ? trades.size() - kShownTrades : 0;
  view.last_trades.assign(trades.begin() + static_cast<std::ptrdiff_t>(first), trades.end());
  return view;
}

}  // namespace velkor::practice
