// A small Windows tool for the end-to-end tests: finds a program's top-level window by the start
// of its caption and reports or works its controls from outside, as a trader's hand would.
//
//   probe dump  TITLE             the window's caption, then one line a control:
//                                 class|text|enabled|visible|left,top,width,height
//   probe close TITLE             asks the window to close
//   probe click TITLE TEXT        clicks the button whose caption is TEXT
//   probe items TITLE             the lines of the window's list boxes, one a line
//   probe wait  TITLE SECONDS     waits until such a window exists
//   probe watch TITLE LEFT,TOP TEXT MS
//                                 waits up to MS milliseconds until the visible static text at
//                                 LEFT,TOP reads TEXT, looking every millisecond or two; prints
//                                 the moment it did, in milliseconds since 1970
//
// A TITLE that begins with "=" names the whole caption (a message box's, say), not its start.
// Texts are printed as UTF-8; the arguments are taken in UTF-16 from the command line.

#include <windows.h>

#include <shellapi.h>

#include <cstdio>
#include <memory>
#include <string>
#include <vector>

namespace {

std::string Narrow(const std::wstring& wide) {
  const int n = WideCharToMultiByte(CP_UTF8, 0, wide.c_str(), -1, nullptr, 0, nullptr, nullptr);
  std::string out(static_cast<std::size_t>(n > 0 ? n - 1 : 0), '\0');
  if (n > 1) WideCharToMultiByte(CP_UTF8, 0, wide.c_str(), -1, out.data(), n, nullptr, nullptr);
  return out;
}

std::wstring TextOf(HWND window) {
  wchar_t buffer[4096] = {};
  SendMessageTimeoutW(window, WM_GETTEXT, 4096, reinterpret_cast<LPARAM>(buffer), SMTO_ABORTIFHUNG,
                      2000, nullptr);
  return buffer;
}

struct Search {
  std::wstring prefix;
  HWND found = nullptr;
};

BOOL CALLBACK MatchTopLevel(HWND window, LPARAM context) {
  auto& search = *reinterpret_cast<Search*>(context);
  wchar_t title[512] = {};
  GetWindowTextW(window, title, 512);
  const std::wstring caption = title;
  const bool whole = !search.prefix.empty() && search.prefix[0] == L'=';
  const bool matches =
      whole ? caption == search.prefix.substr(1) : caption.rfind(search.prefix, 0) == 0;
  if (IsWindowVisible(window) && matches) {
    search.found = window;
    return FALSE;
  }
  return TRUE;
}

HWND FindByTitle(const std::wstring& prefix) {
  Search search{prefix};
  EnumWindows(MatchTopLevel, reinterpret_cast<LPARAM>(&search));
  return search.found;
}

BOOL CALLBACK CollectChild(HWND window, LPARAM context) {
  reinterpret_cast<std::vector<HWND>*>(context)->push_back(window);
  return TRUE;
}

std::vector<HWND> Descendants(HWND top) {
  std::vector<HWND> all;
  EnumChildWindows(top, CollectChild, reinterpret_cast<LPARAM>(&all));
  return all;
}

int Dump(HWND top) {
  std::printf("caption|%s\n", Narrow(TextOf(top)).c_str());
  POINT origin{0, 0};
  ClientToScreen(top, &origin);
  for (HWND child : Descendants(top)) {
    wchar_t cls[128] = {};
    GetClassNameW(child, cls, 128);
    RECT r{};
    GetWindowRect(child, &r);
    std::printf("%s|%s|%d|%d|%ld,%ld,%ld,%ld\n", Narrow(cls).c_str(), Narrow(TextOf(child)).c_str(),
                IsWindowEnabled(child) ? 1 : 0, IsWindowVisible(child) ? 1 : 0, r.left - origin.x,
                r.top - origin.y, r.right - r.left, r.bottom - r.top);
  }
  return 0;
}

int Items(HWND top) {
  for (HWND child : Descendants(top)) {
    wchar_t cls[128] = {};
    GetClassNameW(child, cls, 128);
    if (std::wstring(cls) != L"ListBox") continue;
    const auto count = SendMessageW(child, LB_GETCOUNT, 0, 0);
    for (LRESULT i = 0; i < count; ++i) {
      const auto length = SendMessageW(child, LB_GETTEXTLEN, static_cast<WPARAM>(i), 0);
      if (length < 0) continue;
      std::wstring item(static_cast<std::size_t>(length) + 1, L'\0');
      SendMessageW(child, LB_GETTEXT, static_cast<WPARAM>(i),
                   reinterpret_cast<LPARAM>(item.data()));
      item.resize(static_cast<std::size_t>(length));
      std::printf("%s\n", Narrow(item).c_str());
    }
  }
  return 0;
}

int Click(HWND top, const std::wstring& wanted) {
  for (HWND child : Descendants(top)) {
    if (TextOf(child) == wanted) {
      PostMessageW(child, BM_CLICK, 0, 0);
      return 0;
    }
  }
  std::fprintf(stderr, "no control with that text\n");
  return 3;
}

// The visible static text whose rectangle starts at `at` ("LEFT,TOP") in the window's client
// area.
HWND StaticAt(HWND top, const std::wstring& at) {
  POINT origin{0, 0};
  ClientToScreen(top, &origin);
  for (HWND child : Descendants(top)) {
    wchar_t cls[128] = {};
    GetClassNameW(child, cls, 128);
    RECT r{};
    GetWindowRect(child, &r);
    if (std::wstring(cls) == L"Static" && IsWindowVisible(child) &&
        std::to_wstring(r.left - origin.x) + L"," + std::to_wstring(r.top - origin.y) == at)
      return child;
  }
  return nullptr;
}

long long NowUnixMs() {
  FILETIME now;
  GetSystemTimeAsFileTime(&now);
  const long long ticks = (static_cast<long long>(now.dwHighDateTime) << 32) |
                          static_cast<long long>(now.dwLowDateTime);
  return (ticks - 116444736000000000LL) / 10000;
}

int Watch(HWND top, const std::wstring& at, const std::wstring& wanted, int ms) {
  const HWND label = StaticAt(top, at);
  if (!label) {
    std::fprintf(stderr, "no static text at that place\n");
    return 3;
  }
  const ULONGLONG deadline = GetTickCount64() + static_cast<ULONGLONG>(ms);
  while (GetTickCount64() < deadline) {
    if (TextOf(label) == wanted) {
      std::printf("%lld\n", NowUnixMs());
      return 0;
    }
    Sleep(1);
  }
  return 1;
}

}  // namespace

