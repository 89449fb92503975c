// Stands in for a running terminal of a known build: writes a small terminal image at the
// layout named on the command line into its own fixed-address region, then shows (hidden) a
// top-level window of class "InfoClass" until it is closed, or for a minute at most.
#include <windows.h>

#include <cstdio>
#include <cstdlib>
#include <exception>
#include <stdexcept>

#include "practice/image/terminal_image.h"
#include "practice/win32/fixed_region_memory.h"
#include "support/terminal_scene.h"

namespace {

LRESULT CALLBACK HostWindowProc(HWND window, UINT message, WPARAM wparam, LPARAM lparam) {
  switch (message) {
    case WM_CLOSE:
    case WM_TIMER:
      DestroyWindow(window);
      return 0;
    case WM_DESTROY:
      PostQuitMessage(0);
      return 0;
    default:
      return DefWindowProcW(window, message, wparam, lparam);
  }
}

}  // namespace

int main(int argc, char** argv) {
  try {
    const int layout = argc > 1 ? std::atoi(argv[1]) : 30;
    velkor::image::TerminalImage image(velkor::image::FixedRegionMemory::Instance(), layout);
    velkor::reader_test::WriteScene(image);

    WNDCLASSW window_class{};
    window_class.lpfnWndProc = HostWindowProc;
    window_class.hInstance = GetModuleHandleW(nullptr);
    window_class.lpszClassName = L"InfoClass";
    if (RegisterClassW(&window_class) == 0) throw std::runtime_error("RegisterClassW failed");
    const HWND window =
        CreateWindowExW(0, L"InfoClass", L"Terminal image", WS_OVERLAPPEDWINDOW, 0, 0, 200, 100,
                        nullptr, nullptr, window_class.hInstance, nullptr);
    if (window == nullptr) throw std::runtime_error("CreateWindowExW failed");
    SetTimer(window, 1, 60000, nullptr);
    MSG message;
    while (GetMessageW(&message, nullptr, 0, 0) > 0)
      DispatchMessageW(&message);
    return 0;
  } catch (const std::exception& error) {
    std::fprintf(stderr, "image host: %s\n", error.what());
    return 2;
  }
}
