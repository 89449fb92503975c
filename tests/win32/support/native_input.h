#pragma once
// A user's input to native controls, as the system delivers it: the notifications a click, a
// selection or a key press sends to the window that owns the control.

#include <windows.h>

#include <string>

namespace win32_test {

// A click on the upper or the lower arrow of an up-down control.
void ClickArrow(HWND arrows, bool up);
// The user picks tab `index`: the tab control selects it and tells its owner.
void SelectTab(HWND owner, HWND tabs, int index);
// The user picks item `index` of a combo box.
void SelectComboItem(HWND owner, HWND combo, int index);
// A WM_COMMAND notification `code` from `control` to its owner.
void NotifyCommand(HWND owner, HWND control, WORD code);
// Enter pressed in an edit box.
void PressEnter(HWND box);

// Waits (up to three seconds) for an error box with the program's title, takes its text and
// presses its OK button; "(no error box)" when none came. Call it on a thread of its own while
// the window thread shows the box.
std::string DismissErrorBox();

}  // namespace win32_test
