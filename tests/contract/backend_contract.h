#pragma once
// The semantics the window code relies on, held against every backend alike: one window with a
// control of each kind whose events are logged by name, driven by the backend's driver.

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "backend_driver.h"

namespace contract {

struct ContractForm {
  ContractForm();
  // Every event raised since the last call, by name, in the order raised.
  std::vector<std::string> TakeEvents();

  platform::TabControl tabs;
  platform::TabSheet first;
  platform::TabSheet second;
  platform::Edit lots;
  platform::UpDown lots_arrows;
  platform::Edit price;  // takes its text on Enter or when left
  platform::CheckBox check;
  platform::GroupBox group;
  platform::RadioButton from_book;
  platform::RadioButton from_table;
  platform::ComboBox combo;
  platform::HotKey hotkey;
  platform::Button button;
  platform::Label label;
  platform::Edit folder;  // on the second page
  platform::Timer timer;

  std::vector<std::string> events;
};

class BackendContract : public testing::TestWithParam<DriverFactory> {
 protected:
  BackendContract();
  ~BackendContract() override;

  BackendDriver& driver() { return *driver_; }
  platform::Window& window() { return *window_; }

  // Declared in this order so that the window goes before its controls, and both before the
  // backend.
  std::unique_ptr<BackendDriver> driver_;
  ContractForm form;
  std::unique_ptr<platform::Window> window_;
};

}  // namespace contract
