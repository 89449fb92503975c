#include "trading/entry_price.h"

#include <algorithm>
#include <cmath>

#include "reader/terminal_records.h"
#include "trading/signed_lots.h"

namespace velkor {
namespace {

// The best price a position of `sign` would close at; 0 when that side shows no market.
std::int32_t ClosePrice(int sign, const BookQuotes& quotes) {
  if (sign > 0) return quotes.bid > 0 ? quotes.bid : 0;
  return quotes.offer > 0 && quotes.offer < records::kNoOffer ? quotes.offer : 0;
}

void ForgetUnpriced(CarriedFollowing& following) {
  following.unpriced_lots = 0;
  following.unpriced_sightings = 0;
}

// `sum` over `lots`, rounded halves to even and, for a step above 1, truncated to the grid as
// the terminal's average is; 0 for what is no price.
std::int32_t Average(std::int64_t sum, std::int64_t lots, std::int32_t step) {
  auto average = static_cast<std::int64_t>(
      std::nearbyint(static_cast<double>(sum) / static_cast<double>(lots)));
  if (step > 1) average = average / step * step;
  return average > 0 && average < records::kNoOffer ? static_cast<std::int32_t>(average) : 0;
}

}  // namespace

std::int32_t ExplainableLots(std::int32_t position, const TradeTotals& session,
                             std::optional<std::int64_t> session_at_flat) {
  if (position == 0) return 0;
  std::int64_t flat_at = 0;
  if (session_at_flat) {
    flat_at = *session_at_flat;
  } else {
    // The lots it stood at before the session's first trade, and whether the trades took it
    // through flat since: the net lots then stood at minus those.
    const std::int64_t before = std::int64_t{position} - session.net_lots;
    if (session.low <= -before && -before <= session.high) flat_at = -before;
  }
  const std::int64_t since = session.net_lots - flat_at;
  if (Sign(since) != Sign(position)) return 0;
  return static_cast<std::int32_t>(Sign(position) * std::min(Abs(position), Abs(since)));
}

EntryPrice FollowEntry(CarriedFollowing& following, const PositionSighting& sighting) {
  EntryPrice price;
  if (following.terminal != sighting.terminal) {
    // Another terminal's trades: what was seen in the last one says nothing of them.
    following.terminal = sighting.terminal;
    following.session_at_flat.reset();
    ForgetUnpriced(following);
  }
  const std::int32_t position = sighting.position;
  if (position == 0) {
    following.session_at_flat = sighting.session.net_lots;
    following.reference.reset();
    ForgetUnpriced(following);
    return price;
  }
  const std::int64_t lots = Abs(position);
  const std::int64_t explained = std::clamp<std::int64_t>(sighting.explained.lots, 0, lots);
  const std::int64_t carried = lots - explained;
  std::optional<EntryReference>& reference = following.reference;
  if (carried == 0) {
    reference.reset();
    ForgetUnpriced(following);
    price.average = Average(sighting.explained.price_sum, lots, sighting.price_step);
    return price;
  }
  const auto carried_lots = static_cast<std::int32_t>(Sign(position) * carried);
  if (reference && reference->price > 0 && Sign(reference->carried_lots) == Sign(position)) {
    reference->carried_lots = carried_lots;
  } else {
    reference.reset();
    if (following.unpriced_lots == carried_lots) {
      ++following.unpriced_sightings;
    } else {
      following.unpriced_lots = carried_lots;
      following.unpriced_sightings = 1;
    }
    const std::int32_t close = ClosePrice(Sign(position), sighting.quotes);
    if (following.unpriced_sightings < kCarriedSightings || close == 0) return price;
    reference = EntryReference{carried_lots, close, false};
    price.taken = true;
    ForgetUnpriced(following);
  }
  price.reference = reference;
  price.average = Average(sighting.explained.price_sum + std::int64_t{reference->price} * carried,
                          lots, sighting.price_step);
  return price;
}

std::optional<EntryPrice> SightEntryPrice(const Reading& reading, const Instrument& instrument,
                                          std::int32_t position, const TradeTotals& session,
                                          const BookQuotes& quotes, EntryReferences& references) {
  const std::int32_t explainable =
      ExplainableLots(position, session,
                      references.SessionAtFlat(instrument.SecCode, instrument.TerminalGeneration));
  PositionSighting sighting{
      position, session, {}, quotes, instrument.PriceStep, instrument.TerminalGeneration};
  sighting.explained = reading.TradesOfPosition(instrument, explainable);
  if (reading.Failed()) return std::nullopt;
  return references.Follow(instrument.SecCode, [&sighting](CarriedFollowing& following) {
    return FollowEntry(following, sighting);
  });
}

}  // namespace velkor
