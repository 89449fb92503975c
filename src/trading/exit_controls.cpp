#include "trading/exit_controls.h"

#include <mutex>

namespace velkor {
namespace {

// Starts the side afresh: it may place a new order again. An order it knows to be live in the
// terminal stays tracked: forgetting it would leave it working there while a second one is
// placed beside it, and both could fill.
void ResetBookkeeping(ExitFields side) {
  if (side.OrderNum != 0 && side.Status == kOrderLive) {
    side.Pending = 0;
    side.Allowed = 1;
    return;
  }
  side.TransId = 0;
  side.OrderNum = 0;
  side.Pending = 0;
  side.Allowed = 1;
  side.Track = {};
}

}  // namespace

void SwitchExitOn(TTaketread& engine, ExitKind kind, const ExitDistances& distances,
                  bool other_on) {
  std::lock_guard lock(engine.ReplyLock());
  engine.ActivationDistance = distances.Activation;
  engine.StopDistance = distances.Stop;
  engine.TakeDistance = distances.Take;
  ResetBookkeeping(engine.Fields(ExitKind::Stop));
  ResetBookkeeping(engine.Fields(ExitKind::Take));
  const std::int32_t other = other_on ? 1 : 0;
  engine.TakeEnabled = kind == ExitKind::Take ? 1 : other;
  engine.StopEnabled = kind == ExitKind::Stop ? 1 : other;
}

void SwitchExitOff(TTaketread& engine, ExitKind kind) {
  std::lock_guard lock(engine.ReplyLock());
  engine.Fields(kind).Enabled = 0;
}

}  // namespace velkor
