#include "trading/hotkey_commands.h"

#include <algorithm>
#include <climits>
#include <cmath>
#include <utility>

#include "core/number_text.h"
#include "core/russian_plural.h"
#include "trading/position_limit.h"
#include "trading/press_messages.h"
#include "trading/price_grid.h"

namespace velkor {
namespace {

using Kind = HotkeyDecision::Kind;

// The scaled price the readers give for a book without offers.
constexpr double kNoOffer = 99999999;

HotkeyDecision Decision(Kind kind) {
  HotkeyDecision decision;
  decision.kind = kind;
  return decision;
}

HotkeyDecision Refuse(std::string why) {
  HotkeyDecision decision = Decision(Kind::kRefuse);
  decision.why = std::move(why);
  return decision;
}

HotkeyDecision Send(Transaction transaction, std::uint32_t trans_id) {
  HotkeyDecision decision = Decision(Kind::kSend);
  decision.transaction = std::move(transaction);
  decision.trans_id = trans_id;
  return decision;
}

}  // namespace

std::string NotSent(int identifier) {
  switch (identifier) {
    case kBuyAtOfferHotkey:
      return std::string(kBuyNotSent);
    case kSellAtBidHotkey:
      return std::string(kSellNotSent);
    case kPlaceBuyHotkey:
      return std::string(kBuyNotPlaced);
    case kPlaceSellHotkey:
      return std::string(kSellNotPlaced);
    case kCloseHotkey:
      return std::string(kCloseNotSent);
    case kReverseHotkey:
      return std::string(kReverseNotSent);
    case kKillAllHotkey:
    case kKillLastHotkey:
      return std::string(kCancelNotSent);
    default:
      return std::string(kOrderNotSent);
  }
}

namespace {

// What a cut order command says first.
std::string CutWords(int identifier) {
  switch (identifier) {
    case kBuyAtOfferHotkey:
    case kPlaceBuyHotkey:
      return std::string(kBuyCut);
    case kSellAtBidHotkey:
    case kPlaceSellHotkey:
      return std::string(kSellCut);
    case kCloseHotkey:
      return std::string(kCloseCut);
    case kReverseHotkey:
      return std::string(kReverseCut);
    default:
      return std::string(kOrderCut);
  }
}

// The lots the trader's limits leave of `lots`, or why none are left; `why` names the limit.
struct LimitOutcome {
  std::int64_t lots = 0;
  bool opens = false;
  std::string why;  // for a cut or a refusal
};

LimitOutcome ApplyLimits(Side side, std::int64_t lots, const HotkeySnapshot& s) {
  const std::int64_t pending = side == Side::Buy ? s.PendingBuys : s.PendingSells;
  const bool locked = !s.LockedBy.empty();
  const bool limited = locked || s.MaxPosition > 0;
  const std::int32_t limit = locked ? 0 : limited ? s.MaxPosition : INT32_MAX;
  const LimitedPress press = LimitPress(side, lots, s.Position, pending, limit);
  LimitOutcome outcome{press.lots, press.lots > press.reducing, {}};
  if (!limited || press.lots == lots) return outcome;
  // The worst case as a net position, long positive.
  const std::string worst = std::to_string(side == Side::Buy ? press.worst : -press.worst);
  if (locked) {
    outcome.why = pending > 0 ? Filled(kPressLockedWithOrders.second, {s.LockedBy, worst})
                              : Filled(kPressLocked.second, {s.LockedBy});
  } else {
    const std::string limit = std::to_string(s.MaxPosition);
    outcome.why =
        Filled(pending > 0 ? kPressAtLimitWithOrders.second : kPressAtLimit.second, {limit, worst});
  }
  return outcome;
}

// The quote a command prices from, or why there is none to trade at.
std::optional<double> Quote(const std::string& caption, const HotkeySnapshot& s, std::string& why) {
  const auto value = ParseNumber(caption, s.Values.DecimalSeparator);
  if (!value) {
    why = Filled(kPressQuoteNotNumber.second, {caption});
    return std::nullopt;
  }
  const double no_offer = kNoOffer / (s.PriceScale == 0 ? 1 : s.PriceScale);
  if (*value <= 0 || *value >= no_offer) {
    why = Filled(kPressQuoteOffMarket.second, {caption});
    return std::nullopt;
  }
  return value;
}

// An offset in price units. The captions show unscaled values while the scale is unknown (0),
// so the offset stays unscaled then too.
double Offset(std::int16_t units, std::int32_t scale) {
  // An offset of 5 units at scale 100 is 0.05.
  return static_cast<double>(units) / (scale == 0 ? 1 : scale);
}

// The price on the contract's grid, never worse for the order than asked: a buy rounds down, a
// sell up. Unchanged while the scale is unknown.
double OnGrid(double price, Side side, const HotkeySnapshot& s) {
  if (s.PriceScale <= 0) return price;
  const auto scaled = static_cast<std::int64_t>(std::llround(price * s.PriceScale));
  return static_cast<double>(NoWorseThan(side, scaled, s.PriceStep)) / s.PriceScale;
}

// Why `quantity` lots may not go out, or nothing when they may.
std::optional<std::string> QuantityProblem(QuantityRule rule, std::int64_t quantity,
                                           const HotkeySnapshot& s) {
  if (quantity > 0 && quantity <= s.MaxLots) return std::nullopt;
  if (quantity > s.MaxLots) {
    return Filled(kPressTooManyLots.second,
                  {Counted(quantity, "лот", "лота", "лотов"), std::to_string(s.MaxLots)});
  }
  if (rule == QuantityRule::kBuySide && s.Position > 0) {
    return Filled(kPressLongReached.second,
                  {std::to_string(s.Position), std::to_string(s.OrderQty)});
  }
  if (rule == QuantityRule::kSellSide && s.Position < 0) {
    return Filled(
        kPressShortReached.second,
        {std::to_string(-static_cast<std::int64_t>(s.Position)), std::to_string(s.OrderQty)});
  }
  return Filled(kPressNoLots.second, {std::to_string(quantity)});
}

// A new order of `rule`'s lots at the quote of `caption` shifted by `shift`, or why not.
HotkeyDecision Order(int identifier, const HotkeySnapshot& s, QuantityRule rule,
                     std::uint32_t trans_id, Side side, const std::string& caption, double shift) {
  const std::string not_sent = NotSent(identifier);
  const std::string refused = not_sent + ": ";
  if (s.MaxLots <= 0) return Refuse(PressRefusal(not_sent, kPressNoContract));
  const auto quantity = RuleQuantity(rule, s.Position, s.OrderQty, s.MaxLots);
  if (!quantity) return Refuse(PressRefusal(not_sent, kNothingToClose));
  const bool close = rule == QuantityRule::kClose;
  if (close && (side == Side::Buy ? s.ClosingBuys : s.ClosingSells) > 0)
    return Refuse(PressRefusal(not_sent, kPressCloseInFlight));
  // The limits first: a reverse above the largest order may be cut to one that fits. A close
  // is never cut: what would carry it past the limit is cancelled first.
  const LimitOutcome limited =
      *quantity > 0 ? ApplyLimits(side, *quantity, s) : LimitOutcome{*quantity, false, {}};
  const bool cancel_first = close && limited.lots != *quantity;
  const std::int64_t lots_sent = close ? *quantity : limited.lots;
  if (lots_sent == 0 && *quantity > 0) return Refuse(refused + limited.why);
  if (const auto problem = QuantityProblem(rule, lots_sent, s)) return Refuse(refused + *problem);
  std::string why;
  const auto quote = Quote(caption, s, why);
  if (!quote) return Refuse(refused + why);
  const auto lots = static_cast<std::int32_t>(lots_sent);
  const auto price = OnGrid(*quote + shift, side, s);
  HotkeyDecision decision = Send(NewOrderText(s.Values, trans_id, side, price, lots), trans_id);
  decision.new_order = true;
  if (s.PriceScale > 0)
    decision.price = static_cast<std::int32_t>(std::llround(price * s.PriceScale));
  decision.side = side;
  decision.lots = lots;
  decision.opens = !close && limited.opens;
  decision.gets_out = close;
  decision.cancel_first = cancel_first;
  if (cancel_first) {
    decision.cut =
        PressWords(kPressCancelsFirst, {side == Side::Buy ? "покупку" : "продажу"}, {limited.why});
  } else if (limited.lots != *quantity) {
    decision.cut = PressWords(
        kPressCut, {CutWords(identifier), std::to_string(*quantity), std::to_string(limited.lots)},
        {limited.why});
  }
  return decision;
}

// Closing and reversing trade against the position: a long one sells at the bid minus the
// offset, a short one buys at the offer plus it.
HotkeyDecision AgainstPosition(int identifier, const HotkeySnapshot& s, QuantityRule rule,
                               std::int16_t offset) {
  const double shift = Offset(offset, s.PriceScale);
  // DecideHotkey has refused a flat position before calling, so this branch means a long one.
  if (s.Position >= 0) {
    return Order(identifier, s, rule, kHotkeyOrderTransId, Side::Sell, s.BidCaption, -shift);
  }
  return Order(identifier, s, rule, kHotkeyOrderTransId, Side::Buy, s.OfferCaption, shift);
}

// A cancel gets the trader out: nothing holds it back.
HotkeyDecision CancelOf(Transaction transaction, std::uint32_t trans_id) {
  HotkeyDecision decision = Send(std::move(transaction), trans_id);
  decision.gets_out = true;
  return decision;
}

}  // namespace

std::int32_t ClipOrderQty(std::int32_t lots, std::int32_t max_lots) {
  return std::min(lots, max_lots);
}

std::optional<std::int64_t> RuleQuantity(QuantityRule rule, std::int32_t position,
                                         std::int32_t order_qty, std::int32_t max_lots) {
  const std::int64_t pos = position;
  const std::int64_t qty = order_qty;
  std::int64_t lots = 0;
  switch (rule) {
    case QuantityRule::kBuySide:
      // A buy closes a short in full or tops a long up to the lot: with a lot of 3, short 2 buys
      // 2, flat buys 3 and long 1 buys 2.
      lots = pos > 0 ? qty - pos : pos == 0 ? qty : -pos;
      break;
    case QuantityRule::kSellSide:
      // The mirror of the buy side: with a lot of 3, long 2 sells 2, flat sells 3 and short 1
      // sells 3 - 1 = 2.
      lots = pos > 0 ? pos : pos == 0 ? qty : qty + pos;
      break;
    case QuantityRule::kClose:
      if (pos == 0) return std::nullopt;
      lots = pos > 0 ? pos : -pos;
      break;
    case QuantityRule::kReverse:
      if (pos == 0) return std::nullopt;
      // Returned ahead of the cap below, so the position limit can cut the full amount first. Long
      // 2 with a lot of 3 sells 5 and would end short 3.
      return pos > 0 ? qty + pos : qty - pos;
  }
  // This caps only from above, so a negative result survives for Order to refuse.
  return std::min<std::int64_t>(lots, max_lots);
}

bool TradingWindowInFront(platform::WindowHandle foreground, platform::WindowHandle terminal,
                          platform::WindowHandle own) {
  return foreground != 0 && (foreground == terminal || foreground == own);
}

HotkeyDecision DecideHotkey(int identifier, const HotkeySnapshot& s) {
  if (!s.InFront) return {};
  const TransactionValues& v = s.Values;
  const double market = Offset(s.MarketOffset, s.PriceScale);
  const double place = Offset(s.PlaceOffset, s.PriceScale);
  switch (identifier) {
    case kBuyAtOfferHotkey:
      return Order(identifier, s, QuantityRule::kBuySide, kBuyAtOfferTransId, Side::Buy,
                   s.OfferCaption, market);
    case kSellAtBidHotkey:
      return Order(identifier, s, QuantityRule::kSellSide, kSellAtBidTransId, Side::Sell,
                   s.BidCaption, -market);
    case kPlaceBuyHotkey:
      return Order(identifier, s, QuantityRule::kBuySide, kHotkeyOrderTransId, Side::Buy,
                   s.BidCaption, place);
    case kPlaceSellHotkey:
      return Order(identifier, s, QuantityRule::kSellSide, kPlaceSellTransId, Side::Sell,
                   s.OfferCaption, -place);
    case kKillAllHotkey:
      if (s.LastActiveOrder == 0) return Refuse(PressWords(kNothingToCancel, {}));
      return CancelOf(KillAllFuturesOrdersText(v), kKillAllTransId);
    case kCloseHotkey:
      if (s.Position == 0) return Refuse(PressWords(kNothingToClose, {}));
      return AgainstPosition(identifier, s, QuantityRule::kClose, s.CloseOffset);
    case kReverseHotkey:
      if (s.Position == 0) return Refuse(PressWords(kNothingToReverse, {}));
      return AgainstPosition(identifier, s, QuantityRule::kReverse, s.ReverseOffset);
    case kKillLastHotkey:
      if (s.LastActiveOrder == 0) return Refuse(PressWords(kNothingToCancel, {}));
      return CancelOf(KillOrderText(v, kHotkeyOrderTransId, s.LastActiveOrder),
                      kHotkeyOrderTransId);
    case kToggleTakeHotkey:
      return Decision(Kind::kToggleTake);
    case kToggleStopHotkey:
      return Decision(Kind::kToggleStop);
    case kToggleTrailingHotkey:
      return Decision(Kind::kToggleTrailing);
    default:
      return {};
  }
}

}  // namespace velkor
