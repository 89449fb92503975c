#pragma once
// A backend as the contract suite drives it: it serves the window thread, lets time pass, shows
// what reached the error box, and acts as the user, through the native controls where the
// backend has them.

#include <chrono>
#include <functional>
#include <memory>
#include <string>

#include "platform/backend.h"
#include "platform/controls.h"
#include "platform/window.h"

namespace contract {

class BackendDriver {
 public:
  virtual ~BackendDriver() = default;

  virtual platform::Backend& backend() = 0;
  // Shows the main window; the user acts on its controls from then on.
  virtual void Show(platform::Window& window) = 0;
  // Serves the window thread, while time passes, until `done` holds or `timeout` has passed;
  // returns `done()`.
  virtual bool ServeUntil(const std::function<bool()>& done, std::chrono::milliseconds timeout) = 0;
  void ServeFor(std::chrono::milliseconds duration) {
    ServeUntil([] { return false; }, duration);
  }
  // What the error box showed while the window thread was served until `done` held (the error
  // box is answered as a user would); "(no error box)" when it showed nothing.
  virtual std::string ErrorShownUntil(const std::function<bool()>& done) = 0;

  // The user.
  virtual void Click(platform::Button& button) = 0;
  virtual void Click(platform::CheckBox& box) = 0;
  virtual void Click(platform::RadioButton& button) = 0;
  virtual void ClickArrow(platform::UpDown& arrows, bool up) = 0;
  virtual void SelectItem(platform::ComboBox& combo, int index) = 0;
  virtual void SelectPage(platform::TabControl& tabs, int index) = 0;
  virtual void Type(platform::Edit& box, const std::string& text) = 0;
  virtual void PressEnter(platform::Edit& box) = 0;
};

// Makes a driver over a fresh backend.
using DriverFactory = std::unique_ptr<BackendDriver> (*)();

}  // namespace contract
