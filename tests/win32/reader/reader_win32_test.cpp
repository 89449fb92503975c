// The readers against a terminal image in another process, through the real window, process and
// version-resource calls: the image host stands in for the terminal at an older and a newer
// layout. Prints "reader: N passed, M failed".
#include <windows.h>

#include <cstdio>
#include <functional>
#include <optional>
#include <string>

#include "image_scene.h"
#include "platform/win32/terminal_access.h"
#include "platform/win32/win32_system.h"
#include "reader/known_builds.h"
#include "reader/lookups.h"
#include "reader/quote_readers.h"
#include "reader/terminal.h"
#include "reader/terminal_discovery.h"
#include "reader/trade_readers.h"

namespace {

int passed = 0;
int failed = 0;
int skipped = 0;

void Check(bool ok, const std::string& what) {
  if (ok) {
    ++passed;
  } else {
    ++failed;
    std::printf("FAILED: %s\n", what.c_str());
  }
}

template <typename A, typename B>
void CheckEqual(const A& actual, const B& expected, const std::string& what) {
  const bool ok = actual == expected;
  if (!ok)
    std::printf("  %s: got %s, expected %s\n", what.c_str(), std::to_string(actual).c_str(),
                std::to_string(expected).c_str());
  Check(ok, what);
}

std::wstring OwnFolder() {
  wchar_t path[MAX_PATH];
  const DWORD length = GetModuleFileNameW(nullptr, path, MAX_PATH);
  std::wstring folder(path, length);
  return folder.substr(0, folder.find_last_of(L"\\/") + 1);
}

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
  explicit ImageHost(int layout) {
    std::wstring command =
        L"\"" + OwnFolder() + L"reader_image_host.exe\" " + std::to_wstring(layout);
    STARTUPINFOW startup{};
    startup.cb = sizeof startup;
    started_ = CreateProcessW(nullptr, command.data(), nullptr, nullptr, FALSE, 0, nullptr, nullptr,
                              &startup, &info_) != FALSE;
    if (started_) CloseHandle(info_.hThread);
  }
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
    for (int i = 0; started_ && i < 200; ++i) {
      if (velkor::FindQuikWindow(system) != 0) return true;
      if (WaitForSingleObject(info_.hProcess, 100) == WAIT_OBJECT_0) return false;
    }
    return false;
  }
  bool Close() {
    const HWND window = FindWindowW(L"InfoClass", nullptr);
    if (window != nullptr) PostMessageW(window, WM_CLOSE, 0, 0);
    return WaitForSingleObject(info_.hProcess, 10000) == WAIT_OBJECT_0;
  }
  DWORD pid() const { return info_.dwProcessId; }

 private:
  bool started_ = false;
  PROCESS_INFORMATION info_{};
};

