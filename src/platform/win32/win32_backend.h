#pragma once
// The backend that runs the program on Windows.

#include <memory>

#include "platform/backend.h"

namespace platform {

std::unique_ptr<Backend> CreateWin32Backend();

}  // namespace platform
