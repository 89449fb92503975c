// The readers against a terminal image in another process, through the real window, process and
// version-resource calls: the image host stands in for the terminal at an older and a newer
// layout.
#include <windows.h>

#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "platform/win32/terminal_access.h"
#include "platform/win32/win32_system.h"
#include "reader/known_builds.h"
#include "reader/lookups.h"
#include "reader/quote_readers.h"
#include "reader/terminal.h"
#include "reader/terminal_discovery.h"
#include "reader/trade_readers.h"
#include "support/terminal_scene.h"

namespace {

// Keeps the final separator, so a file name can follow directly. Without a separator, npos + 1
// wraps to 0 and the result is empty.
std::wstring OwnFolder() {
  wchar_t path[MAX_PATH];
  const DWORD length = GetModuleFileNameW(nullptr, path, MAX_PATH);
  std::wstring folder(path, length);
  return folder.substr(0, folder.find_last_of(L"\\/") + 1);
}

// The first call measures, the second converts. The size is passed explicitly, so no terminating
// NUL ends up in the result.
std::string Narrow(const std::wstring& wide) {
  const int length = WideCharToMultiByte(CP_UTF8, 0, wide.data(), static_cast<int>(wide.size()),
                                         nullptr, 0, nullptr, nullptr);
  std::string utf8(static_cast<std::size_t>(length), '\0');
  WideCharToMultiByte(CP_UTF8, 0, wide.data(), static_cast<int>(wide.size()), utf8.data(), length,
                      nullptr, nullptr);
  return utf8;
}

// Owns a started image host; closes it and waits for it to end.
class ImageHost {
 public:
  // The layout becomes the host's first argument, which it reads with atoi. If the start fails,
  // started_ stays false, and WaitReady and the destructor do nothing with the handle.
  explicit ImageHost(int layout) {
    std::wstring command =
        L"\"" + OwnFolder() + L"reader_image_host.exe\" " + std::to_wstring(layout);
    STARTUPINFOW startup{};
    startup.cb = sizeof startup;
    started_ = CreateProcessW(nullptr, command.data(), nullptr, nullptr, FALSE, 0, nullptr, nullptr,
                              &startup, &info_) != FALSE;
    if (started_) CloseHandle(info_.hThread);
  }
  // Closes the host even when a failed ASSERT leaves the test early. After an explicit Close, the
  // second one returns at once, because the wait on an ended process is already satisfied.
  ~ImageHost() {
    if (!started_) return;
    Close();
    CloseHandle(info_.hProcess);
  }
  ImageHost(const ImageHost&) = delete;
  ImageHost& operator=(const ImageHost&) = delete;

  // Waits until the host shows its window (it writes the image first); false when it ended or
  // took more than 20 seconds.
  bool WaitReady(platform::System& system) {
    // 200 rounds of 100 ms make the 20 seconds. Waiting on the process instead of sleeping ends
    // the loop as soon as the host dies.
    for (int i = 0; started_ && i < 200; ++i) {
      if (velkor::FindQuikWindow(system) != 0) return true;
      if (WaitForSingleObject(info_.hProcess, 100) == WAIT_OBJECT_0) return false;
    }
    return false;
  }
  bool Close() {
    // The window is looked up by class alone, so the host's must be the one InfoClass window on
    // the desktop.
    const HWND window = FindWindowW(L"InfoClass", nullptr);
    // WM_CLOSE makes the host destroy its window, which posts the quit message that ends its
    // message loop and then the process. Posting does not block this test on the host.
    if (window != nullptr) PostMessageW(window, WM_CLOSE, 0, 0);
    return WaitForSingleObject(info_.hProcess, 10000) == WAIT_OBJECT_0;
  }
  DWORD pid() const { return info_.dwProcessId; }

