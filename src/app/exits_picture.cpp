/*
 * Turns one set of facts into the price strip's marks and the two exit lines, changing nothing it
 * is given. PictureOf marks the prices that exist, then has SideLine choose a message for each
 * exit: off, with an order, or waiting, where WhyAside may supply the reason. Marks and lines both
 * find an exit's order through OrderOf, so they speak of the same one.
 */
#include "app/exits_picture.h"

#include "app/exit_line_messages.h"
#include "core/filled_text.h"
#include "core/number_text.h"

namespace velkor {
namespace {

using Role = platform::PriceMark::Role;

// The most an offer can be: the order book's "no offer".
constexpr std::int32_t kNoOffer = 99999999;

// Keeps a reference, so the facts must outlive it; PictureOf holds both for the length of one
// call.
class Words {
 public:
  explicit Words(const ExitsFacts& facts) : facts_(facts) {}

  std::string Price(std::int64_t scaled) const {
    return FormatScaledPrice(scaled, facts_.price_scale, facts_.decimal_separator);
  }
  // "продажа 2 по 150110"
  std::string Order(Side side, std::int32_t lots, std::int64_t price) const {
    return Filled(side == Side::Sell ? kExitSellOrder : kExitBuyOrder,
                  {std::to_string(lots), Price(price)});
  }

 private:
  const ExitsFacts& facts_;
};

// Returns the first order of this kind for the selected contract, or null without an engine view.
// The pointer leads into `facts`, so it must not be kept beyond them.
const ExitOrder* OrderOf(const ExitsFacts& facts, ExitKind kind) {
  if (!facts.engine) return nullptr;
  for (const ExitOrder& order : facts.engine->Orders) {
    if (order.kind == kind && order.contract && order.contract->SecCode == facts.sec_code)
      return &order;
  }
  return nullptr;
}

// Why a side that is on has no order now; its own reason first, then those of the position.
const ExitLineMessage* WhyAside(const ExitsFacts& facts, const ExitSideView& side,
                                bool stop_rests) {
  // The order of these checks decides which reason shows when several hold: an unreadable terminal
  // hides the rest.
  if (facts.engine && facts.engine->Holding) return &kSideAwaitsReading;
  if (!side.Allowed) return &kSideCancelledInQuik;
  if (stop_rests) return &kTakeAsideForStop;
  // Both sources must say flat; while either still shows a position, the line does not claim there
  // is none.
  if (facts.position == 0 && facts.position_view.Size == 0) return &kSideAwaitsPosition;
  // Room alone is not enough: with TraderLots 2 and Room 0 the trader's orders are named, with
  // TraderLots 0 and Room 0 the line falls back to plain waiting.
  if (facts.position_view.TraderLots > 0 && facts.position_view.Room == 0) return &kSideAsideForOwn;
  return nullptr;
}

std::string SideLine(const ExitsFacts& facts, const Words& words, ExitKind kind) {
  const bool take = kind == ExitKind::Take;
  const std::string_view name = take ? kTakeSideName : kStopSideName;
  const ExitOrder* order = OrderOf(facts, kind);
  // Once there is an engine view its switch wins over the box, even if the two differ.
  const bool on = facts.engine ? (take ? facts.engine->Take : facts.engine->Stop).Enabled
                               : (take ? facts.take_on : facts.stop_on);
  if (!on) {
    // An order the side placed before it was switched off is still watched until it ends.
    if (!order) return Filled(kSideOff.words, {name});
    return Filled(kSideOffOrderLeft.words,
                  {name, words.Order(order->side, order->lots, order->price)});
  }
  if (order) {
    return Filled((order->state == OrderState::kPlacing ? kSidePlacing : kSidePlaced).words,
                  {name, words.Order(order->side, order->lots, order->price)});
  }
  const ExitSideView side =
      facts.engine ? (take ? facts.engine->Take : facts.engine->Stop) : ExitSideView{};
  // Only the take gives way, and a stop order still being placed counts too.
  const bool stop_rests = take && OrderOf(facts, ExitKind::Stop) != nullptr;
  if (const ExitLineMessage* why = WhyAside(facts, side, stop_rests))
    return Filled(why->words, {name});
  if (!take && facts.trigger)
    return Filled(kStopAwaitsLevel.words, {words.Price(facts.trigger->Price)});
  return Filled(kSideAwaits.words, {name});
}

}  // namespace

ExitsPicture PictureOf(const ExitsFacts& facts) {
  const Words words(facts);
  ExitsPicture picture;
  auto mark = [&](std::int64_t price, const std::string& what, Role role) {
    picture.marks.push_back({price, words.Price(price) + " " + what, role});
  };
  // Both 0 and 99999999 mean no offer, so neither may become a mark.
  if (facts.offer > 0 && facts.offer < kNoOffer) mark(facts.offer, "оффер", Role::kOffer);
  if (facts.bid > 0) mark(facts.bid, "бид", Role::kBid);
  // An average left over with no position gets no mark.
  if (facts.position != 0 && facts.average > 0) mark(facts.average, "средняя", Role::kAverage);
  if (const ExitOrder* take = OrderOf(facts, ExitKind::Take))
    mark(take->price, "тейк", Role::kTake);
  // The level is drawn in the scale of the contract it is for, which is the selected one.
  if (facts.trigger && facts.trigger->SecCode == facts.sec_code)
    mark(facts.trigger->Price, "ур. стопа", Role::kStopLevel);
  if (const ExitOrder* stop = OrderOf(facts, ExitKind::Stop))
    mark(stop->price, "стоп", Role::kStop);
  for (const OwnOrders::Working& own : facts.own) {
    if (own.price <= 0) continue;
    // Short, for the strip's narrow column: "150060 прод. 2".
    mark(own.price,
         std::string(own.side == Side::Sell ? "прод. " : "пок. ") + std::to_string(own.lots),
         Role::kOwnOrder);
  }
  picture.take = SideLine(facts, words, ExitKind::Take);
  picture.stop = SideLine(facts, words, ExitKind::Stop);
  return picture;
}

}  // namespace velkor
