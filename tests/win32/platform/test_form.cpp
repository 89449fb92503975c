/*
 * Builds one window with controls of each kind, counts the events they raise, and leads from a
 * control's model to its native window. The constructor makes the backend, the window and the
 * controls, sets their properties and handlers, and then adds them to the window. Afterwards
 * Native finds a control's window through Main, and PlaceOf turns such a window's screen rectangle
 * into the main window's coordinates.
 */
#include "test_form.h"

#include "platform/win32/win32_backend.h"

using platform::Rect;

TestForm::TestForm()
    : backend(platform::CreateWin32Backend()),
      window(backend->CreateMainWindow()),
      tabs("Tabs", nullptr, Rect{0, 0, 273, 297}),
      first("First", tabs, "Работа"),
      second("Second", tabs, "Настройки"),
      caption("Caption", &first, 0, 0, "Инструмент"),
      combo("Combo", &first, Rect{0, 16, 65, 21}, {"RIZ1", "LKZ1", "GZZ1"}),
      lots("Lots", &first, Rect{80, 16, 33, 21}, "1"),
      lots_arrows("LotsArrows", &first, Rect{113, 16, 16, 21}, lots, 1, 3, 1, 1),
      offer("Offer", &first, 40, 56, "------"),
      message("Message", &first, 8, 200, ""),
      check("Check", &first, Rect{8, 150, 73, 17}, "Включить"),
      hotkey("HotKey", &first, Rect{168, 150, 73, 19}, 65),
      button("Button", &first, Rect{16, 232, 75, 25}, "Запуск"),
      folder("Folder", &second, Rect{0, 16, 233, 21}, "C:\\QUIK\\"),
      group("Group", &second, Rect{8, 88, 137, 65}, "Котировки"),
      from_book("FromBook", &group, Rect{8, 16, 113, 17}, "Из стакана"),
      from_table("FromTable", &group, Rect{8, 40, 113, 17}, "Из таблицы") {
  platform::Font big;
  big.points = 36;
  offer.SetFont(big);
  message.SetFontColor(platform::kRed200);
  folder.label_caption = "Путь к Квику";
  folder.label_points = 7;
  folder.commit_on_leave = true;
  // Checked before the handlers are attached, so the counters start at zero.
  from_table.SetChecked(true);

  lots.OnChange = [this] { ++events.edit_changes; };
  lots.OnCommit = [this] { ++events.edit_commits; };
  folder.OnChange = [this] { ++events.folder_changes; };
  folder.OnCommit = [this] { ++events.folder_commits; };
  lots_arrows.OnClick = [this] { ++events.arrow_clicks; };
  check.OnClick = [this] { ++events.check_clicks; };
  from_book.OnClick = [this] { ++events.radio_clicks; };
  from_table.OnClick = [this] { ++events.radio_clicks; };
  combo.OnChange = [this] { ++events.combo_changes; };
  button.OnClick = [this] { ++events.button_clicks; };

  // Parents stand before their children, and this order is also the one in which Tab visits the
  // controls.
  platform::Control* all[] = {&tabs,        &first, &second,    &caption,   &combo,  &lots,
                              &lots_arrows, &offer, &message,   &check,     &hotkey, &button,
                              &folder,      &group, &from_book, &from_table};
  for (platform::Control* control : all)
    window->AddControl(*control);
  window->SetCaption("Velkor(тест");
  window->SetSize(284, 339);
  window->SetPosition(40, 30);
}

platform::win32::MainWindow& TestForm::Main() const {
  // The cast is unchecked; it holds because the window comes from the Win32 backend.
  return static_cast<platform::win32::MainWindow&>(*window);
}

HWND TestForm::Native(const platform::Control& control) const {
  return Main().ControlWindow(control);
}

RECT TestForm::PlaceOf(HWND native) const {
  RECT place{};
  GetWindowRect(native, &place);
  // Converts the rectangle as two corner points; a null source window means screen coordinates.
  MapWindowPoints(nullptr, Main().Hwnd(), reinterpret_cast<POINT*>(&place), 2);
  return place;
}
