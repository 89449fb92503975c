#include "platform/win32/win32_window.h"

#include <mutex>
#include <set>
#include <stdexcept>

#include "platform/win32/message_box.h"
#include "platform/win32/program_icon.h"

namespace platform::win32 {
namespace {

// The executable's own icon at the size the system asks for; the system's application icon when
// the executable carries none.
HICON ProgramIcon(int width_metric, int height_metric) {
  const HANDLE icon =
      LoadImageW(GetModuleHandleW(nullptr), MAKEINTRESOURCEW(VELKOR_PROGRAM_ICON), IMAGE_ICON,
                 GetSystemMetrics(width_metric), GetSystemMetrics(height_metric), LR_SHARED);
  return icon ? static_cast<HICON>(icon) : LoadIconW(nullptr, IDI_APPLICATION);
}

}  // namespace

Win32Window::~Win32Window() {
  BeginDestroy();
  DestroyNative();
}

void Win32Window::CreateNative(const wchar_t* class_name, DWORD style, DWORD ex_style,
                               HWND parent) {
  // A message number of its own, so that no handler of the program can take it for its own.
  wake_message_ = RegisterWindowMessageW(L"Velkor.Window.RunSynchronousCalls");
  thread_id_ = GetCurrentThreadId();
  const HWND hwnd =
      CreateWindowExW(ex_style, class_name, L"", style, CW_USEDEFAULT, CW_USEDEFAULT, CW_USEDEFAULT,
                      CW_USEDEFAULT, parent, nullptr, GetModuleHandleW(nullptr), this);
  if (!hwnd) throw std::runtime_error("CreateWindowEx failed");
}

void Win32Window::DestroyNative() {
  if (native_alive_) DestroyWindow(hwnd_);
}

void Win32Window::BeginDestroy() {
  calls_.Close();
}

bool Win32Window::Post(std::uint32_t message, std::uintptr_t wparam, std::intptr_t lparam) {
  if (calls_.Closed()) return false;
  return PostMessageW(hwnd_, message, wparam, lparam) != FALSE;
}

bool Win32Window::Synchronize(const std::function<void()>& fn) {
  if (GetCurrentThreadId() == thread_id_) {
    if (calls_.Closed()) return false;
    fn();
    return true;
  }
  const auto call = calls_.Enqueue(fn);
  if (!call) return false;
  // No SendMessage here: the window thread may be waiting for this very thread to end.
  if (!PostMessageW(hwnd_, wake_message_, 0, 0) && calls_.Withdraw(call)) return false;
  return SyncCalls::Wait(*call);
}

std::uint32_t Win32Window::MessageTime() const {
  // The time of the message the thread last took from its queue: the one being handled.
  return static_cast<std::uint32_t>(GetMessageTime());
}

void Win32Window::ReportError(const std::string& text) {
  const HWND owner = native_alive_ ? GetAncestor(hwnd_, GA_ROOT) : nullptr;
  ShowMessageBox(owner, text, MB_ICONERROR);
}

LRESULT Win32Window::HandleMessage(UINT message, WPARAM wparam, LPARAM lparam) {
  if (message == wake_message_) {
    calls_.RunQueued([this](const std::string& text) { ReportError(text); });
    return 0;
  }
  if (Handles(message)) {
    if (Serving()) Dispatch(message, wparam, static_cast<std::intptr_t>(lparam));
    return 0;
  }
  return DefWindowProcW(hwnd_, message, wparam, lparam);
}

LRESULT CALLBACK Win32Window::WindowProc(HWND hwnd, UINT message, WPARAM wparam, LPARAM lparam) {
  if (message == WM_NCCREATE) {
    auto* window =
        static_cast<Win32Window*>(reinterpret_cast<CREATESTRUCTW*>(lparam)->lpCreateParams);
    window->hwnd_ = hwnd;
    window->native_alive_ = true;
    SetWindowLongPtrW(hwnd, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(window));
  }
  auto* window = reinterpret_cast<Win32Window*>(GetWindowLongPtrW(hwnd, GWLP_USERDATA));
  if (!window) return DefWindowProcW(hwnd, message, wparam, lparam);
  if (message == WM_NCDESTROY) {
    window->NativeDestroyed();
    window->native_alive_ = false;
    window->calls_.Close();
    SetWindowLongPtrW(hwnd, GWLP_USERDATA, 0);
    return DefWindowProcW(hwnd, message, wparam, lparam);
  }
  return window->HandleMessage(message, wparam, lparam);
}

const wchar_t* WindowClass(const wchar_t* name, HBRUSH background) {
  static std::mutex mutex;
  static std::set<std::wstring> registered;
  std::lock_guard lock(mutex);
  if (registered.insert(name).second) {
    WNDCLASSEXW window_class{};
    window_class.cbSize = sizeof(window_class);
    window_class.lpfnWndProc = &Win32Window::WindowProc;
    window_class.hInstance = GetModuleHandleW(nullptr);
    window_class.hCursor = LoadCursorW(nullptr, IDC_ARROW);
    window_class.hIcon = ProgramIcon(SM_CXICON, SM_CYICON);
    window_class.hIconSm = ProgramIcon(SM_CXSMICON, SM_CYSMICON);
    window_class.hbrBackground = background;
    window_class.lpszClassName = name;
    RegisterClassExW(&window_class);
  }
  return name;
}

}  // namespace platform::win32
