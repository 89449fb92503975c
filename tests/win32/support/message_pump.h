#pragma once
// Serving the window thread's messages from a test, as the message loop does, for a while.

#include <windows.h>

#include <chrono>
#include <functional>
#include <string>

namespace win32_test {

// Serves the thread's messages until `done` holds or `timeout` has passed; returns `done()`.
bool PumpUntil(const std::function<bool()>& done,
               std::chrono::milliseconds timeout = std::chrono::milliseconds(3000));
void PumpFor(std::chrono::milliseconds duration);

// A window's text in UTF-8.
std::string TextOf(HWND window);

}  // namespace win32_test
