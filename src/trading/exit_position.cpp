#include "trading/exit_position.h"

#include <algorithm>
#include <cmath>

#include "reader/terminal_records.h"

namespace velkor {
namespace {

std::int64_t Abs(std::int64_t value) {
  return value < 0 ? -value : value;
}

int Sign(std::int64_t value) {
  return value > 0 ? 1 : value < 0 ? -1 : 0;
}

std::int32_t PositionOf(PositionMemory& memory, const ContractReading& r) {
  // What the trades give with the difference already taken from the table.
  const auto expected = static_cast<std::int32_t>(static_cast<std::uint32_t>(r.position) +
                                                  static_cast<std::uint32_t>(memory.offset));
  if (expected == r.table) {
    memory.cycles = 0;
    return expected;
  }
  if (memory.trades == r.position && memory.table == r.table) {
    ++memory.cycles;
  } else {
    memory.trades = r.position;
    memory.table = r.table;
    memory.cycles = 1;
  }
  if (memory.cycles >= kOutsideChangeCycles) {
    // A change Velkor's trades do not show has lasted: the table holds the position.
    memory.offset = static_cast<std::int32_t>(static_cast<std::uint32_t>(r.table) -
                                              static_cast<std::uint32_t>(r.position));
    memory.cycles = 0;
    return r.table;
  }
  if (Sign(expected) != Sign(r.table)) return 0;
  return Abs(expected) < Abs(r.table) ? expected : r.table;
}

}  // namespace

PositionNow WorkOutPosition(PositionMemory& memory, const ContractReading& reading,
                            const std::optional<EntryReference>& reference, std::int64_t bid,
                            std::int64_t offer, std::int64_t price_step) {
  PositionNow now;
  now.position = PositionOf(memory, reading);
  if (now.position == 0) {
    // Flat only once the trades and the table agree: a reference outlives a difference.
    if (reading.table != 0) now.reference = reference;
    return now;
  }
  const std::int64_t lots = Abs(now.position);
  const bool from_table = now.position != reading.position;
  // The trades explain no more lots than the session's net trades on the position's side.
  const std::int64_t session =
      Sign(reading.session_lots) == Sign(now.position) ? Abs(reading.session_lots) : 0;
  const std::int64_t explained =
      std::min({from_table ? reading.table_explained_lots : reading.explained_lots, lots, session});
  std::int64_t sum = from_table ? reading.table_explained_sum : reading.explained_sum;
  if (explained < lots) {
    const auto carried = static_cast<std::int32_t>(Sign(now.position) * (lots - explained));
    if (reference && reference->price > 0 && Sign(reference->carried_lots) == Sign(carried)) {
      now.reference = *reference;
    } else {
      // The best price the carried lots would close at now.
      const std::int64_t close = now.position > 0 ? bid : offer;
      if (close <= 0 || close >= records::kNoOffer) return now;
      now.reference = EntryReference{carried, static_cast<std::int32_t>(close), false};
      now.reference_taken = true;
    }
    now.reference->carried_lots = carried;
    sum += std::int64_t{now.reference->price} * (lots - explained);
  }
  std::int64_t average = static_cast<std::int64_t>(
      std::nearbyint(static_cast<double>(sum) / static_cast<double>(lots)));
  if (price_step > 1) average = average / price_step * price_step;
  now.average = average > 0 && average < records::kNoOffer ? static_cast<std::int32_t>(average) : 0;
  return now;
}

}  // namespace velkor
