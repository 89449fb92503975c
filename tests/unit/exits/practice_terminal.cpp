/*
 * Plays the terminal for the engine's tests: a simulated market carries out transaction texts, and
 * an image of the terminal's memory shows the result to the code that reads it. A transaction
 * passes through Carry, which changes the market and updates the image, and its notifications then
 * wait in a queue until the test calls Deliver. The engine can therefore see an order in the image
 * before it hears of it. Switches for a lost link, a lost server, refused, swallowed or held
 * answers step in at different points of that path. One mutex guards the market, the queue and the
 * switches; Carry, Queue and FollowProvenance expect their caller to hold it.
 */
#include "unit/exits/practice_terminal.h"

#include <variant>

#include "gateway/transaction_texts.h"
#include "practice/market/transaction_executor.h"
#include "practice/market/transaction_text.h"
#include "reader/lookups.h"
#include "reader/terminal.h"
#include "unit/exits/exit_invariants.h"

namespace velkor::testing {
namespace {

constexpr int kLayout = 30;
// The terminal as Velkor would have found it: its window, its process, the first one found.
constexpr platform::WindowHandle kWindow = 0x7000;
constexpr std::uint32_t kProcessId = 4242;
constexpr std::uint64_t kGeneration = 1;

// A text without TRANS_ID gives 0; an identifier that is not a number makes stoul throw.
std::uint32_t TransIdOf(const std::string& text) {
  const auto parsed = market::SplitTransactionText(text);
  const auto id = parsed.Find("TRANS_ID");
  return id ? static_cast<std::uint32_t>(std::stoul(std::string(*id))) : 0;
}

// The refusal repeats the transaction's own identifier, by which the sender can match it, and
// names no order, since none was made.
market::Notifications Refusal(const std::string& text, const char* why) {
  return {market::Reply{0, 0, market::kReplyRefused, TransIdOf(text), 0, why}};
}

}  // namespace

bool SwitchableMemory::Read(std::uint32_t address, void* out, std::size_t size) const {
  {
    // The lock covers only the counter and the switch, not the copying. Failed reads are counted
    // too, and a read already past this block still completes after SetReadable(false).
    std::lock_guard lock(mutex_);
    ++reads_;
    if (!readable_) return false;
  }
  return memory_.Read(address, out, size);
}

void SwitchableMemory::SetReadable(bool readable) {
  std::lock_guard lock(mutex_);
  readable_ = readable;
}

std::uint64_t SwitchableMemory::Reads() const {
  std::lock_guard lock(mutex_);
  return reads_;
}

PracticeTerminal::PracticeTerminal(std::uint64_t seed)
    : image_(image_memory_, kLayout),
      market_(market::MarketOptions{seed}),
      sync_(image_, market_, "5.24.0.58") {
  bid_column_ = FindColumnIndex(&memory_, "bid", kLayout);
  offer_column_ = FindColumnIndex(&memory_, "offer", kLayout);
  // The empty deleter leaves memory_ owned by this object, so a Terminal taken from state_ must
  // not be read after this object is gone.
  auto terminal = std::make_shared<Terminal>(
      kWindow, kProcessId, std::shared_ptr<const platform::ProcessMemory>(&memory_, [](auto*) {}),
      kLayout, kGeneration);
  // Set before publishing, so that whoever takes the terminal from state_ finds its columns in
  // place.
  terminal->SetQuoteColumns(bid_column_, offer_column_);
  state_.QuikTerminal.Publish(terminal);
  state_.ClassCode = "SPBFUT";
  state_.Account = kAccount;
  market_.Pause();
  Select("RIZ1");
}

// InstrumentOf takes the lock and releases it before the publishing, so this must be called
// without the lock held.
void PracticeTerminal::Select(std::string_view sec_code) {
  state_.Instrument.Publish(InstrumentOf(sec_code));
}

Instrument PracticeTerminal::InstrumentOf(std::string_view sec_code) {
  std::lock_guard lock(mutex_);
  // The code must be one the market lists: the result is dereferenced unchecked, here and in the
  // other lookups by code.
  const int index = *market_.FindContract(sec_code);
  const market::Contract& contract = market_.Contracts()[static_cast<std::size_t>(index)];
  Instrument instrument;
  instrument.SecCode = contract.sec_code;
  instrument.BaseContract = contract.base_contract;
  instrument.MaxLots = 3;
  instrument.ClassIndex = FindClassIndex(&memory_, "SPBFUT", kLayout);
  instrument.SecIndex = index;
  instrument.PriceStep = contract.price_step;
  instrument.PriceScale = static_cast<std::int32_t>(contract.Scale());
  // The same generation as the Terminal published by the constructor, so that the two belong
  // together.
  instrument.TerminalGeneration = kGeneration;
  return instrument;
}

market::Notifications PracticeTerminal::Carry(const std::string& text) {
  // Recorded before the switches are looked at, so refused transactions count as received. The
  // lost server is checked first and uses up none of the refusals asked for.
  received_.push_back(text);
  if (server_dropped_) return Refusal(text, "Нет связи с сервером: транзакция не исполнена");
  if (refuse_next_ > 0) {
    --refuse_next_;
    return Refusal(text, "Транзакция отклонена по команде проверки");
  }
  market::Notifications events = market::ExecuteTransaction(market_, text);
  // The image is brought up to date before the caller queues the events, so an engine told of an
  // order can already find it in the table.
  sync_.Update();
  return events;
}

std::int32_t PracticeTerminal::SendTransaction(const Transaction& transaction) {
  std::function<void()> hook;
  {
    std::lock_guard lock(mutex_);
    // Copied under the lock but run without it, so that a hook may call this object's locking
    // methods, for example to trade just before the transaction arrives.
    hook = on_send_;
  }
  if (hook) hook();
  std::lock_guard lock(mutex_);
  // Without a link the transaction is neither recorded nor counted against the swallowed ones; the
  // sender learns of it from the result alone.
  if (link_dropped_) return kNoLink;
  // A swallowed transaction looks sent: it is recorded and returns 0, but it never reaches the
  // market and no answer follows.
  if (swallow_next_ > 0) {
    --swallow_next_;
    received_.push_back(transaction.text);
    return 0;
  }
  // A refusal also returns 0 here; it shows only in the reply that Deliver hands over later.
  Queue(Carry(transaction.text));
  return 0;
}

void PracticeTerminal::SwallowNext(int transactions) {
  std::lock_guard lock(mutex_);
  swallow_next_ = transactions;
}

void PracticeTerminal::OnSend(std::function<void()> hook) {
  std::lock_guard lock(mutex_);
  on_send_ = std::move(hook);
}

std::uint64_t PracticeTerminal::TraderRests(std::string_view sec_code, bool sell,
                                            std::int64_t price, int lots, std::uint32_t trans_id) {
  std::lock_guard lock(mutex_);
  const int index = *market_.FindContract(sec_code);
  const market::Contract& contract = market_.Contracts()[static_cast<std::size_t>(index)];
  const TransactionValues values{"SPBFUT", contract.sec_code, kAccount, contract.base_contract,
                                 '.'};
  const Transaction order =
      NewOrderText(values, trans_id, sell ? Side::Sell : Side::Buy,
                   static_cast<double>(price) / static_cast<double>(contract.Scale()), lots);
  // The trader's orders take the same path as the engine's: they appear in Received and can use up
  // a refusal set by RefuseNext.
  Queue(Carry(order.text));
  // This is the last order in the market's list, so it is the one just placed only if Carry did
  // not refuse it.
  return market_.Orders().empty() ? 0 : market_.Orders().back().number;
}

void PracticeTerminal::SetPosition(std::string_view sec_code, std::int64_t net) {
  std::lock_guard lock(mutex_);
  // The trades so far are followed first: the change comes after them.
  FollowProvenance();
  market::ControlResult result = market_.SetPosition(kAccount, sec_code, net);
  provenance_.Set(*market_.FindContract(sec_code), net);
  sync_.Update();
  Queue(std::move(result.events));
}

void PracticeTerminal::Queue(market::Notifications events) {
  // Without a link the library hears nothing.
  if (link_dropped_) return;
  for (market::Notification& event : events)
    queued_.push_back(std::move(event));
}

std::vector<std::string> PracticeTerminal::Deliver(TTaketread& engine, OwnOrders* own) {
  std::deque<market::Notification> taken;
  {
    std::lock_guard lock(mutex_);
    // Held answers stay in the queue, in order, for the first Deliver after the release.
    if (held_) return {};
    // The queue is emptied under the lock and handed out without it, so the engine's handlers may
    // send transactions meanwhile. What those add to the queue waits for the next Deliver.
    taken.swap(queued_);
  }
  std::vector<std::string> errors;
  for (const market::Notification& event : taken) {
    if (const auto* reply = std::get_if<market::Reply>(&event)) {
      if (own)
        own->OnReply(reply->result, reply->reply_code, reply->trans_id, reply->order_num,
                     reply->message);
      if (auto error = engine.OnReply(reply->result, reply->reply_code, reply->trans_id,
                                      reply->order_num, reply->message))
        errors.push_back(*error);
    } else if (const auto* order = std::get_if<market::OrderEvent>(&event)) {
      // The end of the day's report is a marker, not an order: it is recognised by its mode and
      // number 0, and goes to the engine alone.
      if (order->mode == market::kModeInitialEnd && order->number == 0) {
        engine.OrdersReported();
        continue;
      }
      if (own) own->OnOrderStatus(order->trans_id, order->number, order->balance, order->status);
      engine.OnOrderStatus(order->trans_id, order->number, order->balance, order->status);
    } else if (const auto* trade = std::get_if<market::TradeEvent>(&event)) {
      if (own) own->OnTrade(trade->order_number, trade->qty);
      engine.OnTrade(trade->order_number, trade->qty);
    }
  }
  return errors;
}

void PracticeTerminal::DropLink(bool dropped) {
  std::lock_guard lock(mutex_);
  // Only a return from lost to restored reports anything. Active orders are queued again because
  // Queue dropped the events of the break; an order filled or cancelled meanwhile gets no event.
  const bool restored = link_dropped_ && !dropped;
  link_dropped_ = dropped;
  if (!restored) return;
  for (const market::Order& order : market_.Orders())
    if (order.Active()) queued_.push_back(market_.MakeOrderEvent(order, 1));
}

void PracticeTerminal::ReportDay(std::size_t orders) {
  std::lock_guard lock(mutex_);
  for (const market::Order& order : market_.Orders()) {
    // A report cut short has no end marker. With 5 orders in the market, 2 queues two events and
    // returns at the third order, while 5 or more queues all five and then the end.
    if (orders-- == 0) return;
    queued_.push_back(market_.MakeOrderEvent(order, market::kModeInitial));
  }
  market::OrderEvent end;
  end.mode = market::kModeInitialEnd;
  queued_.push_back(end);
}

// Unlike a lost link, a lost server still lets transactions be recorded and answered, each with a
// refusal.
void PracticeTerminal::DropServer(bool dropped) {
  std::lock_guard lock(mutex_);
  server_dropped_ = dropped;
}

std::string PracticeTerminal::LinkProblem() const {
  std::lock_guard lock(mutex_);
  if (link_dropped_) return "нет связи с квиком";
  if (server_dropped_) return "нет связи с сервером";
  return {};
}

void PracticeTerminal::RefuseNext(int transactions) {
  std::lock_guard lock(mutex_);
  refuse_next_ = transactions;
}

void PracticeTerminal::HoldAnswers(bool held) {
  std::lock_guard lock(mutex_);
  held_ = held;
}

// Each waiting reply becomes a failure with the same identifier, and order and trade events are
// dropped. The market keeps what it carried out, so an order may stand although its sender is told
// of no link.
void PracticeTerminal::LoseHeldAnswers() {
  std::lock_guard lock(mutex_);
  std::deque<market::Notification> failures;
  for (const market::Notification& event : queued_) {
    if (const auto* reply = std::get_if<market::Reply>(&event))
      failures.push_back(market::Reply{kNoLink, 0, 0, reply->trans_id, 0, "нет связи"});
  }
  queued_.swap(failures);
}

void PracticeTerminal::TraderOrder(std::string_view sec_code, int lots, bool sell) {
  std::lock_guard lock(mutex_);
  const int index = *market_.FindContract(sec_code);
  const market::Contract& contract = market_.Contracts()[static_cast<std::size_t>(index)];
  const market::Quotes quotes = market_.BestQuotes(index);
  // Ten steps beyond the best quote, so that the limit trades at once: with a step of 10, an offer
  // of 150010 gives a buy limit of 150110.
  const std::int64_t price =
      sell ? quotes.bid - 10 * contract.price_step : quotes.offer + 10 * contract.price_step;
  const TransactionValues values{"SPBFUT", contract.sec_code, kAccount, contract.base_contract,
                                 '.'};
  const Transaction order = NewOrderText(
      values, sell ? kSellAtBidTransId : kBuyAtOfferTransId, sell ? Side::Sell : Side::Buy,
      static_cast<double>(price) / static_cast<double>(contract.Scale()), lots);
  Queue(Carry(order.text));
}

void PracticeTerminal::TraderBuys(std::string_view sec_code, int lots) {
  TraderOrder(sec_code, lots, false);
}

void PracticeTerminal::TraderSells(std::string_view sec_code, int lots) {
  TraderOrder(sec_code, lots, true);
}

void PracticeTerminal::Quotes(std::string_view sec_code, std::int64_t bid, std::int64_t offer,
                              std::int64_t lots) {
  std::lock_guard lock(mutex_);
  market::ControlResult result = market_.SetQuotes(sec_code, bid, offer, lots);
  sync_.Update();
  Queue(std::move(result.events));
}

void PracticeTerminal::Fill(std::uint64_t order_number) {
  std::lock_guard lock(mutex_);
  market::ControlResult result = market_.FillOrder(order_number);
  sync_.Update();
  Queue(std::move(result.events));
}

void PracticeTerminal::Cancel(std::uint64_t order_number) {
  std::lock_guard lock(mutex_);
  market::ControlResult result = market_.CancelOrder(order_number);
  sync_.Update();
  Queue(std::move(result.events));
}

// Only the image loses its quotes and book; the market keeps its own, so TraderOrder still prices
// from them.
void PracticeTerminal::ShowNoMarket(std::string_view sec_code) {
  std::lock_guard lock(mutex_);
  const int index = *market_.FindContract(sec_code);
  image_.SetIntegerCell(index, bid_column_, 0);
  image_.SetDoubleCell(index, offer_column_, 0);
  image_.SetBook(index, {});
}

std::vector<market::Order> PracticeTerminal::ExitOrders() const {
  std::lock_guard lock(mutex_);
  std::vector<market::Order> orders;
  for (const market::Order& order : market_.Orders())
    if (order.Active() && IsExitOrder(order)) orders.push_back(order);
  return orders;
}

std::vector<market::Order> PracticeTerminal::LiveOrders() const {
  std::lock_guard lock(mutex_);
  std::vector<market::Order> orders;
  for (const market::Order& order : market_.Orders())
    if (order.Active()) orders.push_back(order);
  return orders;
}

// Order misfits are those of this moment, but breaks of provenance pile up: one found earlier is
// reported again by later calls.
std::vector<std::string> PracticeTerminal::Misfits() {
  std::lock_guard lock(mutex_);
  std::vector<std::string> misfits = ExitOrderMisfits(market_, kAccount);
  FollowProvenance();
  misfits.insert(misfits.end(), broken_provenance_.begin(), broken_provenance_.end());
  return misfits;
}

void PracticeTerminal::FollowProvenance() {
  for (std::string& misfit : provenance_.Check(market_, kAccount))
    broken_provenance_.push_back(std::move(misfit));
}

std::int64_t PracticeTerminal::Position(std::string_view sec_code) const {
  std::lock_guard lock(mutex_);
  return market_.PositionOf(kAccount, *market_.FindContract(sec_code));
}

// A copy in order of arrival, including the trader's orders and the refused and swallowed
// transactions, but none sent while the link was down.
std::vector<std::string> PracticeTerminal::Received() const {
  std::lock_guard lock(mutex_);
  return received_;
}

}  // namespace velkor::testing