void ReadsTheTerminalOfAnotherProcess(int layout) {
  using namespace velkor;
  using namespace velkor::reader_test;
  const std::string at = " at layout " + std::to_string(layout);
  platform::win32::Win32System system;
  ImageHost host(layout);
  if (!host.WaitReady(system)) {
    Check(false, "image host shows its window" + at);
    return;
  }
  const platform::WindowHandle window = FindQuikWindow(system);
  CheckEqual(GetWindowProcessId(system, window), host.pid(), "window's process" + at);
  const auto terminal = OpenQuikProcess(system, GetWindowProcessId(system, window));
  Check(terminal != nullptr, "process opens for reading" + at);
  const auto* p = terminal.get();

  const std::string version = ReadTerminalVersion(p, layout);
  CheckEqual(version.size(), std::size_t{12}, "version text is 12 bytes" + at);
  Check(TrimControls(version) == VersionTextOf(layout), "version text" + at);

  const int class_index = FindClassIndex(p, "SPBFUT", layout);
  CheckEqual(class_index, kSpbfut, "class index" + at);
  const int sec_index = FindSecurityIndex(p, class_index, "RIZ1", layout);
  CheckEqual(sec_index, kRiz1, "security index" + at);
  CheckEqual(FindColumnIndex(p, "bid", layout), kBidColumn, "bid column" + at);
  CheckEqual(FindColumnIndex(p, "offer", layout), kOfferColumn, "offer column" + at);
  CheckEqual(ReadPriceStep(p, sec_index, layout), 10, "price step" + at);
  CheckEqual(ReadPriceDecimals(p, 2, layout), 4, "decimals" + at);
  CheckEqual(ReadTableQuote(p, class_index, sec_index, kBidColumn, layout), 145670,
             "table bid" + at);
  CheckEqual(ReadTableQuote(p, class_index, sec_index, kOfferColumn, layout), 145680,
             "table offer" + at);
  const BookQuotes book = ReadBookQuotes(p, sec_index, layout);
  CheckEqual(book.bid, 145670, "book bid" + at);
  CheckEqual(book.offer, 145680, "book offer" + at);
  const std::int32_t position = ReadPositionTable(p, "RIZ1", kAccount, layout);
  CheckEqual(position, 3, "position" + at);
  CheckEqual(SumTrades(p, kRiz1, layout, 0), 4, "sum of trades" + at);
  CheckEqual(SumTrades(p, 0, layout, 0), -1, "sum of another contract's trades" + at);
  // 2 x 145650 + 1 x 145600 = 436900; / 3 -> 145633 -> 145630 on the step.
  CheckEqual(ReadAveragePrice(p, sec_index, position, layout, 10), 145630, "average price" + at);
  CheckEqual(FindLastActiveOrder(p, "RIZ1", layout), 102.0, "last active order" + at);

  // The terminal as Velkor finds it: by its folder's executable, read in blocks with the same
  // values as field by field.
  const auto windows = system.FindTopLevelWindows("InfoClass");
  Check(windows.size() == 1 && windows[0] == window, "every InfoClass window listed" + at);
  const auto image = system.ProcessImagePath(host.pid());
  const std::string host_exe = Narrow(OwnFolder() + L"reader_image_host.exe");
  Check(image && system.SameFile(*image, host_exe), "the process's executable" + at);
  std::string shouting = host_exe;
  for (char& c : shouting)
    if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
  Check(system.SameFile(shouting, host_exe), "the same file in other letters" + at);
  Check(!system.SameFile(Narrow(OwnFolder() + L"reader_win32_test.exe"), host_exe),
        "another file" + at);
  const auto region = terminal->Region((*KnownLayoutRow(layout))[kVersionTextAt]);
  Check(region && region->readable, "the fixed tables lie in a readable region" + at);
  Check(!terminal->Ended(), "the process runs" + at);
  const Terminal found(window, host.pid(), terminal, layout, 1);
  for (const bool fields : {true, false}) {
    BlockSizes sizes;
    sizes.fields_only = fields;
    const Reading r(found, sizes);
    Instrument riz;
    riz.SecCode = "RIZ1";
    riz.SecIndex = kRiz1;
    riz.PriceStep = 10;
    const std::string way = fields ? " field by field" : " in blocks";
    CheckEqual(r.TradeSum(riz, 0), 4, "sum of trades" + way + at);
    CheckEqual(r.AveragePrice(riz, r.Position(riz, kAccount)), 145630, "average" + way + at);
    CheckEqual(r.LastActiveOrder(riz), 102.0, "last active order" + way + at);
    Check(!r.Failed(), "the reading succeeds" + way + at);
  }

  Check(host.Close(), "image host ends when its window closes" + at);
  // The handle outlives the process; every read through it fails.
  Check(ReadTerminalVersion(p, layout).empty(), "no version from an ended process" + at);
  CheckEqual(FindClassIndex(p, "SPBFUT", layout), -1, "no class from an ended process" + at);
  Check(terminal->Ended(), "the process is seen to have ended" + at);
  const Reading after(found);
  after.VersionText();
  Check(after.Failed(), "a reading of an ended process fails" + at);
}

// The first page at or above `from` that cannot be read while the page below it can. Wine reads
// through no-access and reserved pages, so the edge is searched for: 64 KiB steps, then pages.
std::optional<std::uint32_t> FindReadableEdge(const platform::ProcessMemory& memory,
                                              std::uint32_t from) {
  std::uint32_t value = 0;
  std::uint64_t at = from & ~0xFFFFu;
  while (at < 0xFFFF0000u && memory.Read(static_cast<std::uint32_t>(at), &value, 4))
    at += 0x10000;
  if (at >= 0xFFFF0000u || at == (from & ~0xFFFFu)) return std::nullopt;
  for (std::uint64_t page = at - 0xF000; page <= at; page += 0x1000) {
    if (!memory.Read(static_cast<std::uint32_t>(page), &value, 4)) {
      return static_cast<std::uint32_t>(page);
    }
  }
  return std::nullopt;
}

