#pragma once
// A window with one control of each kind, shown through the Win32 backend, and the means to
// look at its native controls.

#include <windows.h>

#include <memory>

#include "platform/backend.h"
#include "platform/controls.h"
#include "platform/win32/main_window.h"

struct EventCounts {
  int edit_changes = 0;
  int edit_commits = 0;
  int folder_changes = 0;
  int folder_commits = 0;
  int arrow_clicks = 0;
  int check_clicks = 0;
  int radio_clicks = 0;
  int combo_changes = 0;
  int button_clicks = 0;
};

struct TestForm {
  TestForm();

  platform::win32::MainWindow& Main() const;
  HWND Native(const platform::Control& control) const;
  // The native control's rectangle in the main window's client coordinates.
  RECT PlaceOf(HWND window) const;

  std::unique_ptr<platform::Backend> backend;
  std::unique_ptr<platform::Window> window;

  platform::TabControl tabs;
  platform::TabSheet first;
  platform::TabSheet second;
  platform::Label caption;
  platform::ComboBox combo;
  platform::Edit lots;
  platform::UpDown lots_arrows;
  platform::Label offer;
  platform::Label message;
  platform::CheckBox check;
  platform::HotKey hotkey;
  platform::Button button;
  platform::Edit folder;
  platform::GroupBox group;
  platform::RadioButton from_book;
  platform::RadioButton from_table;

  EventCounts events;
};
