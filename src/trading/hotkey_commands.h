#pragma once
// What one hotkey press does. The eleven commands, the lots each trades, and the one transaction
// text (or check-box switch) a press turns into, decided from what the window showed and the
// terminal held at the moment of the press. Nothing here touches a window or the terminal.

#include <cstdint>
#include <optional>
#include <string>

#include "gateway/transaction_texts.h"
#include "platform/window.h"

namespace velkor {

// The identifiers the commands are registered under, in the order of their key editors.
enum HotkeyId : int {
  kBuyAtOfferHotkey = 111,      // buy at the offer plus the offset
  kSellAtBidHotkey = 112,       // sell at the bid minus the offset
  kPlaceBuyHotkey = 113,        // place a buy at the bid plus the offset
  kPlaceSellHotkey = 114,       // place a sell at the offer minus the offset
  kKillAllHotkey = 115,         // cancel all orders of the base contract
  kCloseHotkey = 116,           // close the position at the best quote and the offset
  kReverseHotkey = 117,         // reverse the position at the best quote and the offset
  kKillLastHotkey = 118,        // cancel the last active order
  kToggleTakeHotkey = 119,      // switch the take-profit on or off
  kToggleStopHotkey = 120,      // switch the stop on or off
  kToggleTrailingHotkey = 121,  // switch the stop's trailing on or off
};
inline constexpr int kFirstHotkeyId = kBuyAtOfferHotkey;
inline constexpr int kHotkeyCount = 11;

enum class QuantityRule { kBuySide, kSellSide, kClose, kReverse };

// The lots of the command: the lots box's value, held to the contract's largest order.
std::int32_t ClipOrderQty(std::int32_t lots, std::int32_t max_lots);

// The lots `rule` trades for a signed `position` and `order_qty`; the buy-side, sell-side and
// close rules are held to `max_lots`, the reverse rule is not (DecideHotkey refuses a reverse
// above it). Nothing for closing or reversing a flat position. Computed in 64 bits, so a
// position read from the terminal cannot overflow it.
std::optional<std::int64_t> RuleQuantity(QuantityRule rule, std::int32_t position,
                                         std::int32_t order_qty, std::int32_t max_lots);

// Whether a press may act: the terminal's main window or our own is in front. No window in
// front never counts, not even when the terminal's window is unknown (0).
bool TradingWindowInFront(platform::WindowHandle foreground, platform::WindowHandle terminal,
                          platform::WindowHandle own);

// Everything a press uses, taken at the press.
struct HotkeySnapshot {
  bool InFront = false;      // TradingWindowInFront
  std::string BidCaption;    // the lower large quote as shown
  std::string OfferCaption;  // the upper large quote as shown
  double LastActiveOrder = 0;
  std::int32_t Position = 0;
  std::int32_t OrderQty = 0;  // already held to MaxLots
  std::int32_t MaxLots = 0;
  std::int32_t PriceScale = 0;
  std::int32_t PriceStep = 0;  // scaled; the prices sent lie on its grid
  // The offsets in scaled units: buy/sell at the market, place away from it, close, reverse.
  std::int16_t MarketOffset = 0;
  std::int16_t PlaceOffset = 0;
  std::int16_t CloseOffset = 0;
  std::int16_t ReverseOffset = 0;
  // The codes, the account and the decimal separator of the captions and of the texts.
  TransactionValues Values;

  // The trader's limits: the largest net position either way (0: none), and why opening and
  // adding are locked (empty: they are not). Lots of our own orders on each side that may still
  // trade count as though they had; of them, the lots of our closes (the close key's and the
  // automatic close's) still on their way.
  std::int32_t MaxPosition = 0;
  std::string LockedBy;
  std::int64_t PendingBuys = 0;
  std::int64_t PendingSells = 0;
  std::int64_t ClosingBuys = 0;
  std::int64_t ClosingSells = 0;
};

struct HotkeyDecision {
  // kNothing: the press was not for us (another window in front, another identifier).
  // kRefuse: the press sends nothing, and `why` says why in the trader's words, the command's
  // outcome before the first colon and the reason after it.
  enum class Kind { kNothing, kSend, kRefuse, kToggleTake, kToggleStop, kToggleTrailing };
  Kind kind = Kind::kNothing;
  std::string why;
  // For kSend: the transaction. Its text is empty when a value would have made it unsafe (a
  // code carrying a separator, a price or a quantity that cannot be written): nothing may be
  // sent.
  Transaction transaction;
  // For kSend: its identifier, and for a new order its side and lots and whether it opens or
  // adds beyond what it closes.
  std::uint32_t trans_id = 0;
  bool new_order = false;
  Side side = Side::Buy;
  std::int32_t lots = 0;
  std::int32_t price = 0;  // scaled; 0 while the contract's scale is unknown
  bool opens = false;
  // A new order cut to the trader's limits: what was cut and why, the outcome before the first
  // colon and the reason after it.
  std::string cut;
  // It gets the trader out (a cancel, a close): the order rate never holds it back.
  bool gets_out = false;
  // A close whose side our own resting orders would carry past the limit together with it: they
  // are cancelled first, and `cut` says so.
  bool cancel_first = false;
};

// What a command that sends nothing says first: "Покупка не отправлена", ...
std::string NotSent(int identifier);

// The decision for one press of `identifier`. An order is refused when the lots it would trade
// are 0 or less or more than the contract's largest order, when no contract is chosen, and when
// its quote is not a number ("------" before the first quotes) or shows no market (the readers'
// 0 for no bid and 99999999 for no offer: an order priced from it would buy at any price or
// sell for nothing). Cancelling with no active order and closing or reversing a flat position
// are refused too: there is nothing to do. A new order is cut to the position limit and to the
// lock (see position_limit.h), and refused when nothing of it is left. Nothing holds back the
// way out: a close goes for the whole position, refused only while a close of ours for it is
// still on its way, and where our own resting orders on its side would carry the worst case past
// the limit with it, they are cancelled first.
HotkeyDecision DecideHotkey(int identifier, const HotkeySnapshot& snapshot);

}  // namespace velkor