 private:
  bool started_ = false;
  PROCESS_INFORMATION info_{};
};

// The parameter is the layout number. The host writes its image by it and the readers read by it,
// so both must get the same one.
class ReaderOfAnotherProcess : public testing::TestWithParam<int> {};

TEST_P(ReaderOfAnotherProcess, ReadsItsTerminal) {
  using namespace velkor;
  using namespace velkor::reader_test;
  const int layout = GetParam();
  platform::win32::Win32System system;
  ImageHost host(layout);
  ASSERT_TRUE(host.WaitReady(system)) << "the image host shows its window";
  const platform::WindowHandle window = FindQuikWindow(system);
  // Proves that the window belongs to the host started here; otherwise the values below would come
  // from some other program.
  EXPECT_EQ(GetWindowProcessId(system, window), host.pid());
  const auto terminal = OpenQuikProcess(system, GetWindowProcessId(system, window));
  ASSERT_NE(terminal, nullptr) << "the process opens for reading";
  const auto* p = terminal.get();

  const std::string version = ReadTerminalVersion(p, layout);
  EXPECT_EQ(version.size(), 12u);
  EXPECT_EQ(TrimControls(version), VersionTextOf(layout));

  // The lookups build on each other: the class index is needed to find the security, and the
  // security index to read its price step, quotes and average price.
  const int class_index = FindClassIndex(p, "SPBFUT", layout);
  EXPECT_EQ(class_index, kSpbfut);
  const int sec_index = FindSecurityIndex(p, class_index, "RIZ1", layout);
  EXPECT_EQ(sec_index, kRiz1);
  EXPECT_EQ(FindColumnIndex(p, "bid", layout), kBidColumn);
  EXPECT_EQ(FindColumnIndex(p, "offer", layout), kOfferColumn);
  EXPECT_EQ(ReadPriceStep(p, sec_index, layout), 10);
  EXPECT_EQ(ReadPriceDecimals(p, 2, layout), 4);
  EXPECT_EQ(ReadTableQuote(p, class_index, sec_index, kBidColumn, layout), 145670);
  EXPECT_EQ(ReadTableQuote(p, class_index, sec_index, kOfferColumn, layout), 145680);
  // The order book must give the same bid and offer as the quotes table read just above.
  const BookQuotes book = ReadBookQuotes(p, sec_index, layout);
  EXPECT_EQ(book.bid, 145670);
  EXPECT_EQ(book.offer, 145680);
  const std::int32_t position = ReadPositionTable(p, "RIZ1", kAccount, layout);
  EXPECT_EQ(position, 3);
  EXPECT_EQ(SumTrades(p, kRiz1, layout, 0), 4);
  EXPECT_EQ(SumTrades(p, 0, layout, 0), -1) << "another contract's trades";
  // 2 x 145650 + 1 x 145600 = 436900; / 3 -> 145633 -> 145630 on the step.
  EXPECT_EQ(ReadAveragePrice(p, sec_index, position, layout, 10), 145630);
  EXPECT_EQ(FindLastActiveOrder(p, "RIZ1", layout), 102.0);

  // The terminal as Velkor finds it: by its folder's executable, read in blocks with the same
  // values as field by field.
  const auto windows = system.FindTopLevelWindows("InfoClass");
  EXPECT_TRUE(windows.size() == 1 && windows[0] == window) << "every InfoClass window listed";
  const auto image = system.ProcessImagePath(host.pid());
  const std::string host_exe = Narrow(OwnFolder() + L"reader_image_host.exe");
  EXPECT_TRUE(image && system.SameFile(*image, host_exe)) << "the process's executable";
  // Only ASCII letters are raised. Bytes of other UTF-8 characters fall outside a to z, so a
  // folder name in another alphabet stays valid.
  std::string shouting = host_exe;
  for (char& c : shouting)
    if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
  EXPECT_TRUE(system.SameFile(shouting, host_exe)) << "the same file in other letters";
  EXPECT_FALSE(system.SameFile(Narrow(OwnFolder() + L"reader_win32_test.exe"), host_exe))
      << "another file";
  const auto region = terminal->Region((*KnownLayoutRow(layout))[kVersionTextAt]);
  EXPECT_TRUE(region && region->readable) << "the fixed tables lie in a readable region";
  EXPECT_FALSE(terminal->Ended()) << "the process runs";
  // Shares the open process handle with the checks above, and is used again after the host has
  // ended.
  const Terminal found(window, host.pid(), terminal, layout, 1);
  // Both ways must give the results the single readers gave above: 4, 145630 and 102.0.
  for (const bool fields : {true, false}) {
    BlockSizes sizes;
    sizes.fields_only = fields;
    const Reading r(found, sizes);
    Instrument riz;
    riz.SecCode = "RIZ1";
    riz.SecIndex = kRiz1;
    riz.PriceStep = 10;
    const std::string way = fields ? " field by field" : " in blocks";
    EXPECT_EQ(r.TradeSum(riz, 0), 4) << "sum of trades" + way;
    EXPECT_EQ(r.AveragePrice(riz, r.Position(riz, kAccount)), 145630) << "average" + way;
    EXPECT_EQ(r.LastActiveOrder(riz), 102.0) << "last active order" + way;
    EXPECT_FALSE(r.Failed()) << "the reading succeeds" + way;
  }

  // Fatal on failure, since the checks that follow mean something only once the process has ended.
  ASSERT_TRUE(host.Close()) << "the image host ends when its window closes";
  // The handle outlives the process; every read through it fails.
  EXPECT_TRUE(ReadTerminalVersion(p, layout).empty()) << "no version from an ended process";
  EXPECT_EQ(FindClassIndex(p, "SPBFUT", layout), -1) << "no class from an ended process";
  EXPECT_TRUE(terminal->Ended()) << "the process is seen to have ended";
  const Reading after(found);
  // The text is discarded; the call is there to make the reading try a read, which Failed then
  // reports on.
  after.VersionText();
  EXPECT_TRUE(after.Failed()) << "a reading of an ended process fails";
}

// An older and a newer layout, each with its own walk of the trades and orders.
INSTANTIATE_TEST_SUITE_P(Layouts, ReaderOfAnotherProcess, testing::Values(22, 30));

// The first page at or above `from` that cannot be read while the page below it can. Wine reads
// through no-access and reserved pages, so the edge is searched for: 64 KiB steps, then pages.
std::optional<std::uint32_t> FindReadableEdge(const platform::ProcessMemory& memory,
                                              std::uint32_t from) {
  std::uint32_t value = 0;
  // Rounds down to 64 KiB, so 0x00351FFC becomes 0x00350000. The 64-bit type keeps the steps below
  // from wrapping past the top of the 32-bit address space.
  std::uint64_t at = from & ~0xFFFFu;
  while (at < 0xFFFF0000u && memory.Read(static_cast<std::uint32_t>(at), &value, 4))
    at += 0x10000;
  // No edge if the steps reached the top, or if the very first probe failed and so no readable
  // page is known below it.
  if (at >= 0xFFFF0000u || at == (from & ~0xFFFFu)) return std::nullopt;
  // The block before `at` has a readable first page, so the search starts at its second. With `at`
  // at 0x360000 it probes 0x351000 up to 0x360000, and each page below the one returned has just
  // been read.
  for (std::uint64_t page = at - 0xF000; page <= at; page += 0x1000) {
    if (!memory.Read(static_cast<std::uint32_t>(page), &value, 4)) {
      return static_cast<std::uint32_t>(page);
    }
  }
  return std::nullopt;
}

TEST(Win32TerminalAccess, ReadsAreAllOrNothing) {
  namespace win32 = platform::win32;
  const auto self = win32::OpenProcessForReading(GetCurrentProcessId());
  ASSERT_NE(self, nullptr) << "the own process opens for reading";
  SYSTEM_INFO info;
  GetSystemInfo(&info);
  const DWORD page = info.dwPageSize;
  // Two adjacent pages: the first stays readable, the second is closed below. The value sits in
  // the last four bytes of the first, at offsets 4092 to 4095 with 4 KiB pages.
  auto* pages = static_cast<std::uint8_t*>(
      VirtualAlloc(nullptr, 2 * page, MEM_RESERVE | MEM_COMMIT, PAGE_READWRITE));
  ASSERT_NE(pages, nullptr);
  // Fresh pages are zeroed, so setting the lowest byte makes the little-endian dword 0x0000002A.
  pages[page - 4] = 0x2A;
  DWORD old = 0;
  VirtualProtect(pages + page, page, PAGE_NOACCESS, &old);
  // Read takes 32-bit addresses; the cast keeps the whole pointer because this is a 32-bit
  // program.
  const auto at = static_cast<std::uint32_t>(reinterpret_cast<std::uintptr_t>(pages + page - 4));
  std::uint32_t value = 0;
  EXPECT_TRUE(self->Read(at, &value, 4));
  EXPECT_EQ(value, 0x2Au);

  const auto edge = FindReadableEdge(*self, at);
  EXPECT_TRUE(edge.has_value()) << "an unreadable page above a readable one";
  if (edge) {
    // Both reads start at the same address. The first stops exactly at the edge; the second has
    // four readable bytes and four unreadable ones, and must not pass as a partial success.
    std::uint8_t across[8] = {};
    EXPECT_TRUE(self->Read(*edge - 4, across, 4)) << "the dword below the edge";
    EXPECT_FALSE(self->Read(*edge - 4, across, 8)) << "a read that runs past the edge fails whole";
  }
  EXPECT_FALSE(self->Read(0, &value, 4)) << "address 0";
  VirtualFree(pages, 0, MEM_RELEASE);

  EXPECT_EQ(win32::OpenProcessForReading(0xFFFFFFF0u), nullptr) << "no process, no memory";
  EXPECT_EQ(win32::FindTopLevelWindow("NoSuchClassAnywhere"), 0u);
  EXPECT_EQ(win32::GetWindowProcessId(0), 0u) << "no process for no window";
}

// A class name in Cyrillic reaches the system intact.
TEST(Win32TerminalAccess, FindsAWindowByAnyClassName) {
  WNDCLASSW window_class{};
  window_class.lpfnWndProc = DefWindowProcW;
  window_class.hInstance = GetModuleHandleW(nullptr);
  window_class.lpszClassName = L"ИнфоКласс";
  RegisterClassW(&window_class);
  const HWND window = CreateWindowExW(0, L"ИнфоКласс", L"", WS_OVERLAPPED, 0, 0, 10, 10, nullptr,
                                      nullptr, window_class.hInstance, nullptr);
  // The result of RegisterClassW is not looked at, but a failed registration shows here, as no
  // window can be created without its class.
  ASSERT_NE(window, nullptr);
  const auto found = platform::win32::FindTopLevelWindow("ИнфоКласс");
  EXPECT_EQ(found, reinterpret_cast<platform::WindowHandle>(window));
  EXPECT_EQ(platform::win32::GetWindowProcessId(found), GetCurrentProcessId());
  DestroyWindow(window);
}

TEST(Win32TerminalAccess, ReadsTheFileVersion) {
  using namespace velkor;
  platform::win32::Win32System system;
  const std::wstring host = OwnFolder() + L"reader_image_host.exe";
  platform::FileVersion version;
  ASSERT_TRUE(GetFileVersion(system, Narrow(host), version)) << "the host carries a version";
  EXPECT_EQ(ExpectedVersionText(version), "5.24.3.58") << "all four version numbers";
  EXPECT_EQ(LayoutIndexForBuild(version), 30);

  // Four different numbers, so that a change to any one of them would show in the text.
  platform::FileVersion untouched{1, 2, 3, 4};
  EXPECT_FALSE(GetFileVersion(system, Narrow(OwnFolder() + L"no such file.exe"), untouched));
  EXPECT_EQ(ExpectedVersionText(untouched), "1.2.3.4") << "a missing file leaves it untouched";
  wchar_t self[MAX_PATH];
  GetModuleFileNameW(nullptr, self, MAX_PATH);
  // Here the file exists but carries no version, a different failure from the missing file above.
  EXPECT_FALSE(GetFileVersion(system, Narrow(self), untouched)) << "no version resource";
}

// A path with Cyrillic letters goes through UTF-8 intact.
TEST(Win32TerminalAccess, ReadsTheVersionOfAFileWithACyrillicName) {
  platform::win32::Win32System system;
  const std::wstring host = OwnFolder() + L"reader_image_host.exe";
  wchar_t temp[MAX_PATH];
  GetTempPathW(MAX_PATH, temp);
  const std::wstring copy = std::wstring(temp) + L"Квик info.exe";
  // Wine under a Linux locale it lacks maps no Cyrillic file name.
  if (!CopyFileW(host.c_str(), copy.c_str(), FALSE)) GTEST_SKIP() << "no Cyrillic file names here";
  // Reached only when the copy was made, since GTEST_SKIP returns from the test; there is then
  // nothing to delete.
  platform::FileVersion copied;
  EXPECT_TRUE(velkor::GetFileVersion(system, Narrow(copy), copied));
  EXPECT_EQ(copied.build, 58);
  // The checks above are EXPECTs, which do not stop the test, so the copy is removed even when one
  // fails.
  DeleteFileW(copy.c_str());
}

}  // namespace
