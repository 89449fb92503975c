#pragma once
// The main window started against a terminal that holds RIZ1 (step 10, no decimals) and EDZ1
// (step 1, four decimals), with quotes, a position and an active order for RIZ1, and the
// settings: account ACC1, 3 lots (RIZ1's largest order), RIZ1, offsets 5 (buy/sell), -20
// (place), 7 (close), 9 (reverse), and F1 to F11 for the commands 111 to 121.

#include <chrono>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "support/form_fixture.h"

namespace velkor::testing {

inline constexpr platform::FileVersion kTradingBuild{5, 24, 0, 58};
inline constexpr unsigned kF1 = 0x70;

class TradingForm : public FormFixture {
 public:
  static constexpr int kRiz = 0;
  static constexpr int kEdz = 1;
  static constexpr int kBidColumn = 0;
  static constexpr int kOfferColumn = 1;

  TradingForm() {
    std::string file = "C:\\Program Files\\QUIK\\\r\nACC1\r\n3\r\n-20\r\n5\r\n7\r\n9\r\n0\r\n";
    for (unsigned key = kF1; key < kF1 + 8; ++key)
      file += std::to_string(key) + "\r\n";
    file += "FALSE\r\nFALSE\r\n99\r\n744\r\nFALSE\r\n50\r\n50\r\n50\r\n";
    file += std::to_string(kF1 + 8) + "\r\n" + std::to_string(kF1 + 9) + "\r\n";
    file += "0\r\n0\r\nFALSE\r\n100\r\n10\r\n" + std::to_string(kF1 + 10) + "\r\n";
    WriteSettings(file);
    Terminal& t = RunTerminal(30, kTradingBuild, "5.24.0.58");
    t.image.SetIntegerCell(kRiz, kBidColumn, 150000);
    t.image.SetDoubleCell(kRiz, kOfferColumn, 150010);
    t.image.SetIntegerCell(kEdz, kBidColumn, 11700);
    t.image.SetDoubleCell(kEdz, kOfferColumn, 11705);
    position = t.image.AddPosition("ACC1", "RIZ1", 1);
    t.image.AddPosition("ACC1", "EDZ1", -2);
    t.image.AddOrder({1234567890, 1});
    system().foreground = kTerminalWindow;
    // The library is connected to the terminal, and the terminal to its server: presses and
    // the kill switch may send.
    Fake().dll_connected_result = kTrans2QuikDllConnected;
    Fake().quik_connected_result = kTrans2QuikQuikConnected;
  }

  // Starts the window and trading, and waits for the poller's first quotes.
  void StartTrading() {
    Start();
    c().Button1.UserClick();
    WaitFor([this] { return c().Label1.Caption() != "------"; });
    // The key watcher's first pass, on the system's clock as it stands before any press: the
    // window's clock, which stamps the presses, runs apart from it here, and a first pass late
    // on a loaded machine would find the keys up only "after" every later press.
    WaitFor([this] { return system().key_reads.load() >= kHotkeyCount; }, false);
  }

  // Waits until `done` holds (or gives up after a few seconds), running the window thread's
  // queue meanwhile unless `serve` is false.
  template <typename Done>
  bool WaitFor(Done done, bool serve = true) {
    for (int i = 0; i < 500 && !done(); ++i) {
      if (serve) {
        window().RunFor(std::chrono::milliseconds(10));
      } else {
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
      }
    }
    return done();
  }

  // The keys seen up by the window's key watcher (on its own thread), as once the trader's
  // fingers have left them: the next press of any key is a new one, however long after the last.
  void LetKeysGo() {
    system().keys_down.clear();
    system().tick_count += 1000000;
    // Two whole passes of the watcher over every key after they went up, however slowly its
    // thread runs on a loaded machine.
    const std::uint64_t reads = system().key_reads.load();
    WaitFor([&] { return system().key_reads.load() >= reads + 2 * kHotkeyCount; }, false);
  }

  // One press of a registered hotkey; the next comes 20 ms later, far too soon for a repeat.
  // The system's clock, which the order rate reads, moves a second on: presses never run into
  // the rate unless a test holds that clock.
  void Press(int id) {
    system().PressHotkey(id);
    backend.RunUntilIdle();
    window().AdvanceTime(std::chrono::milliseconds(20));
    if (!hold_clock) system().tick_count += 1000;
  }
  bool hold_clock = false;

  // The texts the hotkeys (and the kill switch) sent, told from the automatic exits' by their
  // identifiers: 1 to 9 and 1000 against the exits' 11 or more ending in 1 to 6. Not by their
  // length: the system's clock stands at midnight here, where an exit's first identifier is 15.
  std::vector<std::string> HotkeyTexts() {
    std::lock_guard lock(Fake().sent_lock);
    std::vector<std::string> texts;
    for (const std::string& text : Fake().sent) {
      const std::size_t digits = std::string("TRANS_ID=").size();
      const unsigned long id = std::stoul(text.substr(digits, text.find(';') - digits));
      const bool exit = id >= 11 && id % 10 >= 1 && id % 10 <= 6;
      if (!exit) texts.push_back(text);
    }
    return texts;
  }

  int position = 0;
};

}  // namespace velkor::testing
