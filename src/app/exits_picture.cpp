#include "app/exits_picture.h"

#include "core/number_text.h"

namespace velkor {
namespace {

using Role = platform::PriceMark::Role;

// The most an offer can be: the order book's "no offer".
constexpr std::int32_t kNoOffer = 99999999;

class Words {
 public:
  explicit Words(const ExitsFacts& facts) : facts_(facts) {}

  std::string Price(std::int64_t scaled) const {
    return FormatScaledPrice(scaled, facts_.price_scale, facts_.decimal_separator);
  }
  // "продажа 2 по 150110"
  std::string Order(Side side, std::int32_t lots, std::int64_t price) const {
    return std::string(side == Side::Sell ? "продажа " : "покупка ") + std::to_string(lots) +
           " по " + Price(price);
  }

 private:
  const ExitsFacts& facts_;
};

const ExitOrder* OrderOf(const ExitsFacts& facts, ExitKind kind) {
  if (!facts.engine) return nullptr;
  for (const ExitOrder& order : facts.engine->Orders) {
    if (order.kind == kind && order.contract && order.contract->SecCode == facts.sec_code)
      return &order;
  }
  return nullptr;
}

// Why a side that is on has no order now; its own reason first, then those of the position.
std::string WhyAside(const ExitsFacts& facts, const ExitSideView& side, bool stop_rests) {
  if (facts.engine && facts.engine->Holding) return "ждёт, квик не читается";
  if (!side.Allowed) return "в стороне, его заявку сняли в квике";
  if (stop_rests) return "в стороне, пока стоит стоп";
  if (facts.position == 0 && facts.position_view.Size == 0) return "ждёт позиции";
  if (facts.position_view.TraderLots > 0 && facts.position_view.Room == 0)
    return "в стороне, позицию закрывают свои заявки";
  return {};
}

std::string SideLine(const ExitsFacts& facts, const Words& words, ExitKind kind) {
  const bool take = kind == ExitKind::Take;
  const std::string name = take ? "тейк" : "стоп";
  const ExitOrder* order = OrderOf(facts, kind);
  const bool on = facts.engine ? (take ? facts.engine->Take : facts.engine->Stop).Enabled
                               : (take ? facts.take_on : facts.stop_on);
  if (!on) {
    // An order the side placed before it was switched off is still watched until it ends.
    return name + " выключен" +
           (order ? "; в квике осталась " + words.Order(order->side, order->lots, order->price)
                  : "");
  }
  if (order) {
    return name + (order->state == OrderState::kPlacing ? ": выставляется, " : ": выставлен, ") +
           words.Order(order->side, order->lots, order->price);
  }
  const ExitSideView side =
      facts.engine ? (take ? facts.engine->Take : facts.engine->Stop) : ExitSideView{};
  const bool stop_rests = take && OrderOf(facts, ExitKind::Stop) != nullptr;
  if (std::string why = WhyAside(facts, side, stop_rests); !why.empty()) return name + ": " + why;
  if (!take && facts.trigger) return "стоп: ждёт уровня " + words.Price(facts.trigger->Price);
  return name + ": ждёт";
}

}  // namespace

ExitsPicture PictureOf(const ExitsFacts& facts) {
  const Words words(facts);
  ExitsPicture picture;
  auto mark = [&](std::int64_t price, const std::string& what, Role role) {
    picture.marks.push_back({price, words.Price(price) + " " + what, role});
  };
  if (facts.offer > 0 && facts.offer < kNoOffer) mark(facts.offer, "оффер", Role::kOffer);
  if (facts.bid > 0) mark(facts.bid, "бид", Role::kBid);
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
