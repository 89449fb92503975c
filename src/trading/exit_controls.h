#pragma once
// What the "Включить" check boxes do to the engine's fields. Switching a side on copies the
// three distances and starts both sides from a clean bookkeeping; switching it off only stops
// that side, leaving its order in the terminal. The caller resumes or pauses the engine.

#include <cstdint>

#include "trading/take_tread.h"

namespace velkor {

// The positions of the three distance up-downs, scaled prices.
struct ExitDistances {
  std::int32_t Activation = 0;
  std::int32_t Stop = 0;
  std::int32_t Take = 0;
};

// `kind` is switched on; `other_on` tells whether the other side's check box is checked.
void SwitchExitOn(TTaketread& engine, ExitKind kind, const ExitDistances& distances, bool other_on);
void SwitchExitOff(TTaketread& engine, ExitKind kind);

}  // namespace velkor