void ReadsAreAllOrNothing() {
  namespace win32 = platform::win32;
  const auto self = win32::OpenProcessForReading(GetCurrentProcessId());
  Check(self != nullptr, "own process opens for reading");
  if (self == nullptr) return;
  SYSTEM_INFO info;
  GetSystemInfo(&info);
  const DWORD page = info.dwPageSize;
  auto* pages = static_cast<std::uint8_t*>(
      VirtualAlloc(nullptr, 2 * page, MEM_RESERVE | MEM_COMMIT, PAGE_READWRITE));
  pages[page - 4] = 0x2A;
  DWORD old = 0;
  VirtualProtect(pages + page, page, PAGE_NOACCESS, &old);
  const auto at = static_cast<std::uint32_t>(reinterpret_cast<std::uintptr_t>(pages + page - 4));
  std::uint32_t value = 0;
  Check(self->Read(at, &value, 4) && value == 0x2A, "a readable dword reads");

  const auto edge = FindReadableEdge(*self, at);
  Check(edge.has_value(), "an unreadable page above a readable one");
  if (edge) {
    std::uint8_t across[8] = {};
    Check(self->Read(*edge - 4, across, 4), "the dword below the edge reads");
    Check(!self->Read(*edge - 4, across, 8), "a read that runs past the edge fails whole");
  }
  Check(!self->Read(0, &value, 4), "address 0 does not read");
  VirtualFree(pages, 0, MEM_RELEASE);

  Check(win32::OpenProcessForReading(0xFFFFFFF0u) == nullptr, "no process, no memory");
  Check(win32::FindTopLevelWindow("NoSuchClassAnywhere") == 0, "no window of an unknown class");
  CheckEqual(win32::GetWindowProcessId(0), 0u, "no process for no window");
}

// A class name in Cyrillic reaches the system intact.
void FindsAWindowByAnyClassName() {
  WNDCLASSW window_class{};
  window_class.lpfnWndProc = DefWindowProcW;
  window_class.hInstance = GetModuleHandleW(nullptr);
  window_class.lpszClassName = L"ИнфоКласс";
  RegisterClassW(&window_class);
  const HWND window = CreateWindowExW(0, L"ИнфоКласс", L"", WS_OVERLAPPED, 0, 0, 10, 10, nullptr,
                                      nullptr, window_class.hInstance, nullptr);
  const auto found = platform::win32::FindTopLevelWindow("ИнфоКласс");
  Check(window != nullptr && found == reinterpret_cast<platform::WindowHandle>(window),
        "window found by a Cyrillic class name");
  CheckEqual(platform::win32::GetWindowProcessId(found), GetCurrentProcessId(),
             "own window's process");
  DestroyWindow(window);
}

void ReadsTheFileVersion() {
  using namespace velkor;
  platform::win32::Win32System system;
  const std::wstring host = OwnFolder() + L"reader_image_host.exe";
  platform::FileVersion version;
  Check(GetFileVersion(system, Narrow(host), version), "host carries a version");
  Check(ExpectedVersionText(version) == "5.24.3.58", "all four version numbers");
  CheckEqual(LayoutIndexForBuild(version), 30, "the host's build selects layout 30");

  // A path with Cyrillic letters goes through UTF-8 intact.
  wchar_t temp[MAX_PATH];
  GetTempPathW(MAX_PATH, temp);
  const std::wstring copy = std::wstring(temp) + L"Квик info.exe";
  // Wine under a Linux locale it lacks maps no Cyrillic file name; there the check is skipped.
  if (CopyFileW(host.c_str(), copy.c_str(), FALSE)) {
    platform::FileVersion copied;
    Check(GetFileVersion(system, Narrow(copy), copied) && copied.build == 58,
          "version of a file with a Cyrillic name");
    DeleteFileW(copy.c_str());
  } else {
    ++skipped;
  }

  platform::FileVersion untouched{1, 2, 3, 4};
  Check(!GetFileVersion(system, Narrow(OwnFolder() + L"no such file.exe"), untouched) &&
            ExpectedVersionText(untouched) == "1.2.3.4",
        "a missing file leaves the version untouched");
  wchar_t self[MAX_PATH];
  GetModuleFileNameW(nullptr, self, MAX_PATH);
  Check(!GetFileVersion(system, Narrow(self), untouched), "a file without a version resource");
}

}  // namespace

int main() {
  ReadsAreAllOrNothing();
  FindsAWindowByAnyClassName();
  ReadsTheFileVersion();
  for (const int layout : {22, 30})
    ReadsTheTerminalOfAnotherProcess(layout);
  if (skipped > 0) {
    std::printf("reader: %d passed, %d failed, %d skipped\n", passed, failed, skipped);
  } else {
    std::printf("reader: %d passed, %d failed\n", passed, failed);
  }
  return failed == 0 ? 0 : 1;
}
