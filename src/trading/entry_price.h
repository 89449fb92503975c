#pragma once
// The price a position counts from: the exits price from it, the first tab shows it as the
// average price, and the day's loss limit counts the carried lots from its reference.
//
// The lots the session's trades explain count from their own prices: the latest trades of the
// position's side, as the terminal's average takes them. The session's trades explain no more
// lots than their net since the position was last flat, on the position's side. Until Velkor
// has seen the position flat the trades tell whether it was: a position that stood at some lots
// before the session's first trade went through flat exactly when the session's net lots passed
// minus those lots along the way.
//
// The other lots were carried over from an earlier day, or came about without a trade of this
// session. They count from the contract's reference (state/entry_references.h), taken as the
// best price they would close at once the same carried lots have been seen in a few sightings in
// a row (a fill the terminal shows in one table before the other is no carried position), unless
// the trader typed the real one; it goes when no lot is carried any more. Until there is one the
// position has no price: an average the trades do not explain is never given.

#include <cstdint>
#include <optional>

#include "reader/quote_readers.h"
#include "reader/terminal.h"
#include "reader/trade_readers.h"
#include "state/entry_references.h"
#include "state/instrument.h"

namespace velkor {

// Sightings of the same carried lots, in a row, before a reference is taken for them.
inline constexpr int kCarriedSightings = 3;

struct EntryPrice {
  // Scaled, on the price grid below; 0 while the position is flat or has no price.
  std::int32_t average = 0;
  // The carried lots' reference, while part of the position is carried and priced.
  std::optional<EntryReference> reference;
  bool taken = false;  // taken from the market at this sighting
};

// The lots of `position` (signed like it) that the session's trades explain.
std::int32_t ExplainableLots(std::int32_t position, const TradeTotals& session,
                             std::optional<std::int64_t> session_at_flat);

// One sighting of a contract's position as the positions table holds it.
struct PositionSighting {
  std::int32_t position = 0;
  TradeTotals session;       // the contract's trades in the session
  PositionTrades explained;  // the latest trades of its side, for its explainable lots
  BookQuotes quotes{0, 0};
  std::int32_t price_step = 0;
  std::uint64_t terminal = 0;  // the generation of the terminal it was read in
};

// The price of the sighted position, following `following` (the contract's state in the store).
EntryPrice FollowEntry(CarriedFollowing& following, const PositionSighting& sighting);

// Sights `instrument`'s position in `reading`: `position` (the positions table's) and `session`
// already read in it, the latest trades read here. Nothing, and nothing followed, when the
// reading has failed: it tells nothing of the position.
std::optional<EntryPrice> SightEntryPrice(const Reading& reading, const Instrument& instrument,
                                          std::int32_t position, const TradeTotals& session,
                                          const BookQuotes& quotes, EntryReferences& references);

}  // namespace velkor
