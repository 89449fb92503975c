// The practice terminal, info.exe: stands for a running terminal of the build its version
// resource names. It keeps that build's tables at their fixed addresses in its own memory,
// follows a simulated market with them, shows the market in its "InfoClass" window, and serves
// the practice TRANS2QUIK.DLL and the control client on a loopback port named in practice.port
// in its folder.
//
//   info.exe [--walk-ms N] [--seed N] [--paused] [--history N]
//
// --walk-ms: how often the prices take a random step (500 by default; 0: never);
// --seed: the random walk's seed; --paused: start with the walk paused; --history: start with
// N orders and trades of other accounts already in the tables.

#include <windows.h>

#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <exception>
#include <string>
#include <thread>

#include "practice/image/terminal_image.h"
#include "practice/win32/fixed_region_memory.h"
#include "practice/win32/own_version.h"
#include "practice/win32/port_file.h"
#include "practice/win32/terminal_core.h"
#include "practice/win32/terminal_server.h"
#include "practice/win32/terminal_window.h"
#include "practice/win32/text_codes.h"
#include "reader/known_builds.h"
#include "reader/layout_table.h"

namespace {

struct Options {
  int walk_ms = 500;
  std::uint64_t seed = 1;
  bool paused = false;
  std::int64_t history = 0;
};

[[noreturn]] void Fail(const std::string& why) {
  const HANDLE error = GetStdHandle(STD_ERROR_HANDLE);
  if (error != nullptr && error != INVALID_HANDLE_VALUE) {
    std::fprintf(stderr, "info.exe: %s\n", why.c_str());
  } else {
    MessageBoxW(nullptr, velkor::practice::Utf8ToWide(why).c_str(), L"info.exe",
                MB_OK | MB_ICONERROR);
  }
  std::exit(2);
}

Options ReadOptions(int argc, char** argv) {
  Options options;
  for (int i = 1; i < argc; ++i) {
    const std::string arg = argv[i];
    if (arg == "--paused") {
      options.paused = true;
    } else if ((arg == "--walk-ms" || arg == "--seed" || arg == "--history") && i + 1 < argc) {
      char* end = nullptr;
      const unsigned long long value = std::strtoull(argv[++i], &end, 10);
      if (end == argv[i] || *end != '\0') Fail("not a number: " + std::string(argv[i]));
      if (arg == "--seed") {
        options.seed = value;
      } else if (arg == "--history") {
        options.history = static_cast<std::int64_t>(std::min<unsigned long long>(value, 1u << 30));
      } else {
        options.walk_ms = static_cast<int>(std::min<unsigned long long>(value, 3'600'000));
      }
    } else {
      Fail("unknown argument " + arg + "; use [--walk-ms N] [--seed N] [--paused] [--history N]");
    }
  }
  return options;
}

}  // namespace

int main(int argc, char** argv) {
  using namespace velkor::practice;
  try {
    const Options options = ReadOptions(argc, argv);
    const auto version = OwnFileVersion();
    if (!version) Fail("this executable carries no version resource");
    const int layout = velkor::LayoutIndexForBuild(*version);
    if (velkor::KnownLayoutRow(layout) == nullptr)
      Fail("no known memory layout for build " + VersionText(*version));
    const std::wstring folder = ModuleFolder();

    velkor::image::TerminalImage image(velkor::image::FixedRegionMemory::Instance(), layout);
    TerminalCore core(image, VersionText(*version), folder, options.seed);
    if (!core.journal_ok()) Fail("cannot open the journal in the terminal's folder");
    if (options.paused) core.market().Pause();
    if (options.history > 0) {
      const auto added = core.market().AddHistory(options.history);
      if (!added.ok()) Fail(added.error);
      core.MarketChanged();
      if (!core.View().problem.empty()) Fail(core.View().problem);
    }

    ViewBoard board;
    TerminalWindow window(board, L"Практический терминал " + Utf8ToWide(VersionText(*version)));
    if (!window.Create()) Fail("cannot create the terminal's window");
    // The window and the tables exist before the port file names the terminal.
    TerminalServer server(core, folder, ServerOptions{options.walk_ms}, board);
    std::string why;
    if (!server.Listen(why)) Fail(why);

    std::atomic<bool> stop{false};
    const HWND handle = window.handle();
    const DWORD window_thread = GetCurrentThreadId();
    std::thread serving([&] {
      server.Run(stop);
      if (server.exit_requested()) {
        // The window closes, and the loop ends even if closing it does not end the loop.
        PostMessageW(handle, WM_CLOSE, 0, 0);
        PostThreadMessageW(window_thread, WM_QUIT, 0, 0);
      }
    });
    window.RunMessageLoop();
    stop = true;
    serving.join();
    return 0;
  } catch (const std::exception& error) {
    Fail(error.what());
  }
}
