#include "trading/exit_position.h"

#include "trading/signed_lots.h"

namespace velkor {

std::int32_t PositionNow(PositionMemory& memory, const ContractReading& r) {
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

}  // namespace velkor
