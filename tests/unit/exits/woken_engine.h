#pragma once
// An engine on its own thread whose longest sleep is a day unless the test says otherwise, with
// the practice terminal it trades on: nothing but a wake (or its own look at the quotes, when
// its timing has one) starts another cycle, so a test sees exactly what woke it.
#include <atomic>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <thread>

#include <unistd.h>

#include "trading/exit_orders_file.h"
#include "unit/exits/exit_scenario.h"

namespace velkor::testing {

class WokenEngine {
 public:
  explicit WokenEngine(TTaketread::Timing timing = TTaketread::Timing{std::chrono::hours(24)})
      : engine{terminal.State(),
               view,
               terminal,
               journal,
               [] {
                 return platform::TimeOfDay{12, 0, 0};
               },
               '.',
               timing} {
    terminal.Quotes("RIZ1", 150000, 150010);
    engine.SetAfterReading([this] { ++readings; });
  }
  // Until the engine has done all it was told of and sleeps: from then on only what wakes it
  // can make it act.
  void AwaitAsleep() {
    for (int i = 0; i < 10000 && !engine.Asleep(); ++i)
      std::this_thread::sleep_for(std::chrono::milliseconds(1));
    ASSERT_TRUE(engine.Asleep());
  }
  // The transactions the terminal has received, the trader's own included.
  std::size_t Received() const { return terminal.Received().size(); }
  // Until the terminal has received `total` in all. Counted from a mark taken before the engine
  // was told, not from the call: once woken, it may well have sent before the test looks.
  bool AwaitReceived(std::size_t total) const {
    for (int i = 0; i < 10000 && terminal.Received().size() < total; ++i)
      std::this_thread::sleep_for(std::chrono::milliseconds(1));
    return terminal.Received().size() >= total;
  }

  // A take-profit an earlier run left in the file, claimed: no other exit of its contract goes
  // out until the library's first report has ended without naming it.
  void ClaimALeftOrder() {
    std::filesystem::create_directories(folder.path);
    ExitOrder left;
    left.class_code = "SPBFUT";
    left.contract = std::make_shared<const Instrument>(terminal.InstrumentOf("RIZ1"));
    left.kind = ExitKind::Take;
    left.number = 12345;
    left.made_by = 1200005;
    left.price = 150110;
    left.lots = 2;
    const std::string path = (folder.path / kExitOrdersFileName).string();
    std::ofstream(path, std::ios::binary) << FormatExitOrders({left});
    orders_file = std::make_unique<ExitOrdersFile>(path);
    ASSERT_EQ(engine.TakeOverFrom(orders_file.get()), 1u);
  }

  // Gone once the engine, the last member, has ended. Its own to this process: the sanitizers'
  // builds run this test at the same time.
  struct ScratchFolder {
    ~ScratchFolder() { std::filesystem::remove_all(path); }
    const std::filesystem::path path = std::filesystem::temp_directory_path() /
                                       ("velkor-woken-engine-" + std::to_string(::getpid()));
  } folder;
  std::unique_ptr<ExitOrdersFile> orders_file;
  PracticeTerminal terminal;
  TerminalExitMarket view{terminal.State()};
  RecordingJournal journal;
  std::atomic<int> readings{0};
  TTaketread engine;
};

}  // namespace velkor::testing
