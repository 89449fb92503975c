#pragma once
// How far a press may take the net position. What counts is the worst case: the position the
// terminal shows plus every lot of our orders on the press's side that is still live or awaiting
// its answer, as though all of it filled. A press is cut to what keeps that worst case within
// the limit either way. The lots that only bring a worst case on the other side back towards
// flat are never cut, so closing and reducing are never limited; a limit of 0 lets only those
// through (the lock on opening).

#include <cstdint>

#include "gateway/transaction_texts.h"

namespace velkor {

struct LimitedPress {
  std::int64_t lots = 0;      // what may go: at most the press's lots, 0 for nothing
  std::int64_t reducing = 0;  // of the press's lots, those that only reduce
  std::int64_t worst = 0;     // the worst-case position on the press's side before the press
};

// `position` is net (long positive); `pending` the lots of our live and unanswered orders on
// `side`; `limit` the largest net position either way (0 or more).
LimitedPress LimitPress(Side side, std::int64_t lots, std::int32_t position, std::int64_t pending,
                        std::int32_t limit);

}  // namespace velkor
