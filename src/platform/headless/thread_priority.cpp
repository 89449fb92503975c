#include "platform/thread.h"

namespace platform {

// Natively every thread runs at the same priority.
void LowerCurrentThreadPriority() {}

}  // namespace platform
