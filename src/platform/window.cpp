/*
 * Keeps exceptions from escaping message handlers, and tells the backend through FrameChanged when
 * code changes the caption, place or size.
 */
#include "platform/window.h"

#include <exception>

namespace platform {

void Window::Dispatch(std::uint32_t message, std::uintptr_t wparam, std::intptr_t lparam) {
  const auto it = handlers_.find(message);
  // An empty std::function throws when called, so a handler set to one counts as none.
  if (it == handlers_.end() || !it->second) return;
  RunReportingErrors([&] { it->second(wparam, lparam); });
}

void Window::RunReportingErrors(const std::function<void()>& fn) {
  try {
    fn();
  } catch (const std::exception& e) {
    ReportError(e.what());
  } catch (...) {
    ReportError("Неизвестная ошибка");
  }
}

void Window::SetCaption(std::string caption) {
  // An equal caption ends here without FrameChanged; SetPosition and SetSize tell it even when
  // nothing differs.
  if (caption == caption_) return;
  caption_ = std::move(caption);
  FrameChanged();
}

void Window::SetPosition(int left, int top) {
  left_ = left;
  top_ = top;
  FrameChanged();
}

void Window::SetSize(int width, int height) {
  width_ = width;
  height_ = height;
  FrameChanged();
}

}  // namespace platform
