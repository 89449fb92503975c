// A window of ours takes the icon of the program it runs in: this test program carries Velkor's
// icon as Velkor.exe does.

#include <windows.h>

#include <gtest/gtest.h>

#include "platform/backend.h"
#include "platform/win32/program_icon.h"
#include "platform/win32/win32_backend.h"

namespace {

TEST(ProgramIcon, MainWindowTakesTheExecutablesIcon) {
  const auto backend = platform::CreateWin32Backend();
  const auto window = backend->CreateMainWindow();
  const auto hwnd = reinterpret_cast<HWND>(window->Handle());
  const auto icon = [](int width, int height) {
    return LoadImageW(GetModuleHandleW(nullptr), MAKEINTRESOURCEW(VELKOR_PROGRAM_ICON), IMAGE_ICON,
                      GetSystemMetrics(width), GetSystemMetrics(height), LR_SHARED);
  };
  const auto big = reinterpret_cast<HANDLE>(GetClassLongPtrW(hwnd, GCLP_HICON));
  ASSERT_NE(icon(SM_CXICON, SM_CYICON), nullptr);
  EXPECT_EQ(big, icon(SM_CXICON, SM_CYICON));
  EXPECT_NE(big, LoadIconW(nullptr, IDI_APPLICATION));
  EXPECT_EQ(reinterpret_cast<HANDLE>(GetClassLongPtrW(hwnd, GCLP_HICONSM)),
            icon(SM_CXSMICON, SM_CYSMICON));
}

}  // namespace
