// The practice terminal, info.exe: stands for a running terminal of the build its version
// resource names. It keeps that build's tables at their fixed addresses in its own memory,
// follows a simulated market with them, shows the market in its "InfoClass" window, and serves
// the practice TRANS2QUIK.DLL and the control client on a loopback port named in practice.port
// in its folder. It keeps the exchange's state of the day (orders, trades, positions, prices) in
// practice.day in its folder and takes it back when started again, as a real terminal gets it
// back from its server.
//
//   info.exe [--walk-ms N] [--seed N] [--paused] [--new-day] [--history N]
//            [--layout-seed N] [--layout-relations kept|broken] [--layout-walk pointers|block]
//            [--decoys all|none|LIST]
//
// --walk-ms: how often the prices take a random step (500 by default; 0: never);
// --seed: the random walk's seed; --paused: start with the walk paused; --new-day: start a new
// day instead of the one kept; --history: start a new day with N orders and trades of other
// accounts already in the tables.
// --layout-seed: place the tables by a layout drawn from this seed instead of the build's row
// (a build this program has no row for always draws one, from seed 1 unless told);
// --layout-relations: whether the drawn layout keeps the printed rows' structure (kept) or not;
// --layout-walk: the trade and order tables' walk of a drawn layout (block by default);
// --decoys: what else the memory holds for a search to be misled by, comma-separated among
// noise, scattered, arrays, names, texts, tables.

#include <windows.h>

#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <exception>
#include <optional>
#include <string>
#include <thread>

#include "layouts/layout_line.h"
#include "practice/image/decoys.h"
#include "practice/image/layout_placement.h"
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

// The account the decoys' stray texts copy: the practice folder's.
constexpr const char* kDecoyAccount = "SPBFUT";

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

struct Options {
  int walk_ms = 500;
  std::uint64_t seed = 1;
  bool paused = false;
  bool new_day = false;
  std::int64_t history = 0;
  std::optional<std::uint64_t> layout_seed;
  velkor::image::Relations relations = velkor::image::Relations::kKept;
  velkor::TableWalk walk = velkor::TableWalk::kTableObject;
  unsigned decoys = 0;
};

constexpr const char* kUsage =
    "use [--walk-ms N] [--seed N] [--paused] [--new-day] [--history N] [--layout-seed N] "
    "[--layout-relations kept|broken] [--layout-walk pointers|block] [--decoys all|none|LIST]";

unsigned ReadDecoys(const std::string& list) {
  using namespace velkor::image;
  if (list == "all") return kAllDecoys;
  if (list == "none") return 0;
  unsigned decoys = 0;
  std::size_t start = 0;
  while (start <= list.size()) {
    const std::size_t end = std::min(list.find(',', start), list.size());
    const std::string name = list.substr(start, end - start);
    if (name == "noise") {
      decoys |= kNoise;
    } else if (name == "scattered") {
      decoys |= kScatteredRecords;
    } else if (name == "arrays") {
      decoys |= kSecondArrays;
    } else if (name == "names") {
      decoys |= kNamesWithoutDescriptors;
    } else if (name == "texts") {
      decoys |= kStrayTexts;
    } else if (name == "tables") {
      decoys |= kLookAlikeTables;
    } else if (name == "values") {
      decoys |= kLookAlikeValues;
    } else if (name == "rowcopy") {
      decoys |= kSecondValueRows;
    } else {
      Fail("unknown decoy " + name +
           "; use all, none or noise,scattered,arrays,names,texts,tables,values,rowcopy");
    }
    start = end + 1;
  }
  return decoys;
}

Options ReadOptions(int argc, char** argv) {
  Options options;
  for (int i = 1; i < argc; ++i) {
    const std::string arg = argv[i];
    if (arg == "--new-day") {
      options.new_day = true;
    } else if (arg == "--paused") {
      options.paused = true;
    } else if (arg == "--layout-relations" && i + 1 < argc) {
      const std::string value = argv[++i];
      if (value != "kept" && value != "broken") Fail("say kept or broken after " + arg);
      options.relations =
          value == "kept" ? velkor::image::Relations::kKept : velkor::image::Relations::kBroken;
    } else if (arg == "--layout-walk" && i + 1 < argc) {
      const std::string value = argv[++i];
      if (value != "pointers" && value != "block") Fail("say pointers or block after " + arg);
      options.walk =
          value == "block" ? velkor::TableWalk::kTableObject : velkor::TableWalk::kPointerArrays;
    } else if (arg == "--decoys" && i + 1 < argc) {
      options.decoys = ReadDecoys(argv[++i]);
    } else if ((arg == "--walk-ms" || arg == "--seed" || arg == "--history" ||
                arg == "--layout-seed") &&
               i + 1 < argc) {
      char* end = nullptr;
      const unsigned long long value = std::strtoull(argv[++i], &end, 10);
      if (end == argv[i] || *end != '\0') Fail("not a number: " + std::string(argv[i]));
      if (arg == "--seed") {
        options.seed = value;
      } else if (arg == "--layout-seed") {
        options.layout_seed = value;
      } else if (arg == "--history") {
        options.history = static_cast<std::int64_t>(std::min<unsigned long long>(value, 1u << 30));
      } else {
        options.walk_ms = static_cast<int>(std::min<unsigned long long>(value, 3'600'000));
      }
    } else {
      Fail("unknown argument " + arg + "; " + kUsage);
    }
  }
  return options;
}

}  // namespace

int main(int argc, char** argv) {
  using namespace velkor::practice;
  try {
    Options options = ReadOptions(argc, argv);
    const auto version = OwnFileVersion();
    if (!version) Fail("this executable carries no version resource");
    // The build's own row, or a layout drawn for a build without one.
    int layout = velkor::LayoutIndexForBuild(*version);
    if (velkor::BuiltInLayout(layout) == nullptr && !options.layout_seed) options.layout_seed = 1;
    if (options.layout_seed) layout = 0;
    auto& memory = velkor::image::FixedRegionMemory::Instance();
    const velkor::MemoryLayout drawn =
        layout != 0
            ? *velkor::BuiltInLayout(layout)
            : velkor::image::DrawLayout(*options.layout_seed, options.walk, options.relations,
                                        velkor::image::FixedRegionMemory::kFixedTables);
    const std::wstring folder = ModuleFolder();

    if (options.decoys & velkor::image::kNoise)
      velkor::image::WriteStaticNoise(memory, memory.Span(), drawn, memory.RecordRange(),
                                      options.seed * 31 + 7);
    std::optional<std::uint64_t> scatter;
    if (options.decoys & velkor::image::kScatteredRecords) scatter = options.seed * 37 + 11;
    velkor::image::TerminalImage image(memory, drawn, layout, scatter);
    const std::string layout_line = velkor::FormatLayoutLine(
        {version->major, version->minor, version->build, image.memory_layout()});
    TerminalCore core(image, VersionText(*version), folder, options.seed, layout_line,
                      !options.new_day && options.history == 0);
    if (options.decoys & ~(velkor::image::kNoise | velkor::image::kScatteredRecords)) {
      velkor::image::StaticRoom room(memory.Span(), velkor::image::FixedFootprints(drawn));
      velkor::image::AddDecoys(image, options.decoys, VersionText(*version), kDecoyAccount, room,
                               options.seed * 41 + 13);
    }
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
    // The prices of the moment, too.
    core.KeepDay(true);
    return 0;
  } catch (const std::exception& error) {
    Fail(error.what());
  }
}
