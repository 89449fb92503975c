// The journal tab's native controls: the list shows the model's lines newest first, adding only
// what came since it last looked and dropping the oldest past its capacity; the user's selection
// reaches the model; the detail box is a read-only box of several lines.

#include <windows.h>

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "platform/win32/main_window.h"
#include "platform/win32/wide_text.h"
#include "platform/win32/win32_backend.h"

namespace {

using platform::Rect;
using platform::win32::Narrow;

// Each test gets a real window with both controls. It acts on the model or on the native control
// and checks that the other side follows.
class JournalTabTest : public ::testing::Test {
 protected:
  JournalTabTest()
      : backend_(platform::CreateWin32Backend()),
        window_(backend_->CreateMainWindow()),
        list_("List", nullptr, Rect{0, 0, 300, 150}, 3),
        detail_("Detail", nullptr, Rect{0, 160, 300, 60}, "") {
    // Windows fixes ES_MULTILINE when an edit box is created, so the flags are set before the box
    // is handed to the window.
    detail_.multiline = true;
    detail_.read_only = true;
    window_->AddControl(list_);
    window_->AddControl(detail_);
    window_->SetSize(336, 339);
    window_->Show();
  }

  // The cast is unchecked and relies on the Win32 backend having made the window.
  HWND Native(const platform::Control& control) {
    return static_cast<platform::win32::MainWindow&>(*window_).ControlWindow(control);
  }
  std::vector<std::string> NativeLines() {
    const HWND list = Native(list_);
    std::vector<std::string> lines;
    const auto count = SendMessageW(list, LB_GETCOUNT, 0, 0);
    for (LRESULT i = 0; i < count; ++i) {
      // LB_GETTEXTLEN leaves out the closing null that LB_GETTEXT writes, hence the extra
      // character. The resize below cuts it off again: 15 characters need a buffer of 16.
      std::wstring line(static_cast<std::size_t>(SendMessageW(list, LB_GETTEXTLEN, i, 0)) + 1,
                        L'\0');
      const auto length = SendMessageW(list, LB_GETTEXT, i, reinterpret_cast<LPARAM>(line.data()));
      line.resize(static_cast<std::size_t>(length));
      lines.push_back(Narrow(line));
    }
    return lines;
  }

  // The window is created from the backend, so it must be declared after it. It is then also
  // destroyed before it.
  std::unique_ptr<platform::Backend> backend_;
  std::unique_ptr<platform::Window> window_;
  platform::ListBox list_;
  platform::Edit detail_;
};

TEST_F(JournalTabTest, TheListShowsTheNewestFirstAndKeepsItsCapacity) {
  list_.AddFirst("12:00:01 первая");
  EXPECT_EQ(NativeLines(), std::vector<std::string>{"12:00:01 первая"});
  list_.AddFirst("12:00:02 вторая");
  list_.AddFirst("12:00:03 третья");
  // The fourth line exceeds the capacity of 3 and pushes out the first.
  list_.AddFirst("12:00:04 четвёртая");
  EXPECT_EQ(NativeLines(),
            (std::vector<std::string>{"12:00:04 четвёртая", "12:00:03 третья", "12:00:02 вторая"}));
}

TEST_F(JournalTabTest, TheUsersSelectionReachesTheModelAndFollowsItsLine) {
  int changes = 0;
  list_.OnChange = [&] { ++changes; };
  list_.AddFirst("a");
  list_.AddFirst("b");
  const HWND list = Native(list_);
  SendMessageW(list, LB_SETCURSEL, 1, 0);
  // LB_SETCURSEL does not notify the parent, so the test sends the LBN_SELCHANGE a user's click
  // would cause.
  SendMessageW(GetParent(list), WM_COMMAND, MAKEWPARAM(GetDlgCtrlID(list), LBN_SELCHANGE),
               reinterpret_cast<LPARAM>(list));
  // The list reads "b", "a", so index 1 is "a".
  EXPECT_EQ(list_.ItemIndex(), 1);
  EXPECT_EQ(changes, 1);
  list_.AddFirst("c");  // "a" stays selected, one line further down
  EXPECT_EQ(list_.ItemIndex(), 2);
  EXPECT_EQ(SendMessageW(list, LB_GETCURSEL, 0, 0), 2);
}

TEST_F(JournalTabTest, TheDetailBoxHoldsSeveralLinesAndIsReadOnly) {
  detail_.SetText("12:00:01 Отказ\r\nтранзакция 1: код 4\r\nНет связи с сервером");
  const HWND box = Native(detail_);
  const LONG style = GetWindowLongW(box, GWL_STYLE);
  EXPECT_TRUE(style & ES_MULTILINE);
  EXPECT_TRUE(style & ES_READONLY);
  // EM_GETLINECOUNT counts lines as displayed, so a line that wrapped in the box would raise the
  // count above 3.
  EXPECT_EQ(SendMessageW(box, EM_GETLINECOUNT, 0, 0), 3);
}

}  // namespace
