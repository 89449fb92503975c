#pragma once
// What every window of ours shares on Windows: the native window served by the thread that
// created it, posts, synchronous calls from other threads, the handler table, and the standard
// error box. Once the window is being destroyed, or its native window is gone, posts fail and
// synchronous calls return false at once; every caller still waiting is let go.

#include <windows.h>

#include <functional>
#include <string>

#include "platform/win32/sync_calls.h"
#include "platform/window.h"

namespace platform::win32 {

class Win32Window : public Window {
 public:
  ~Win32Window() override;

  void BeginDestroy() override;
  bool Post(std::uint32_t message, std::uintptr_t wparam = 0, std::intptr_t lparam = 0) override;
  bool Synchronize(const std::function<void()>& fn) override;
  WindowHandle Handle() const override { return reinterpret_cast<WindowHandle>(hwnd_); }
  void ReportError(const std::string& text) override;
  std::uint32_t MessageTime() const override;

  HWND Hwnd() const { return hwnd_; }
  // True while the native window exists (window thread).
  bool NativeAlive() const { return native_alive_; }

  // The procedure of every window class made by WindowClass.
  static LRESULT CALLBACK WindowProc(HWND hwnd, UINT message, WPARAM wparam, LPARAM lparam);

 protected:
  Win32Window() = default;
  // Creates the native window of a class registered with WindowProc; on failure throws.
  void CreateNative(const wchar_t* class_name, DWORD style, DWORD ex_style, HWND parent);
  // Destroys the native window if it still exists (window thread).
  void DestroyNative();

  // The window's messages. The default serves the synchronous calls and the handler table and
  // leaves the rest to the system.
  virtual LRESULT HandleMessage(UINT message, WPARAM wparam, LPARAM lparam);
  // Told once, while the native window is being taken down (its children already gone).
  virtual void NativeDestroyed() {}

  // Whether handlers may still run: false from BeginDestroy on.
  bool Serving() const { return !calls_.Closed(); }

 private:
  HWND hwnd_ = nullptr;  // set once at creation, kept as the identity after destruction
  DWORD thread_id_ = 0;
  UINT wake_message_ = 0;
  bool native_alive_ = false;
  SyncCalls calls_;
};

// Registers a window class served by Win32Window::WindowProc once per process; returns its name.
const wchar_t* WindowClass(const wchar_t* name, HBRUSH background);

}  // namespace platform::win32
