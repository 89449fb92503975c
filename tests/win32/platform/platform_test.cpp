// The Win32 backend against real windows and controls: layout, code-to-screen and
// screen-to-model traffic without echoes, the hot-key editor's conversions, the error box,
// global hotkeys, the system calls, and closing. What both backends must do alike is held
// against each of them by the contract suite.

#include <windows.h>

#include <commctrl.h>
#include <gtest/gtest.h>

#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <stdexcept>
#include <thread>
#include <vector>

#include "platform/hotkey_flags.h"
#include "platform/win32/wide_text.h"
#include "test_form.h"
#include "win32/support/message_pump.h"
#include "win32/support/native_input.h"

using namespace std::chrono_literals;
using platform::win32::Narrow;
using platform::win32::Widen;
using win32_test::PumpFor;
using win32_test::PumpUntil;
using win32_test::TextOf;

namespace {

// Every case works on one live form, comparing a model's state, what its native control answers to
// messages, and the event counters. The counters run on from case to case, so a case copies them
// first and checks differences. Cases that change shared state put back what later ones start
// from: the first page shown, "1" in the lots box, the table radio button checked. The order
// therefore matters, and the case that closes the window has to stay last. The pointer is set by
// main before the run starts.
TestForm* form = nullptr;

// Compares in the main window's client coordinates, the ones PlaceOf returns. A mismatch is not
// fatal, so one run reports every misplaced control with both rectangles.
void CheckPlace(HWND window, int left, int top, int width, int height, const char* what) {
  const RECT place = form->PlaceOf(window);
  const bool ok = place.left == left && place.top == top && place.right - place.left == width &&
                  place.bottom - place.top == height;
  EXPECT_TRUE(ok) << what << " at " << place.left << "," << place.top << " "
                  << place.right - place.left << "x" << place.bottom - place.top << ", expected "
                  << left << "," << top << " " << width << "x" << height;
}

// Returns 0 when the control has no font set or the font can't be read. A negative height is the
// character height without internal leading: 8 points at 96 dpi are 8 * 96 / 72, rounded to 11,
// hence -11.
LONG FontHeight(HWND window) {
  const auto font = reinterpret_cast<HFONT>(SendMessageW(window, WM_GETFONT, 0, 0));
  LOGFONTW description{};
  if (!font || !GetObjectW(font, sizeof(description), &description)) return 0;
  return description.lfHeight;
}

// With FALSE the message turns the tab control's outer rectangle into the area left for a page.
// The control sits at 0,0 of the client area with this very size, so the result is in client
// coordinates too.
RECT PageArea() {
  RECT display{0, 0, 273, 297};
  SendMessageW(form->Native(form->tabs), TCM_ADJUSTRECT, FALSE, reinterpret_cast<LPARAM>(&display));
  return display;
}

// The caption of the folder box has no model in the form, so Native can't find it; it is looked up
// by class and text. FindWindowExW searches direct children, so the caption must be a child of the
// main window itself, and a changed text gives null.
HWND FolderCaption() {
  return FindWindowExW(form->Main().Hwnd(), nullptr, L"Static", Widen("Путь к Квику").c_str());
}

// IsWindowVisible also asks the parents, so this holds only while the main window is shown; being
// covered by another window doesn't count as hidden.
bool Visible(const platform::Control& control) {
  return IsWindowVisible(form->Native(control)) != FALSE;
}

// The main window goes along with the tab control because TCM_SETCURSEL by itself sends the parent
// no TCN_SELCHANGE.
void SelectPageAsUser(int index) {
  win32_test::SelectTab(form->Main().Hwnd(), form->Native(form->tabs), index);
}

// Expected places are offsets from the page area, not from the window. Controls of the second page
// are checked while it is still hidden, so layout must not wait for a page to be shown.
TEST(Win32Platform, LaysOutEveryControl) {
  TestForm& f = *form;
  CheckPlace(f.Native(f.tabs), 0, 0, 273, 297, "tab control");
  const RECT page = PageArea();
  // Guards the checks below: had TCM_ADJUSTRECT left the rectangle alone, the offsets would be
  // counted from the tab strip.
  EXPECT_TRUE(page.top > 10 && page.left > 0) << "the pages' area lies inside the tab control";
  CheckPlace(f.Native(f.combo), page.left + 0, page.top + 16, 65, 21, "combo box");
  CheckPlace(f.Native(f.lots), page.left + 80, page.top + 16, 33, 21, "edit");
  // The up-down adjoins its edit: the edit starts at 80 and is 33 wide, so the arrows start at
  // 113, with the same top and height.
  CheckPlace(f.Native(f.lots_arrows), page.left + 113, page.top + 16, 16, 21, "up-down");
  CheckPlace(f.Native(f.check), page.left + 8, page.top + 150, 73, 17, "check box");
  CheckPlace(f.Native(f.hotkey), page.left + 168, page.top + 150, 73, 19, "hot-key editor");
  CheckPlace(f.Native(f.button), page.left + 16, page.top + 232, 75, 25, "button");
  CheckPlace(f.Native(f.group), page.left + 8, page.top + 88, 137, 65, "group box");
  CheckPlace(f.Native(f.from_book), page.left + 16, page.top + 104, 113, 17, "radio in group");

  // Labels without a size take their text's: one line of the 8-point font is 13 pixels high.
  const RECT caption = f.PlaceOf(f.Native(f.caption));
  EXPECT_EQ(caption.left, page.left);
  EXPECT_EQ(caption.top, page.top);
  EXPECT_EQ(caption.bottom - caption.top, 13);
  // Only a lower bound, since the exact width depends on how the font draws the text.
  EXPECT_TRUE(caption.right - caption.left > 30);
  const RECT empty = f.PlaceOf(f.Native(f.message));
  EXPECT_EQ(empty.right - empty.left, 0);

  // A labeled edit's caption: at the box's left edge, its bottom 3 pixels above the box.
  const HWND folder_caption = FolderCaption();
  EXPECT_TRUE(folder_caption != nullptr);
  const RECT box = f.PlaceOf(f.Native(f.folder));
  const RECT above = f.PlaceOf(folder_caption);
  EXPECT_EQ(above.left, box.left);
  // The bottom of a RECT is exclusive, so a box whose top is 40 needs a caption whose bottom is
  // 37, leaving three free pixel rows.
  EXPECT_EQ(above.bottom, box.top - 3);

  // By the same conversion as above, 36 points give -48 and 7 points give -9, so three different
  // fonts must reach their controls.
  EXPECT_EQ(FontHeight(f.Native(f.caption)), -11);
  EXPECT_EQ(FontHeight(f.Native(f.offer)), -48);
  EXPECT_EQ(FontHeight(folder_caption), -9);
  wchar_t face[LF_FACESIZE] = {};
  LOGFONTW description{};
  GetObjectW(reinterpret_cast<HFONT>(SendMessageW(f.Native(f.button), WM_GETFONT, 0, 0)),
             sizeof(description), &description);
  // Both arrays hold LF_FACESIZE characters. Had GetObjectW failed, the name would still be all
  // zeros and the comparison would fail.
  std::memcpy(face, description.lfFaceName, sizeof(face));
  EXPECT_EQ(Narrow(face), std::string("MS Sans Serif"));
}

TEST(Win32Platform, ShowsTheFrame) {
  const HWND main = form->Main().Hwnd();
  RECT outer{};
  GetWindowRect(main, &outer);
  EXPECT_EQ(outer.left, 40);
  EXPECT_EQ(outer.top, 30);
  // The outer size includes the frame and title bar, so it exceeds the 273 by 297 tab control by
  // 11 and 42 pixels.
  EXPECT_EQ(outer.right - outer.left, 284);
  EXPECT_EQ(outer.bottom - outer.top, 339);
  const LONG style = GetWindowLongW(main, GWL_STYLE);
  EXPECT_TRUE((style & WS_MINIMIZEBOX) != 0);
  // Without a sizing border or a maximize box the user can't change the size, which the fixed
  // layout relies on.
  EXPECT_TRUE((style & (WS_MAXIMIZEBOX | WS_THICKFRAME)) == 0);
  EXPECT_EQ(TextOf(main), std::string("Velkor(тест"));
  form->window->SetCaption("Velkor(5.18.248)");
  EXPECT_EQ(TextOf(main), std::string("Velkor(5.18.248)"));

  // Moved by the user (here: by the system), the window's place follows.
  SetWindowPos(main, nullptr, 300, 200, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
  // Lets the window handle the move before the model is asked for its position.
  PumpFor(50ms);
  EXPECT_EQ(form->window->Left(), 300);
  EXPECT_EQ(form->window->Top(), 200);
  // Puts the window back and shows the other direction as well: the native window has moved by the
  // time the call returns, with no pumping.
  form->window->SetPosition(40, 30);
  GetWindowRect(main, &outer);
  EXPECT_EQ(outer.left, 40);
}

TEST(Win32Platform, ShowsOnlyTheSelectedPage) {
  TestForm& f = *form;
  EXPECT_TRUE(Visible(f.lots) && Visible(f.caption));
  EXPECT_TRUE(!Visible(f.folder) && !Visible(f.from_book) && !IsWindowVisible(FolderCaption()));

  // This switch starts from the native control and must reach the model; the one at the end of the
  // case starts from the model and must reach the native control. It also leaves the first page
  // shown for the next case.
  SelectPageAsUser(1);
  EXPECT_EQ(f.tabs.ActivePage(), 1);
  EXPECT_TRUE(!Visible(f.lots) && !Visible(f.caption) && !Visible(f.lots_arrows));
  EXPECT_TRUE(Visible(f.folder) && Visible(f.group) && Visible(f.from_book));
  EXPECT_TRUE(IsWindowVisible(FolderCaption()) != FALSE);

  f.tabs.SetActivePage(0);
  EXPECT_EQ(static_cast<int>(SendMessageW(f.Native(f.tabs), TCM_GETCURSEL, 0, 0)), 0);
  EXPECT_TRUE(Visible(f.lots) && !Visible(f.folder));
}

// State set from code reaches the native control and raises no second event.
TEST(Win32Platform, MirrorsCodeWithoutEchoes) {
  TestForm& f = *form;
  struct Step {
    const char* what;
    std::function<void()> act;
    std::function<bool()> shown;
  };
  // A copy, not a reference: the counters go on rising while the steps run.
  const EventCounts before = f.events;
  const std::vector<Step> steps = {
      {"label caption", [&] { f.caption.SetCaption("Лот"); },
       [&] { return TextOf(f.Native(f.caption)) == "Лот"; }},
      // A new colour is painted at once, not when the page is shown again.
      {"label colour",
       [&] {
         // Painting has to be finished first. The previous step changed the caption, and its
         // pending update region would make the check below pass without any colour change.
         PumpFor(20ms);
         f.caption.SetFontColor(platform::kRed200);
       },
       [&] { return GetUpdateRect(f.Native(f.caption), nullptr, FALSE) != FALSE; }},
      {"edit text", [&] { f.lots.SetText("2"); }, [&] { return TextOf(f.Native(f.lots)) == "2"; }},
      {"check box", [&] { f.check.SetChecked(true); },
       [&] { return SendMessageW(f.Native(f.check), BM_GETCHECK, 0, 0) == BST_CHECKED; }},
      {"radio button", [&] { f.from_book.SetChecked(true); },
       [&] {
         // Checking one radio button must also clear its neighbour's native mark, even though both
         // sit on a page that is hidden at this moment.
         return SendMessageW(f.Native(f.from_book), BM_GETCHECK, 0, 0) == BST_CHECKED &&
                SendMessageW(f.Native(f.from_table), BM_GETCHECK, 0, 0) == BST_UNCHECKED;
       }},
      {"combo index", [&] { f.combo.SetItemIndex(2); },
       [&] { return SendMessageW(f.Native(f.combo), CB_GETCURSEL, 0, 0) == 2; }},
      {"disabled", [&] { f.button.SetEnabled(false); },
       [&] { return !IsWindowEnabled(f.Native(f.button)); }},
      {"button caption", [&] { f.button.SetCaption("Остановка"); },
       [&] { return TextOf(f.Native(f.button)) == "Остановка"; }},
      {"up-down position", [&] { f.lots_arrows.SetPosition(3); },
       [&] { return TextOf(f.Native(f.lots)) == "3"; }},
      {"hot key", [&] { f.hotkey.SetCode(16500); },
       [&] { return SendMessageW(f.Native(f.hotkey), HKM_GETHOTKEY, 0, 0) == 0x0274; }},
      {"tab caption", [&] { f.second.SetCaption("Настройка г.к."); },
       [&] {
         // Starts zeroed, so a message that fails leaves an empty text and the step fails.
         wchar_t text[64] = {};
         TCITEMW item{};
         item.mask = TCIF_TEXT;
         item.pszText = text;
         item.cchTextMax = 64;
         SendMessageW(f.Native(f.tabs), TCM_GETITEMW, 1, reinterpret_cast<LPARAM>(&item));
         return Narrow(text) == "Настройка г.к.";
       }},
  };
  for (const Step& step : steps) {
    // Nothing is pumped between the act and its check, so a setter has to update the native
    // control before it returns.
    step.act();
    EXPECT_TRUE(step.shown()) << std::string("not shown: ") + step.what;
  }
  // Gives notifications still in the queue a chance to be counted, so a late echo can't slip past
  // the comparisons.
  PumpFor(20ms);
  // One OnChange per text change (the up-down wrote "3"), one OnClick per check, none else.
  EXPECT_EQ(f.events.edit_changes - before.edit_changes, 2);
  EXPECT_EQ(f.events.check_clicks - before.check_clicks, 1);
  EXPECT_EQ(f.events.radio_clicks - before.radio_clicks, 1);
  EXPECT_EQ(f.events.combo_changes - before.combo_changes, 0);
  EXPECT_EQ(f.events.arrow_clicks - before.arrow_clicks, 0);

  // Undoes the steps that later cases would notice. A radio button is cleared by checking its
  // neighbour, and setting the up-down to 1 also writes "1" into the lots box. The combo box stays
  // at item 2, which makes the next case's choice of item 1 a real change.
  f.caption.SetFontColor(platform::kBlack);
  f.button.SetEnabled(true);
  f.button.SetCaption("Запуск");
  f.check.SetChecked(false);
  f.from_table.SetChecked(true);
  f.lots_arrows.SetPosition(1);
}

// The user's input comes back as the models' user actions, each raising its event once.
TEST(Win32Platform, TurnsInputIntoUserActions) {
  TestForm& f = *form;
  EventCounts before = f.events;
  // BM_CLICK acts as a press and release and notifies the parent before SendMessageW returns, so
  // the count can be read at once.
  SendMessageW(f.Native(f.button), BM_CLICK, 0, 0);
  EXPECT_EQ(f.events.button_clicks - before.button_clicks, 1);

  SendMessageW(f.Native(f.check), BM_CLICK, 0, 0);
  EXPECT_TRUE(f.check.Checked());
  EXPECT_EQ(SendMessageW(f.Native(f.check), BM_GETCHECK, 0, 0), BST_CHECKED);
  EXPECT_EQ(f.events.check_clicks - before.check_clicks, 1);
  SendMessageW(f.Native(f.check), BM_CLICK, 0, 0);
  EXPECT_FALSE(f.check.Checked());
  EXPECT_EQ(SendMessageW(f.Native(f.check), BM_GETCHECK, 0, 0), BST_UNCHECKED);

  win32_test::SelectComboItem(f.Main().Hwnd(), f.Native(f.combo), 1);
  EXPECT_EQ(f.combo.ItemIndex(), 1);
  EXPECT_EQ(f.events.combo_changes - before.combo_changes, 1);

  // Setting the text of a single-line edit raises EN_CHANGE just as typing does, so this stands
  // for the user's input.
  SetWindowTextW(f.Native(f.lots), L"2");
  EXPECT_EQ(f.lots.Text(), std::string("2"));
  EXPECT_EQ(f.events.edit_changes - before.edit_changes, 1);

  // The radio buttons and the folder box sit on the second page, so it is shown first, as a user
  // would have to do.
  SelectPageAsUser(1);
  SendMessageW(f.Native(f.from_book), BM_CLICK, 0, 0);
  EXPECT_TRUE(f.from_book.Checked() && !f.from_table.Checked());
  EXPECT_EQ(SendMessageW(f.Native(f.from_table), BM_GETCHECK, 0, 0), BST_UNCHECKED);
  EXPECT_EQ(f.events.radio_clicks - before.radio_clicks, 1);

  // A box that takes its text on commit: typing changes nothing yet, Enter and leaving commit.
  const HWND folder = f.Native(f.folder);
  // The box must hold the focus, or moving it to the main window later would not count as leaving
  // the box.
  SetFocus(folder);
  SetWindowTextW(folder, L"D:\\QUIK2");
  // The model already has the typed text; what waits for the commit is the event.
  EXPECT_EQ(f.folder.Text(), std::string("D:\\QUIK2"));
  EXPECT_EQ(f.events.folder_changes - before.folder_changes, 0);
  win32_test::PressEnter(folder);
  EXPECT_EQ(f.events.folder_commits - before.folder_commits, 1);
  SetFocus(f.Main().Hwnd());
  // Leaving commits again although nothing was typed since Enter: the count goes from 1 to 2.
  EXPECT_EQ(f.events.folder_commits - before.folder_commits, 2);
  EXPECT_EQ(f.events.edit_commits - before.edit_commits, 0);

  f.tabs.SetActivePage(0);
  f.from_table.SetChecked(true);
  f.lots.SetText("1");
}

// The position runs from 1 to 3. The table traces 1, 2, 3, 3, 2, 1, 1, 2, so both ends are pushed
// against once, by a click at the top and by a key at the bottom.
TEST(Win32Platform, StepsByArrowsAndKeys) {
  TestForm& f = *form;
  const HWND arrows = f.Native(f.lots_arrows);
  const auto click = [&](bool up) { win32_test::ClickArrow(arrows, up); };
  const HWND box = f.Native(f.lots);
  // The keys go to the edit, not to the arrows: Up and Down pressed in the box must step its
  // up-down.
  const auto key = [&](WPARAM vk) { SendMessageW(box, WM_KEYDOWN, vk, 1); };
  struct Step {
    const char* what;
    std::function<void()> act;
    int position;
  };
  const std::vector<Step> steps = {
      {"click up", [&] { click(true); }, 2},
      {"click up", [&] { click(true); }, 3},
      {"click up at the top", [&] { click(true); }, 3},
      {"click down", [&] { click(false); }, 2},
      {"key down", [&] { key(VK_DOWN); }, 1},
      {"key down at the bottom", [&] { key(VK_DOWN); }, 1},
      {"key up", [&] { key(VK_UP); }, 2},
  };
  const EventCounts before = f.events;
  for (const Step& step : steps) {
    step.act();
    // The native control itself never moves: the model alone holds the position.
    const auto native = SendMessageW(arrows, UDM_GETPOS32, 0, 0);
    EXPECT_EQ(f.lots_arrows.Position(), step.position) << step.what;
    EXPECT_EQ(f.lots.Text(), std::to_string(step.position)) << step.what;
    EXPECT_EQ(TextOf(box), f.lots.Text()) << step.what;
    EXPECT_EQ(native, 1) << step.what;
  }
  // All seven steps raise a click, including the two stopped at an end, but just the five that
  // move the position change the text.
  EXPECT_EQ(f.events.arrow_clicks - before.arrow_clicks, static_cast<int>(steps.size()));
  EXPECT_EQ(f.events.edit_changes - before.edit_changes, 5);

  f.lots_arrows.SetEnabled(false);
  // A click on disabled arrows must leave the position at 2, where the last step put it.
  click(true);
  EXPECT_EQ(f.lots_arrows.Position(), 2);
  f.lots_arrows.SetEnabled(true);
  f.lots_arrows.SetPosition(1);
}

// Presses a key in the hot-key editor, with the modifiers held, as the keyboard would.
void PressInEditor(HWND editor, const std::vector<WORD>& modifiers, WORD key) {
  // The real key state is kept so that it can be restored at the end; the copy gets the modifiers
  // added.
  BYTE state[256] = {};
  GetKeyboardState(state);
  BYTE held[256];
  std::memcpy(held, state, sizeof(held));
  for (const WORD modifier : modifiers)
    held[modifier] = 0x80;
  // Sent key messages don't update the thread's key state, which GetKeyState reads, so the
  // modifiers are marked as held by hand; 0x80 is the "down" bit.
  SetKeyboardState(held);
  // Windows delivers keys pressed while Alt is held as WM_SYSKEYDOWN and WM_SYSKEYUP, so the
  // message pair depends on Alt.
  const bool alt = held[VK_MENU] & 0x80;
  const UINT down = alt ? WM_SYSKEYDOWN : WM_KEYDOWN;
  const UINT up = alt ? WM_SYSKEYUP : WM_KEYUP;
  const auto key_data = [](WORD vk, bool release) {
    const UINT scan = MapVirtualKeyW(vk, MAPVK_VK_TO_VSC);
    // The low word is the repeat count 1, the scan code starts at bit 16, and a release also sets
    // bits 30 and 31: the key was down and is now going up.
    return static_cast<LPARAM>(1 | scan << 16 | (release ? 0xC0000000u : 0u));
  };
  for (const WORD modifier : modifiers)
    SendMessageW(editor, down, modifier, key_data(modifier, false));
  SendMessageW(editor, down, key, key_data(key, false));
  SendMessageW(editor, up, key, key_data(key, true));
  // Modifiers are let go in reverse order, after the key itself. Alt's own release goes as a plain
  // WM_KEYUP.
  for (auto it = modifiers.rbegin(); it != modifiers.rend(); ++it) {
    SendMessageW(editor, *it == VK_MENU ? WM_KEYUP : up, *it, key_data(*it, true));
  }
  // Without this the modifiers would stay held for the next key typed and for later cases.
  SetKeyboardState(state);
}

TEST(Win32Platform, ConvertsHotKeyCodes) {
  TestForm& f = *form;
  const HWND editor = f.Native(f.hotkey);
  struct Shown {
    std::uint16_t code;
    WPARAM word;
  };
  // The program's code keeps Shift, Ctrl and Alt in 0x2000, 0x4000 and 0x8000; the native word
  // keeps them as 1, 2 and 4 in its high byte. So 16500, which is 0x4074 or Ctrl+F5, shows as
  // 0x0274. An arrow key also gets the extended flag 8: 0x4026 becomes 0x0A26.
  const Shown shown[] = {{65, 0x0041},     {0x2000 + 65, 0x0141}, {16500, 0x0274},
                         {0x8078, 0x0478}, {0x4026, 0x0A26},      {0, 0}};
  for (const Shown& each : shown) {
    f.hotkey.SetCode(each.code);
    const auto word = static_cast<WPARAM>(SendMessageW(editor, HKM_GETHOTKEY, 0, 0));
    EXPECT_TRUE(word == each.word)
        << "code " + std::to_string(each.code) + " shows as " + std::to_string(word);
    // The way back must drop the extended flag, or 0x0A26 would not give 0x4026 again.
    EXPECT_TRUE(platform::EditorWordToHotKey(static_cast<std::uint16_t>(word)) == each.code)
        << "code " + std::to_string(each.code) + " reads back";
  }

  struct Typed {
    const char* what;
    std::vector<WORD> modifiers;
    WORD key;
    std::uint16_t code;
  };
  // Shift is dropped when it is the sole modifier but kept next to Ctrl: Ctrl+Shift+C gives 0x2000
  // + 0x4000 + 'C'.
  const Typed typed[] = {
      {"B alone", {}, 'B', 66},
      {"Shift+B is taken bare", {VK_SHIFT}, 'B', 66},
      {"Ctrl+F5", {VK_CONTROL}, VK_F5, 16500},
      {"Alt+F9", {VK_MENU}, VK_F9, 0x8000 + VK_F9},
      {"Ctrl+Shift+C", {VK_CONTROL, VK_SHIFT}, 'C', 0x6000 + 'C'},
  };
  SetFocus(editor);
  for (const Typed& each : typed) {
    // Cleared before each key, as two neighbouring rows expect the same code 66 and an ignored key
    // would otherwise pass.
    f.hotkey.SetCode(0);
    PressInEditor(editor, each.modifiers, each.key);
    EXPECT_TRUE(f.hotkey.Code() == each.code)
        << std::string(each.what) + ": code " + std::to_string(f.hotkey.Code());
  }
  SetFocus(f.Main().Hwnd());
  f.hotkey.SetCode(65);
}

// Tab moves through the controls that take the focus, in creation order, skipping those of
// hidden pages and wrapping round.
TEST(Win32Platform, MovesTheFocusByTab) {
  TestForm& f = *form;
  SetFocus(f.Native(f.lots));
  // Labels, arrows and the tab control are passed over, and so is the folder box on the hidden
  // page. After the button the focus wraps to the combo box, and the fifth Tab is back at the
  // start.
  const HWND expected[] = {f.Native(f.check), f.Native(f.hotkey), f.Native(f.button),
                           f.Native(f.combo), f.Native(f.lots)};
  for (const HWND next : expected) {
    // Posted rather than sent, so the key passes through the message loop like a real one; a sent
    // message would go straight to the window procedure.
    PostMessageW(GetFocus(), WM_KEYDOWN, VK_TAB, 1);
    PumpFor(10ms);
    EXPECT_TRUE(GetFocus() == next) << "Tab moved the focus to " + TextOf(GetFocus());
  }
  SetFocus(f.Main().Hwnd());
}

// A thread waiting in a synchronous call on a window whose native window is destroyed (as when
// the window it belongs to goes first) is let go without its call; the other ways a window goes
// are held against both backends by the contract suite.
TEST(Win32Platform, ReleasesSynchronousCallsWhenTheNativeWindowGoes) {
  auto child = form->backend->CreateChildWindow(*form->window);
  std::atomic<bool> ran{false};
  // -1 means the worker is still waiting, 0 that it was let go without the call, 1 that the call
  // ran.
  std::atomic<int> result{-1};
  std::thread worker([&] { result = child->Synchronize([&] { ran = true; }) ? 1 : 0; });
  Sleep(200);  // the worker is waiting now; the window thread serves nothing meanwhile
  DestroyWindow(reinterpret_cast<HWND>(child->Handle()));
  const auto give_up = std::chrono::steady_clock::now() + 3s;
  // Waits with Sleep and pumps nothing, so the release has to come from the destruction itself and
  // not from a message handled later.
  while (result.load() < 0 && std::chrono::steady_clock::now() < give_up)
    Sleep(5);
  if (result.load() < 0) {
    // Stuck for good: leave the thread and its window to the end of the process.
    worker.detach();
    // The stuck thread still uses the window object, so the object is leaked on purpose; deleting
    // it here would pull it from under the thread.
    child.release();
    FAIL() << "the waiting thread was not let go";
  }
  worker.join();
  // If the call had been left in the queue, it would run now and set the flag checked below.
  PumpFor(30ms);
  EXPECT_EQ(result.load(), 0);
  EXPECT_FALSE(ran.load());
  EXPECT_FALSE(child->Post(platform::kWmUser + 1, 0, 6));
}

// An exception that escapes a click's handler is shown in the standard error box with its text,
// and goes no further.
TEST(Win32Platform, ShowsErrorsInTheErrorBox) {
  TestForm& f = *form;
  const auto old_click = f.button.OnClick;
  f.button.OnClick = [] { throw std::runtime_error("Ошибка кнопки"); };
  std::string shown;
  // The box is modal and holds up the thread that shows it, so a second thread has to read and
  // close it.
  std::thread watcher([&] { shown = win32_test::DismissErrorBox(); });
  PostMessageW(f.Native(f.button), BM_CLICK, 0, 0);
  PumpFor(300ms);
  // The text is written by the watcher, so it may be read only after the join.
  watcher.join();
  EXPECT_EQ(shown, "Ошибка кнопки");
  f.button.OnClick = old_click;
}

TEST(Win32Platform, DeliversAGlobalHotKey) {
  platform::System& system = form->backend->GetSystem();
  const auto registration = platform::HotKeyToRegistration(platform::kHotKeyCtrl + VK_F9);
  std::vector<std::uintptr_t> fired;
  form->window->SetHandler(platform::kWmHotKey,
                           [&](std::uintptr_t id, std::intptr_t) { fired.push_back(id); });
  // The identifier 150 is what the handler must receive as its first argument.
  EXPECT_TRUE(system.RegisterHotKey(*form->window, 150, registration.modifiers, registration.key));

  INPUT keys[4] = {};
  // Each row is a virtual key and 1 for a release: Ctrl down, F9 down, F9 up, Ctrl up. The
  // releases matter because SendInput changes the system's key state, and Ctrl would stay pressed
  // after the case.
  const WORD sequence[4][2] = {{VK_CONTROL, 0}, {VK_F9, 0}, {VK_F9, 1}, {VK_CONTROL, 1}};
  for (int i = 0; i < 4; ++i) {
    keys[i].type = INPUT_KEYBOARD;
    keys[i].ki.wVk = sequence[i][0];
    keys[i].ki.dwFlags = sequence[i][1] ? KEYEVENTF_KEYUP : 0;
  }
  SendInput(4, keys, sizeof(INPUT));
  EXPECT_TRUE(PumpUntil([&] { return !fired.empty(); }, 2000ms));
  EXPECT_TRUE(fired.size() == 1 && fired.front() == 150);
  EXPECT_TRUE(system.UnregisterHotKey(*form->window, 150));
  // A second removal must fail, which shows that the first one really freed the identifier.
  EXPECT_FALSE(system.UnregisterHotKey(*form->window, 150));
}

TEST(Win32Platform, AnswersTheSystemCalls) {
  platform::System& system = form->backend->GetSystem();
  const std::string russian = "Торговый счет";
  if (GetACP() == 1251) {
    EXPECT_EQ(system.ToAnsi(russian),
              std::string("\xD2\xEE\xF0\xE3\xEE\xE2\xFB\xE9 \xF1\xF7\xE5\xF2"));
    EXPECT_EQ(system.FromAnsi(system.ToAnsi(russian)), russian);
    EXPECT_EQ(system.DecimalSeparator(), ',');
  } else {
    EXPECT_EQ(system.ToAnsi("C:\\QUIK"), std::string("C:\\QUIK"));
    EXPECT_EQ(system.ToAnsi("Лот"), std::string("???"));
  }
  const std::string folder = system.ExecutableFolder();
  // The trailing backslash is part of the contract: file names are appended to the folder
  // directly.
  EXPECT_TRUE(!folder.empty() && folder.back() == '\\');
  EXPECT_TRUE(system.FileExists(folder + "win32_platform_test.exe"));
  // Without its backslash the path names an existing folder, which must not pass for a file.
  EXPECT_FALSE(system.FileExists(folder.substr(0, folder.size() - 1)));
  EXPECT_FALSE(system.FileExists(folder + "no such file.exe"));
  const platform::TimeOfDay now = system.LocalTime();
  EXPECT_TRUE(now.hour >= 0 && now.hour < 24 && now.minute >= 0 && now.minute < 60);
}

TEST(Win32Platform, ClosesForGood) {
  TestForm& f = *form;
  f.window->Close();
  f.backend->RunMessageLoop();  // returns once the window has closed
  EXPECT_FALSE(IsWindow(f.Main().Hwnd()));
  EXPECT_FALSE(f.window->Post(platform::kWmUser + 7));
  std::atomic<int> result{-1};
  // Called from another thread, where it would normally wait for the window's thread. It has to
  // return at once, as this thread is blocked in the join and serves nothing.
  std::thread([&] { result = f.window->Synchronize([] {}) ? 1 : 0; }).join();
  EXPECT_EQ(result.load(), 0);
  // The controls live on without their native side.
  f.lots.SetText("7");
  f.check.SetChecked(true);
  EXPECT_EQ(f.lots.Text(), std::string("7"));

  // The frame's close box does the same.
  auto another = f.backend->CreateMainWindow();
  platform::Button button("Button", nullptr, platform::Rect{8, 8, 75, 25}, "Выход");
  another->AddControl(button);
  another->Show();
  // Taken while the window exists, since it is needed after the window has gone.
  const HWND native = reinterpret_cast<HWND>(another->Handle());
  PostMessageW(native, WM_CLOSE, 0, 0);
  // A second loop in the same thread must work too, so the first one may not leave a quit message
  // behind.
  f.backend->RunMessageLoop();
  EXPECT_FALSE(IsWindow(native));
}

}  // namespace

// The window every case shares; the cases run in order, the last one closes it.
int main(int argc, char** argv) {
  // Whatever happens, the run ends: a hung window thread is a failure, not a wait.
  std::thread([] {
    Sleep(90000);
    std::printf("win32_platform_test: timed out\n");
    std::fflush(stdout);
    // Called from this thread because the main one may be stuck. The output is flushed beforehand,
    // so the message is out before the process ends.
    ExitProcess(1);
  }).detach();

  // Lives until main returns, so the shared pointer stays valid for the whole run.
  TestForm test_form;
  form = &test_form;
  test_form.window->Show();
  PumpFor(100ms);
  // "--hold MS" first shows each tab page for MS milliseconds, for screenshots.
  if (argc > 2 && std::strcmp(argv[1], "--hold") == 0) {
    for (int page = 0; page < 2; ++page) {
      test_form.tabs.SetActivePage(page);
      PumpFor(std::chrono::milliseconds(std::atoi(argv[2])));
    }
    // The first cases expect the first page to be shown.
    test_form.tabs.SetActivePage(0);
  }

  // Comes after the hold option has been read, since it removes the arguments it recognises from
  // argv.
  testing::InitGoogleTest(&argc, argv);
  return RUN_ALL_TESTS();
}
