#include "trading/hotkey_commands.h"

#include <algorithm>
#include <limits>
#include <utility>

#include "core/number_text.h"

namespace velkor {
namespace {

using Kind = HotkeyDecision::Kind;

// The scaled price the readers give for a book without offers.
constexpr double kNoOffer = 99999999;

double Quote(const std::string& caption, const HotkeySnapshot& s) {
  const auto value = ParseNumber(caption, s.Values.DecimalSeparator);
  if (!value) throw QuoteNotANumber(caption);
  const double no_offer = kNoOffer / (s.PriceScale == 0 ? 1 : s.PriceScale);
  if (*value <= 0 || *value >= no_offer) throw NoMarketQuote(caption);
  return *value;
}

// An offset in price units. The captions show unscaled values while the scale is unknown (0),
// so the offset stays unscaled then too.
double Offset(std::int16_t units, std::int32_t scale) {
  return static_cast<double>(units) / (scale == 0 ? 1 : scale);
}

HotkeyDecision Send(std::string text) {
  return {Kind::kSend, std::move(text)};
}

// A new order, or an empty text when its quantity cannot be written as a 32-bit number.
HotkeyDecision NewOrder(const TransactionValues& values, std::uint32_t trans_id, Side side,
                        double price, std::int64_t quantity) {
  if (quantity < std::numeric_limits<std::int32_t>::min() ||
      quantity > std::numeric_limits<std::int32_t>::max()) {
    return Send({});
  }
  return Send(NewOrderText(values, trans_id, side, price, static_cast<std::int32_t>(quantity)));
}

// Closing and reversing trade against the position: a long one sells at the bid minus the
// offset, a short one buys at the offer plus it. A flat position does nothing.
HotkeyDecision AgainstPosition(const HotkeySnapshot& s, QuantityRule rule, std::int16_t offset) {
  const auto quantity = RuleQuantity(rule, s.Position, s.OrderQty, s.MaxLots);
  if (!quantity) return {};
  const double shift = Offset(offset, s.PriceScale);
  if (s.Position > 0) {
    return NewOrder(s.Values, kHotkeyOrderTransId, Side::Sell, Quote(s.BidCaption, s) - shift,
                    *quantity);
  }
  return NewOrder(s.Values, kHotkeyOrderTransId, Side::Buy, Quote(s.OfferCaption, s) + shift,
                  *quantity);
}

}  // namespace

QuoteNotANumber::QuoteNotANumber(const std::string& caption)
    : std::runtime_error("Котировка «" + caption + "» не является числом") {}

NoMarketQuote::NoMarketQuote(const std::string& caption)
    : std::runtime_error("Котировка «" + caption + "» не рыночная: заявка не отправлена") {}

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
      lots = pos > 0 ? qty - pos : pos == 0 ? qty : -pos;
      break;
    case QuantityRule::kSellSide:
      lots = pos > 0 ? pos : pos == 0 ? qty : qty + pos;
      break;
    case QuantityRule::kClose:
      if (pos == 0) return std::nullopt;
      lots = pos > 0 ? pos : -pos;
      break;
    case QuantityRule::kReverse:
      if (pos == 0) return std::nullopt;
      return pos > 0 ? qty + pos : qty - pos;
  }
  return std::min<std::int64_t>(lots, max_lots);
}

bool TradingWindowInFront(platform::WindowHandle foreground, platform::WindowHandle terminal,
                          platform::WindowHandle own) {
  return foreground != 0 && (foreground == terminal || foreground == own);
}

HotkeyDecision DecideHotkey(int identifier, const HotkeySnapshot& s) {
  if (!s.InFront) return {};
  const TransactionValues& v = s.Values;
  const auto quantity = [&s](QuantityRule rule) {
    return *RuleQuantity(rule, s.Position, s.OrderQty, s.MaxLots);
  };
  switch (identifier) {
    case kBuyAtOfferHotkey:
      return NewOrder(v, kBuyAtOfferTransId, Side::Buy,
                      Quote(s.OfferCaption, s) + Offset(s.MarketOffset, s.PriceScale),
                      quantity(QuantityRule::kBuySide));
    case kSellAtBidHotkey:
      return NewOrder(v, kSellAtBidTransId, Side::Sell,
                      Quote(s.BidCaption, s) - Offset(s.MarketOffset, s.PriceScale),
                      quantity(QuantityRule::kSellSide));
    case kPlaceBuyHotkey:
      return NewOrder(v, kHotkeyOrderTransId, Side::Buy,
                      Quote(s.BidCaption, s) + Offset(s.PlaceOffset, s.PriceScale),
                      quantity(QuantityRule::kBuySide));
    case kPlaceSellHotkey:
      return NewOrder(v, kPlaceSellTransId, Side::Sell,
                      Quote(s.OfferCaption, s) - Offset(s.PlaceOffset, s.PriceScale),
                      quantity(QuantityRule::kSellSide));
    case kKillAllHotkey:
      if (s.LastActiveOrder == 0) return {};
      return Send(KillAllFuturesOrdersText(v));
    case kCloseHotkey:
      return AgainstPosition(s, QuantityRule::kClose, s.CloseOffset);
    case kReverseHotkey:
      return AgainstPosition(s, QuantityRule::kReverse, s.ReverseOffset);
    case kKillLastHotkey:
      if (s.LastActiveOrder == 0) return {};
      return Send(KillOrderText(v, kHotkeyOrderTransId, s.LastActiveOrder));
    case kToggleTakeHotkey:
      return {Kind::kToggleTake, {}};
    case kToggleStopHotkey:
      return {Kind::kToggleStop, {}};
    default:
      return {};
  }
}

}  // namespace velkor