int main() {
  // The arguments as the system holds them, in UTF-16: the narrow ones are in the ANSI code page.
  int argc = 0;
  const std::unique_ptr<LPWSTR, decltype(&LocalFree)> args(
      CommandLineToArgvW(GetCommandLineW(), &argc), &LocalFree);
  LPWSTR* argv = args.get();
  if (!argv || argc < 3) {
    std::fprintf(stderr, "usage: probe dump|close|click|items|wait TITLE [ARG]\n");
    return 2;
  }
  const std::wstring verb = argv[1];
  if (verb == L"wait") {
    const int seconds = argc > 3 ? _wtoi(argv[3]) : 20;
    for (int i = 0; i < seconds * 10; ++i) {
      if (FindByTitle(argv[2])) return 0;
      Sleep(100);
    }
    return 1;
  }
  HWND top = FindByTitle(argv[2]);
  if (!top) {
    std::fprintf(stderr, "no window titled %s\n", Narrow(argv[2]).c_str());
    return 1;
  }
  if (verb == L"dump") return Dump(top);
  if (verb == L"items") return Items(top);
  if (verb == L"close") return PostMessageW(top, WM_CLOSE, 0, 0) ? 0 : 1;
  if (verb == L"click" && argc > 3) return Click(top, argv[3]);
  if (verb == L"watch" && argc > 5) return Watch(top, argv[3], argv[4], _wtoi(argv[5]));
  std::fprintf(stderr, "unknown command\n");
  return 2;
}
