#pragma once
// A terminal with two contracts whose every polled value differs, and the shared state that
// selects one of them, for the poller's tests.

#include <memory>

#include "app/opd_tread.h"
#include "state/shared_state.h"
#include "support/recording_journal.h"
#include "unit/reader/terminal_fixture.h"

namespace velkor {

inline constexpr int kLayout = 30;

// RIZ1 (index 0) and EDZ1 (index 1) of class SPBFUT, with table quotes, books, positions of
// ACC1 and a trade each, so that every value differs between the two.
struct Market {
  Market() {
    auto& image = terminal.image;
    image.AddClass("SPBFUT");
    image.AddSecurity(0, "RIZ1", 10, 0);
    image.AddSecurity(0, "EDZ1", 1, 4);
    image.AddColumn("bid", image::ColumnType::kInteger, 3);
    image.AddColumn("offer", image::ColumnType::kDouble, 5);
    image.SetIntegerCell(0, 0, 150000);
    image.SetDoubleCell(0, 1, 150010);
    image.SetIntegerCell(1, 0, 11700);
    image.SetDoubleCell(1, 1, 11705);
    image.SetBook(0, {{149990, 0}, {150000, 4}});
    riz_position = image.AddPosition("ACC1", "RIZ1", 1);
    image.AddPosition("ACC1", "EDZ1", -2);
    image.AddTrade({0, 0, 149980, 1});
    image.AddTrade({1, 1, 11710, 2});

    state.QuikTerminal.Publish(terminal.MakeTerminal());
    state.Account = "ACC1";
    Select(riz);
  }
  void Select(const Instrument& instrument) { state.Instrument.Publish(instrument); }

  TerminalFixture terminal{kLayout};
  SharedState state;
  testing::RecordingJournal journal;
  int riz_position = 0;
  const Instrument riz{"RIZ1", "RTS", 3, 0, 0, 10, 1, 0, 1};
  const Instrument edz{"EDZ1", "ED", 5, 0, 1, 1, 10000, 0, 1};
};

// What the poller reads for each of the two contracts.
inline constexpr PolledValues kRizReading{150000, 150010, 1, 149980};
inline constexpr PolledValues kEdzReading{11700, 11705, -2, 11710};

}  // namespace velkor
